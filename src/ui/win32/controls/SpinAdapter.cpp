// A spin edit as an EDIT with an msctls_updown32 buddy at its right edge. The up-down's
// range follows the model's (a maximum below the minimum is the single value minimum);
// the form may follow the typing (a live preview), so every change is an update; the
// range applies when the field loses the focus and before any button runs, as the
// framework's spin edit does.
#include "ui/SpinEdit.h"
#include "ui/win32/Module.h"
#include "ui/win32/controls/Adapters.h"

#include <commctrl.h>

#include <algorithm>

namespace ix::ui::win32 {
namespace {

class SpinAdapter final : public AdapterOf<SpinEdit> {
public:
    using AdapterOf::AdapterOf;

    void ReadBack() override { ReadText(); }

    void Commit() override
    {
        if (Live()) model_.Commit();
    }

    FollowUp Notify(int code) override
    {
        if (code == EN_CHANGE) {
            ReadText();
            return FollowUp::Update;
        }
        if (code == EN_KILLFOCUS) {
            ReadText();
            Commit();
            return FollowUp::Update;
        }
        return FollowUp::Nothing;
    }

    HBRUSH Background(HDC dc, bool, const ControlBrushes& brushes) override { return SolidBackground(dc, brushes); }

protected:
    const wchar_t* WindowClass() const override { return L"EDIT"; }
    DWORD Style() const override { return WS_CHILD | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL; }

    void CreateCompanion(HWND dialog) override
    {
        companion_ = CreateWindowExW(
            0, UPDOWN_CLASSW, L"", WS_CHILD | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, 0,
            0, 0, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id() + 1)), ThisModule(), nullptr);
    }

    // The up-down takes its buddy's right part, but overlaps the buddy's border, so the
    // pair would stand two pixels narrower than the model's place: both are laid out
    // again across the whole place, the arrows at its right edge.
    void Placed() override
    {
        if (!companion_) return;
        const HWND dialog = GetParent(hwnd_);
        RECT place{};
        GetWindowRect(hwnd_, &place);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
        SendMessageW(companion_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(hwnd_), 0);
        RECT arrows{};
        GetWindowRect(companion_, &arrows);
        const int width = place.right - place.left, height = place.bottom - place.top;
        const int arrowsWidth = std::min<int>(arrows.right - arrows.left, width);
        MoveWindow(hwnd_, place.left, place.top, width - arrowsWidth, height, TRUE);
        MoveWindow(companion_, place.right - arrowsWidth, place.top, arrowsWidth, height, TRUE);
    }

    void SyncKind() override
    {
        SendMessageW(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(model_.MaxLength()), 0);
        const int max = model_.MaxValue() < model_.MinValue() ? model_.MinValue() : model_.MaxValue();
        if (fresh_ || model_.MinValue() != min_ || max != max_) {
            SendMessageW(companion_, UDM_SETRANGE32, static_cast<WPARAM>(model_.MinValue()), static_cast<LPARAM>(max));
            min_ = model_.MinValue();
            max_ = max;
        }
        if (fresh_ || model_.Text() != text_) {
            // The up-down follows the text on its next step; set the position first, since
            // with a buddy it rewrites the buddy's text.
            SendMessageW(companion_, UDM_SETPOS32, 0, static_cast<LPARAM>(model_.Value()));
        }
    }

    std::optional<std::string> ShownText() const override { return model_.Text(); }

private:
    int min_ = 0; // the range the up-down has now
    int max_ = 0;
};

} // namespace

std::unique_ptr<NativeControl> SpinAdapterFor(Control& control, int id)
{
    return AdapterIf<SpinAdapter, SpinEdit>(control, id);
}

} // namespace ix::ui::win32
