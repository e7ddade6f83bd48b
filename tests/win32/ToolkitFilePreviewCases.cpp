// The open dialog's picture preview (the open-picture dialog of action 94), driven under
// the real common dialog: selecting a file in the list shows its thumbnail in the frame
// beside it; with AlwaysAnimate an animated GIF's frames follow one another on the
// preview's timer (its ticks are sent here, so nothing depends on timing); a file no
// codec reads leaves the frame empty. Fixtures: tests/data/interop (Pillow).
#include "win32/Harness.h"
#include "win32/ToolkitDriver.h"

#include "gfx/Picture.h"
#include "gfx/codecs/PictureFile.h"
#include "ui/Platform.h"
#include "ui/win32/FilePreview.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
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

namespace {

// Shows the dialog, selects `file` in its list and reads the middle of the preview before
// and after one tick of its animation timer (CLR_INVALID when there was no preview);
// then cancels.
struct Frames {
    COLORREF first = CLR_INVALID, next = CLR_INVALID;
    bool cancelled = false;
};

Frames PreviewFrames(const ui::FileDialogRequest& request, const wchar_t* file)
{
    Frames seen;
    int phase = 0;
    ixwin::TimerDriver driver([&] {
        HWND dialog = ixwin::FindThreadWindow(L"#32770");
        if (!dialog) return false;
        HWND frame = FindById(dialog, ui::win32::kPreviewFrameId);
        if (frame && phase == 0) {
            if (SelectFile(dialog, file)) phase = 1;
            return false;
        }
        if (frame) {
            seen.first = Middle(Shown(frame));
            SendMessageW(GetParent(frame), WM_TIMER, ui::win32::kPreviewTimerId, 0);
            seen.next = Middle(Shown(frame));
        }
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    });
    seen.cancelled = !ui::ThePlatform().ChooseFile(request).has_value();
    return seen;
}

} // namespace

// Without AlwaysAnimate only the first frame is read: the timer has nothing to show next.
IX_CASE(ToolkitOpenDialogPreviewWithoutAnimationKeepsTheFirstFrame)
{
    ixwin::HostPage page(50, 50);
    const Frames seen = PreviewFrames(PreviewRequest(false), L"anim.gif");
    IX_CHECK(seen.cancelled);
    IX_CHECK_EQ(static_cast<unsigned long>(seen.first), static_cast<unsigned long>(RGB(255, 0, 0)));
    IX_CHECK_EQ(static_cast<unsigned long>(seen.next), static_cast<unsigned long>(RGB(255, 0, 0)));
}

// The save dialog shows the same preview: the picture a chosen name would replace.
IX_CASE(ToolkitSaveDialogPreviewShowsTheSelectedPicture)
{
    ixwin::HostPage page(50, 50);
    ui::FileDialogRequest save = PreviewRequest(false);
    save.kind = ui::FileDialogKind::Save;
    const Frames seen = PreviewFrames(save, L"anim.gif");
    IX_CHECK(seen.cancelled);
    IX_CHECK_EQ(static_cast<unsigned long>(seen.first), static_cast<unsigned long>(RGB(255, 0, 0)));
}

