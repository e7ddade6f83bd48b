// A labelled edit as an EDIT: its length limit and read-only state follow the model, what
// the user types goes into the model at once.
#include "ui/LabeledEdit.h"
#include "ui/win32/controls/Adapters.h"

namespace ix::ui::win32 {
namespace {

class EditAdapter final : public AdapterOf<LabeledEdit> {
public:
    using AdapterOf::AdapterOf;

    void ReadBack() override { ReadText(); }

    FollowUp Notify(int code) override
    {
        if (code == EN_CHANGE) ReadText();
        return FollowUp::Nothing;
    }

    HBRUSH Background(HDC dc, bool, const ControlBrushes& brushes) override { return SolidBackground(dc, brushes); }

protected:
    const wchar_t* WindowClass() const override { return L"EDIT"; }

    DWORD Style() const override
    {
        return WS_CHILD | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | (model_.ReadOnly() ? ES_READONLY : 0);
    }

    void SyncKind() override
    {
        SendMessageW(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(model_.MaxLength()), 0);
        SendMessageW(hwnd_, EM_SETREADONLY, model_.ReadOnly() ? TRUE : FALSE, 0);
    }

    std::optional<std::string> ShownText() const override { return model_.Text(); }
};

} // namespace

std::unique_ptr<NativeControl> EditAdapterFor(Control& control, int id)
{
    return AdapterIf<EditAdapter, LabeledEdit>(control, id);
}

} // namespace ix::ui::win32
