// A labelled edit as an EDIT: its length limit and read-only state follow the model, what
// the user types goes into the model at once. The parameter dialogs' text fields are
// borderless with a tiled bevel: instead of the system's plain border the EDIT gets a
// two-pixel etched edge (sunken outside, raised inside), drawn in its non-client area.
#include "ui/LabeledEdit.h"
#include "ui/win32/controls/Adapters.h"

#include <commctrl.h>

namespace ix::ui::win32 {
namespace {

constexpr UINT_PTR kBevelSubclass = 0x1B5E;
constexpr int kBevelWidth = 2;

LRESULT CALLBACK BevelledEdit(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    switch (message) {
    case WM_NCCALCSIZE: {
        // wParam TRUE: the first rectangle of NCCALCSIZE_PARAMS; FALSE: a plain RECT. Both
        // start with the window rectangle, which becomes the client rectangle.
        auto* r = reinterpret_cast<RECT*>(lParam);
        InflateRect(r, -kBevelWidth, -kBevelWidth);
        if (r->right < r->left) r->right = r->left;
        if (r->bottom < r->top) r->bottom = r->top;
        return 0;
    }
    case WM_NCPAINT: {
        if (HDC dc = GetWindowDC(window)) {
            RECT edge{};
            GetWindowRect(window, &edge);
            OffsetRect(&edge, -edge.left, -edge.top);
            DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
            ReleaseDC(window, dc);
        }
        return 0;
    }
    case WM_NCDESTROY: RemoveWindowSubclass(window, &BevelledEdit, kBevelSubclass); break;
    default: break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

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
        return WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | (model_.ReadOnly() ? ES_READONLY : 0);
    }

    void Placed() override
    {
        if (bevelled_) return;
        bevelled_ = SetWindowSubclass(hwnd_, &BevelledEdit, kBevelSubclass, 0) != FALSE;
        // The frame changed after creation: the system asks for the client area again.
        if (bevelled_)
            SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }

    void SyncKind() override
    {
        SendMessageW(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(model_.MaxLength()), 0);
        SendMessageW(hwnd_, EM_SETREADONLY, model_.ReadOnly() ? TRUE : FALSE, 0);
    }

    std::optional<std::string> ShownText() const override { return model_.Text(); }

private:
    bool bevelled_ = false;
};

} // namespace

std::unique_ptr<NativeControl> EditAdapterFor(Control& control, int id)
{
    return AdapterIf<EditAdapter, LabeledEdit>(control, id);
}

} // namespace ix::ui::win32
