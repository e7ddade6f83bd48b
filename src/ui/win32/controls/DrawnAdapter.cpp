// A speed button, a link or a check box as an owner-drawn BUTTON whose face is the
// control as our renderer painted it into the dialog's background (inverted while it is
// held down), so it presses like a button, shows the control's cursor and is found by its
// name, like the native controls, in the dialog's window tree. A click acts as a
// button's (a check box's ticks or clears it).
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/LinkLabel.h"
#include "ui/win32/DibBlit.h"
#include "ui/win32/controls/Adapters.h"

namespace ix::ui::win32 {
namespace {

class DrawnAdapter final : public AdapterOf<Control> {
public:
    using AdapterOf::AdapterOf;

    FollowUp Notify(int code) override { return code == BN_CLICKED ? FollowUp::Press : FollowUp::Nothing; }

    bool DrawItem(const DRAWITEMSTRUCT& item, const gfx::Surface& backdrop) override
    {
        if (!Live()) return false;
        const gfx::Rect face = gfx::Rect::FromSize(model_.RootOffset(), model_.ClientSize());
        BlitSurface(item.hDC, backdrop, face, {0, 0});
        if (item.itemState & ODS_SELECTED) InvertRect(item.hDC, &item.rcItem);
        return true;
    }

    bool ShowsBackdrop() const override { return true; }

protected:
    const wchar_t* WindowClass() const override { return L"BUTTON"; }
    DWORD Style() const override { return WS_CHILD | BS_OWNERDRAW; }
};

} // namespace

std::unique_ptr<NativeControl> DrawnAdapterFor(Control& control, int id)
{
    if (dynamic_cast<LinkLabel*>(&control) || dynamic_cast<SpeedButton*>(&control) || dynamic_cast<CheckBox*>(&control))
        return std::make_unique<DrawnAdapter>(control, id);
    return nullptr;
}

} // namespace ix::ui::win32