// With AlwaysAnimate a video plays in the preview as an animated picture does: FFmpeg's
// two-frame uncompressed AVI, its second frame blackened here so that the two differ.
IX_CASE(ToolkitOpenDialogPreviewPlaysAVideo)
{
    ixwin::HostPage page(50, 50);
    const std::wstring folder = ixwin::TempSubfolder(L"ixtest_video");
    const std::wstring copy = folder + L"\\two-frames.avi";
    {
        std::string bytes;
        HANDLE in = CreateFileW((InteropFolder() + L"\\raw.avi").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr);
        IX_CHECK(in != INVALID_HANDLE_VALUE);
        if (in == INVALID_HANDLE_VALUE) return;
        bytes.resize(GetFileSize(in, nullptr));
        DWORD got = 0;
        ReadFile(in, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
        CloseHandle(in);
        // The frames are the "00dc" chunks of 32 x 24 x 3 bytes; the second goes black.
        const std::string chunk = std::string("00dc") + std::string("\x00\x09\x00\x00", 4);
        const std::size_t firstFrame = bytes.find(chunk);
        const std::size_t second = bytes.find(chunk, firstFrame + 8);
        IX_CHECK(second != std::string::npos);
        if (second == std::string::npos) return;
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(second) + 8, 32 * 24 * 3, '\0');
        HANDLE out = CreateFileW(copy.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
        CloseHandle(out);
    }
    ui::FileDialogRequest open = PreviewRequest(true);
    open.initialDir.clear();
    for (wchar_t c : folder) open.initialDir.push_back(static_cast<char>(c));
    const Frames seen = PreviewFrames(open, L"two-frames.avi");
    IX_CHECK(seen.cancelled);
    DeleteFileW(copy.c_str());
    RemoveDirectoryW(folder.c_str());
    IX_CHECK_EQ(static_cast<unsigned long>(seen.first), static_cast<unsigned long>(RGB(0x80, 0x78, 0xA7)));
    IX_CHECK_EQ(static_cast<unsigned long>(seen.next), static_cast<unsigned long>(RGB(0, 0, 0)));
}

// Damaged pictures in the list: a file whose sizes are absurd or whose data is cut short
// leaves the frame empty; the dialog keeps running and is cancelled as usual.
IX_CASE(ToolkitOpenDialogPreviewOfDamagedFilesStaysEmpty)
{
    ixwin::HostPage page(50, 50);
    ui::FileDialogRequest open = PreviewRequest(true);
    open.initialDir.clear();
    for (const char* c = IX_TEST_DATA "/malformed"; *c; ++c) open.initialDir.push_back(*c == '/' ? '\\' : *c);
    for (const wchar_t* file : {L"png_huge_ihdr.png", L"jpeg_huge_frame.jpg", L"tiff_huge.tif", L"bmp_huge_area.bmp",
                                L"gif_no_image.gif", L"bmp_header_only.bmp"}) {
        const Frames seen = PreviewFrames(open, file);
        IX_CHECK(seen.cancelled);
        if (seen.first != CLR_INVALID) {
            std::string name;
            for (const wchar_t* c = file; *c; ++c) name.push_back(static_cast<char>(*c));
            ixwin::ReportFailure(__FILE__, __LINE__, "a preview for " + name);
        }
    }
}

// The thumbnail keeps the picture's shape: a wide picture is scaled down to the frame's
// width, a small one keeps its size, transparent pixels show white, and a folder chosen
// after a picture empties the frame again.
IX_CASE(ToolkitOpenDialogPreviewFitsThePictureAndKeepsItsShape)
{
    ixwin::HostPage page(50, 50);
    const std::wstring folder = ixwin::TempSubfolder(L"ixtest_preview_shapes");
    CreateDirectoryW((folder + L"\\inner").c_str(), nullptr);
    const std::string narrow(folder.begin(), folder.end()); // the prefix's temp path is ASCII
    IX_CHECK(gfx::codecs::SavePictureFile(narrow + "\\wide.png", gfx::Picture({400, 100}, gfx::colors::Red)));
    IX_CHECK(gfx::codecs::SavePictureFile(narrow + "\\small.png", gfx::Picture({20, 10}, gfx::colors::Red)));
    gfx::Picture clear({30, 30}, gfx::colors::Red);
    clear.EnsureAlpha(0);
    IX_CHECK(gfx::codecs::SavePictureFile(narrow + "\\clear.png", clear));

    ui::FileDialogRequest open = PreviewRequest(false);
    open.initialDir = narrow;
    SIZE room{}, wide{}, small{};
    COLORREF clearMiddle = CLR_INVALID;
    bool emptiedByFolder = false;
    int phase = 0;
    auto sizeOf = [](HBITMAP b) {
        BITMAP info{};
        if (!b || !GetObjectW(b, sizeof info, &info)) return SIZE{-1, -1};
        return SIZE{info.bmWidth, info.bmHeight};
    };
    ixwin::TimerDriver driver([&] {
        HWND dialog = ixwin::FindThreadWindow(L"#32770");
        if (!dialog) return false;
        HWND frame = FindById(dialog, ui::win32::kPreviewFrameId);
        if (!frame || phase > 8) {
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return true;
        }
        switch (phase) {
        case 0:
            if (SelectFile(dialog, L"wide.png")) ++phase; // the list may still be filling
            return false;
        case 1: {
            RECT r{};
            GetClientRect(frame, &r);
            room = {r.right - 2, r.bottom - 2};
            wide = sizeOf(Shown(frame));
            SelectFile(dialog, L"small.png");
            ++phase;
            return false;
        }
        case 2:
            small = sizeOf(Shown(frame));
            SelectFile(dialog, L"clear.png");
            ++phase;
            return false;
        case 3:
            clearMiddle = Middle(Shown(frame));
            SelectFile(dialog, L"inner");
            ++phase;
            return false;
        default:
            emptiedByFolder = Shown(frame) == nullptr;
            phase = 9;
            return false;
        }
    });
    IX_CHECK(!ui::ThePlatform().ChooseFile(open).has_value());
    std::printf("room %ldx%ld, wide %ldx%ld\n", room.cx, room.cy, wide.cx, wide.cy);
    IX_CHECK(room.cx > 0 && room.cx < 400);
    IX_CHECK_EQ(wide.cx, room.cx);
    IX_CHECK_EQ(wide.cy, static_cast<LONG>(100 * (static_cast<double>(room.cx) / 400)));
    IX_CHECK_EQ(small.cx, 20L);
    IX_CHECK_EQ(small.cy, 10L);
    IX_CHECK_EQ(static_cast<unsigned long>(clearMiddle), static_cast<unsigned long>(RGB(255, 255, 255)));
    IX_CHECK(emptiedByFolder);
    for (const wchar_t* name : {L"\\wide.png", L"\\small.png", L"\\clear.png"}) DeleteFileW((folder + name).c_str());
    RemoveDirectoryW((folder + L"\\inner").c_str());
    RemoveDirectoryW(folder.c_str());
}
