// A label as a STATIC, aligned and wrapped as the model says, never reading '&' as a
// mnemonic. A transparent label fills its background with the dialog's rendered
// background, lined up with the dialog's client area, so it stays transparent when its
// text changes.
#include "ui/Label.h"
#include "ui/win32/controls/Adapters.h"

namespace ix::ui::win32 {
namespace {

class StaticAdapter final : public AdapterOf<Label> {
public:
    using AdapterOf::AdapterOf;

    HBRUSH Background(HDC dc, bool, const ControlBrushes& brushes) override
    {
        if (!model_.Transparent() || !brushes.backdrop) return SolidBackground(dc, brushes);
        POINT origin{0, 0};
        MapWindowPoints(hwnd_, brushes.dialog, &origin, 1);
        SetBkMode(dc, TRANSPARENT);
        SetBrushOrgEx(dc, -origin.x, -origin.y, nullptr);
        return brushes.backdrop;
    }

protected:
    const wchar_t* WindowClass() const override { return L"STATIC"; }

    DWORD Style() const override
    {
        const DWORD style = WS_CHILD | SS_NOPREFIX;
        switch (model_.TextAlignment()) {
        case TextAlign::Center: return style | SS_CENTER;
        case TextAlign::Right: return style | SS_RIGHT;
        default: return style | (model_.WordWrap() ? SS_LEFT : SS_LEFTNOWORDWRAP);
        }
    }
};

} // namespace

std::unique_ptr<NativeControl> StaticAdapterFor(Control& control, int id)
{
    return AdapterIf<StaticAdapter, Label>(control, id);
}

} // namespace ix::ui::win32
