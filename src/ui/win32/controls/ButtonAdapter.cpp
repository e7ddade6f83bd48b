// A button as a push BUTTON. A click reads every field back and commits it, then presses
// the button in the model (its handler, its modal result); the default button is the one
// Enter presses while it shows and is enabled.
#include "ui/Button.h"
#include "ui/win32/controls/Adapters.h"

namespace ix::ui::win32 {
namespace {

class ButtonAdapter final : public AdapterOf<Button> {
public:
    using AdapterOf::AdapterOf;

    FollowUp Notify(int code) override { return code == BN_CLICKED ? FollowUp::Press : FollowUp::Nothing; }

    bool IsDefaultButton() const override
    {
        return Live() && model_.IsDefault() && model_.Showing() && model_.EffectivelyEnabled();
    }

protected:
    const wchar_t* WindowClass() const override { return L"BUTTON"; }
    DWORD Style() const override { return WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON; }
};

} // namespace

std::unique_ptr<NativeControl> ButtonAdapterFor(Control& control, int id)
{
    return AdapterIf<ButtonAdapter, Button>(control, id);
}

} // namespace ix::ui::win32
