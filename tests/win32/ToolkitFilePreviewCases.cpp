// The open dialog's picture preview (the open-picture dialog of action 94), driven under
// the real common dialog: selecting a file in the list shows its thumbnail in the frame
// beside it; with AlwaysAnimate an animated GIF's frames follow one another on the
// preview's timer (its ticks are sent here, so nothing depends on timing); a file no
// codec reads leaves the frame empty. Fixtures: tests/data/interop (Pillow).
#include "win32/Harness.h"
#include "win32/ToolkitDriver.h"

#include "ui/Platform.h"
#include "ui/win32/FilePreview.h"

#include <windows.h>
#include <commctrl.h>

#include <string>

using namespace ix;

namespace {

std::wstring InteropFolder()
{
    std::wstring folder;
    for (const char* c = IX_TEST_DATA "/interop"; *c; ++c)
        folder.push_back(*c == '/' ? L'\\' : static_cast<wchar_t>(*c));
    return folder;
}

HWND FindById(HWND root, int id)
{
    for (HWND c = GetWindow(root, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(c) == id) return c;
        if (HWND inner = FindById(c, id)) return inner;
    }
    return nullptr;
}

HWND FindClass(HWND root, const wchar_t* name)
{
    for (HWND c = GetWindow(root, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t cls[64] = {};
        GetClassNameW(c, cls, 64);
        if (std::wstring(cls) == name) return c;
        if (HWND inner = FindClass(c, name)) return inner;
    }
    return nullptr;
}

// Selects the list's item of that name, as a click does.
bool SelectFile(HWND dialog, const wchar_t* name)
{
    HWND list = FindClass(dialog, L"SysListView32");
    if (!list) return false;
    LVFINDINFOW find{};
    find.flags = LVFI_STRING;
    find.psz = name;
    const int index =
        static_cast<int>(SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
    if (index < 0) return false;
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = 0;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return true;
}

HBITMAP Shown(HWND frame) { return reinterpret_cast<HBITMAP>(SendMessageW(frame, STM_GETIMAGE, IMAGE_BITMAP, 0)); }

// The colour of the middle pixel of a bitmap.
COLORREF Middle(HBITMAP bitmap)
{
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return CLR_INVALID;
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF c = GetPixel(dc, info.bmWidth / 2, info.bmHeight / 2);
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
}

ui::FileDialogRequest PreviewRequest(bool animate)
{
    ui::FileDialogRequest open;
    open.filter = "All Files (*.*)|*.*";
    for (wchar_t c : InteropFolder()) open.initialDir.push_back(static_cast<char>(c));
    open.preview = true;
    open.alwaysAnimate = animate;
    return open;
}

} // namespace

IX_CASE(ToolkitOpenDialogPreviewShowsAndAnimatesTheSelectedPicture)
{
    ixwin::HostPage page(50, 50);
    const ui::FileDialogRequest open = PreviewRequest(true);

    struct Seen {
        bool frame = false, selected = false;
        COLORREF first = CLR_INVALID, next = CLR_INVALID, unreadable = CLR_INVALID;
        bool emptyForUnreadable = false;
    } seen;
    int phase = 0;
    ixwin::TimerDriver driver([&] {
        HWND dialog = ixwin::FindThreadWindow(L"#32770");
        if (!dialog) return false;
        HWND frame = FindById(dialog, ui::win32::kPreviewFrameId);
        seen.frame = frame != nullptr;
        if (!frame) {
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return true;
        }
        if (phase == 0) {
            if (!SelectFile(dialog, L"anim.gif")) return false; // the list may still be filling
            seen.selected = true;
            phase = 1;
            return false;
        }
        if (phase == 1) {
            seen.first = Middle(Shown(frame));
            // One tick of the preview's animation timer.
            SendMessageW(GetParent(frame), WM_TIMER, ui::win32::kPreviewTimerId, 0);
            seen.next = Middle(Shown(frame));
            SelectFile(dialog, L"generate.py");
            phase = 2;
            return false;
        }
        seen.emptyForUnreadable = Shown(frame) == nullptr;
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    });
    IX_CHECK(!ui::ThePlatform().ChooseFile(open).has_value());
    IX_CHECK(seen.frame);
    IX_CHECK(seen.selected);
    IX_CHECK_EQ(static_cast<unsigned long>(seen.first), static_cast<unsigned long>(RGB(255, 0, 0)));
    IX_CHECK_EQ(static_cast<unsigned long>(seen.next), static_cast<unsigned long>(RGB(0, 0, 255)));
    IX_CHECK(seen.emptyForUnreadable);
}

// Without AlwaysAnimate only the first frame is read: the timer has nothing to show next.
IX_CASE(ToolkitOpenDialogPreviewWithoutAnimationKeepsTheFirstFrame)
{
    ixwin::HostPage page(50, 50);
    const ui::FileDialogRequest open = PreviewRequest(false);
    COLORREF first = CLR_INVALID, next = CLR_INVALID;
    int phase = 0;
    ixwin::TimerDriver driver([&] {
        HWND dialog = ixwin::FindThreadWindow(L"#32770");
        if (!dialog) return false;
        HWND frame = FindById(dialog, ui::win32::kPreviewFrameId);
        if (frame && phase == 0) {
            if (SelectFile(dialog, L"anim.gif")) phase = 1;
            return false;
        }
        if (frame) {
            first = Middle(Shown(frame));
            SendMessageW(GetParent(frame), WM_TIMER, ui::win32::kPreviewTimerId, 0);
            next = Middle(Shown(frame));
        }
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    });
    IX_CHECK(!ui::ThePlatform().ChooseFile(open).has_value());
    IX_CHECK_EQ(static_cast<unsigned long>(first), static_cast<unsigned long>(RGB(255, 0, 0)));
    IX_CHECK_EQ(static_cast<unsigned long>(next), static_cast<unsigned long>(RGB(255, 0, 0)));
}
