/*
 * Adds a picture preview to the Windows open and save dialogs through a child dialog template and
 * a hook. TemplateWriter builds the template in memory once per FilePreview, and Attach points the
 * OPENFILENAMEW at it, at the hook and at the shared State. On every selection change the hook
 * calls State::Load, which decodes the chosen file into one or more bitmaps, scaled down and mixed
 * over white. The first bitmap goes into the static frame, and a timer steps through the rest. The
 * FilePreview must outlive any dialog run with that OPENFILENAMEW, because the hook reaches State
 * through lCustData.
 */
#include "ui/win32/FilePreview.h"

#include "base/Guarded.h"
#include "gfx/Resample.h"
#include "gfx/codecs/PictureFile.h"
#include "ui/win32/DibBlit.h"
#include "ui/win32/WideText.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace ix::ui::win32 {

namespace {

constexpr int kStc32 = 0x045F;       // where the system places its own controls
constexpr UINT kFrameInterval = 100; // milliseconds between animation frames
// Upper bound on decoded frames per file, passed to the codec limits.
constexpr int kMaxFrames = 64;

// A dialog template in memory: the header, then each item DWORD-aligned.
class TemplateWriter {
public:
    void Word(WORD w) { words_.push_back(w); }
    void Dword(DWORD d)
    {
        Word(LOWORD(d));
        Word(HIWORD(d));
    }
    void Align()
    {
        // Items must start on a DWORD boundary; GlobalAlloc memory is at least that aligned, so
        // padding to an even word count is enough.
        if (words_.size() % 2 != 0) Word(0);
    }
    // Writes a DLGITEMTEMPLATE (style, extended style, x, y, cx, cy, id), then the class as the
    // ordinal 0xFFFF plus the predefined static class, an empty title and a zero creation-data
    // size.
    void Item(DWORD style, short x, short y, short cx, short cy, WORD id)
    {
        Align();
        Dword(style);
        Dword(0); // extended style
        for (short v : {x, y, cx, cy}) Word(static_cast<WORD>(v));
        Word(id);
        Word(0xFFFF); // a predefined class:
        Word(0x0082); // static
        Word(0);      // no text
        Word(0);      // no creation data
    }
    HGLOBAL Finish() const
    {
        const std::size_t bytes = words_.size() * sizeof(WORD);
        // Null when allocation fails; the constructor stores it as is, and Attach then leaves the
        // dialog without a preview.
        HGLOBAL memory = GlobalAlloc(GMEM_FIXED, bytes); // fixed: the handle is the address
        if (memory) std::copy(words_.begin(), words_.end(), static_cast<WORD*>(memory));
        return memory;
    }

private:
    std::vector<WORD> words_;
};

HGLOBAL BuildTemplate()
{
    TemplateWriter t;
    // A DLGTEMPLATE header without DS_SETFONT, so no font fields follow the title.
    t.Dword(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | DS_3DLOOK | DS_CONTROL);
    t.Dword(0);  // extended style
    t.Word(2);   // items
    t.Word(0);   // x
    t.Word(0);   // y
    t.Word(400); // cx (dialog units)
    t.Word(180); // cy
    t.Word(0);   // no menu
    t.Word(0);   // default class
    t.Word(0);   // no title
    // The invisible stc32 item tells the dialog to put its standard controls in this 280 x 180
    // area, leaving the right side for the frame.
    t.Item(WS_CHILD, 0, 0, 280, 180, kStc32);
    t.Item(WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE | WS_BORDER, 286, 24, 110, 110, kPreviewFrameId);
    return t.Finish();
}

// A 32-bit DIB of the picture mixed over white.
HBITMAP ToBitmap(const gfx::Picture& picture)
{
    // Alpha mix with white, e.g. R 200 at alpha 128 gives (200*128 + 255*127)/255 = 227; alpha 0
    // gives 255 and alpha 255 the colour itself.
    void* bits = nullptr;
    HBITMAP bitmap = NewTopDownDib(picture.Width(), picture.Height(), &bits);
    if (!bitmap) return nullptr;
    auto* out = static_cast<std::uint8_t*>(bits);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x, out += 4) {
            const gfx::Color c = picture.Pixel({x, y});
            const int a = picture.Alpha({x, y});
            out[0] = static_cast<std::uint8_t>((c.B() * a + 255 * (255 - a)) / 255);
            out[1] = static_cast<std::uint8_t>((c.G() * a + 255 * (255 - a)) / 255);
            out[2] = static_cast<std::uint8_t>((c.R() * a + 255 * (255 - a)) / 255);
            out[3] = 0;
        }
    return bitmap;
}

// Callback for EnumChildWindows: `found` points at an HWND, and returning FALSE stops at the first
// list view found.
BOOL CALLBACK FindFileList(HWND window, LPARAM found)
{
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (std::wstring_view(name) != WC_LISTVIEWW) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Whether the dialog's file list has a folder selected. Selecting a folder leaves the
// file name field as it was, so the path the dialog reports still names the last file
// chosen; only the list knows. The list shows a folder by its own name.
bool FolderSelected(HWND dialog)
{
    HWND list = nullptr;
    EnumChildWindows(dialog, &FindFileList, reinterpret_cast<LPARAM>(&list));
    if (!list) return false;
    // Starting from -1 finds the first selected item in the list.
    const auto index = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (index < 0) return false;
    std::wstring name(MAX_PATH, L'\0');
    LVITEMW item{};
    item.pszText = name.data();
    item.cchTextMax = MAX_PATH;
    // The message returns the number of characters copied, so the string is cut to the item text.
    name.resize(static_cast<std::size_t>(
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))));
    std::wstring folder(MAX_PATH * 4, L'\0');
    const LRESULT length = SendMessageW(dialog, CDM_GETFOLDERPATH, static_cast<WPARAM>(folder.size()),
                                        reinterpret_cast<LPARAM>(folder.data()));
    // The returned length counts the terminator, so 1 or less means no folder and a value above
    // the buffer means it did not fit.
    if (name.empty() || length <= 1 || static_cast<std::size_t>(length) > folder.size()) return false;
    folder.resize(static_cast<std::size_t>(length - 1));
    // A root such as a drive already ends in a backslash, so only other folders get one before the
    // name is joined.
    if (folder.back() != L'\\') folder += L'\\';
    const DWORD attributes = GetFileAttributesW((folder + name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Never enlarges; e.g. 400 x 200 into 108 x 108 uses min(0.27, 0.54) and gives 108 x 54, and the
// max(1, ...) keeps a 1000 x 2 strip from shrinking to zero height.
gfx::Size FitInto(gfx::Size picture, gfx::Size box)
{
    if (picture.width <= box.width && picture.height <= box.height) return picture;
    const double scale =
        std::min(static_cast<double>(box.width) / picture.width, static_cast<double>(box.height) / picture.height);
    return {std::max(1, static_cast<int>(picture.width * scale)),
            std::max(1, static_cast<int>(picture.height * scale))};
}

} // namespace

// Shared by the FilePreview object and the hook, which finds it through DWLP_USER.
struct FilePreview::State {
    bool animate = false;
    HGLOBAL dialogTemplate = nullptr;
    HWND child = nullptr;
    std::vector<HBITMAP> frames; // owned
    std::size_t shown = 0;

    void Clear()
    {
        if (child) {
            KillTimer(child, kPreviewTimerId);
            // Takes the bitmap out of the static control before the bitmaps are deleted, so the
            // control never holds a deleted handle.
            SendDlgItemMessageW(child, kPreviewFrameId, STM_SETIMAGE, IMAGE_BITMAP, 0);
        }
        for (HBITMAP b : frames) DeleteObject(b);
        frames.clear();
        shown = 0;
    }

    // Callers keep `index` below frames.size(): 0 after a non-empty load, or a wrap by modulo from
    // the timer.
    void Show(std::size_t index)
    {
        shown = index;
        SendDlgItemMessageW(child, kPreviewFrameId, STM_SETIMAGE, IMAGE_BITMAP,
                            reinterpret_cast<LPARAM>(frames[index]));
    }

    // The thumbnails of the file now selected in the dialog.
    void Load()
    {
        Clear();
        // Clear has already emptied the frame, so a folder or any failure below leaves it blank.
        if (FolderSelected(GetParent(child))) return;
        std::wstring path(MAX_PATH * 4, L'\0');
        const LRESULT length = SendMessageW(GetParent(child), CDM_GETFILEPATH, static_cast<WPARAM>(path.size()),
                                            reinterpret_cast<LPARAM>(path.data()));
        if (length <= 1 || static_cast<std::size_t>(length) > path.size()) return;
        path.resize(static_cast<std::size_t>(length - 1));
        if (GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY) return;
        RECT box{};
        GetClientRect(GetDlgItem(child, kPreviewFrameId), &box);
        // Thumbnails fit two pixels inside the frame's client area, with at least 1 pixel each
        // way.
        const gfx::Size room{std::max<LONG>(1, box.right - 2), std::max<LONG>(1, box.bottom - 2)};
        gfx::codecs::DecodeOptions options;
        // Without animate only the first picture is requested, so the timer below never starts.
        options.allFrames = animate;
        options.limits.maxFrames = kMaxFrames;
        base::Guarded([&] {
            const auto pictures = gfx::codecs::LoadPictureFiles(Cp1251FromWide(path), options);
            if (!pictures) return;
            for (const gfx::Picture& p : *pictures) {
                if (p.IsEmpty()) continue;
                const gfx::Size size = FitInto(p.Dimensions(), room);
                const gfx::Picture thumbnail =
                    size == p.Dimensions() ? p : gfx::Resampled(p, size, gfx::ResampleFilter::rfTriangle);
                if (HBITMAP b = ToBitmap(thumbnail)) frames.push_back(b);
            }
        });
        if (frames.empty()) return;
        Show(0);
        if (frames.size() > 1) SetTimer(child, kPreviewTimerId, kFrameInterval, nullptr);
    }

    static UINT_PTR CALLBACK Hook(HWND child, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_INITDIALOG) {
            // On WM_INITDIALOG lParam is the OPENFILENAMEW that Attach filled, so its lCustData is
            // the State.
            auto* state = reinterpret_cast<State*>(reinterpret_cast<OPENFILENAMEW*>(lParam)->lCustData);
            state->child = child;
            SetWindowLongPtrW(child, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
            return TRUE;
        }
        auto* state = reinterpret_cast<State*>(GetWindowLongPtrW(child, DWLP_USER));
        // Messages that arrive before WM_INITDIALOG find no State and are left to the dialog.
        if (!state) return FALSE;
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == CDN_SELCHANGE) state->Load();
        if (message == WM_TIMER && wParam == kPreviewTimerId && !state->frames.empty())
            state->Show((state->shown + 1) % state->frames.size());
        if (message == WM_DESTROY) state->Clear();
        // FALSE lets the dialog do its default processing for every message, including the handled
        // ones.
        return FALSE;
    }
};

FilePreview::FilePreview(bool animate) : state_(std::make_unique<State>())
{
    state_->animate = animate;
    state_->dialogTemplate = BuildTemplate();
}

FilePreview::~FilePreview()
{
    state_->Clear();
    // Clear also ran on WM_DESTROY; running it again finds an empty frame list.
    if (state_->dialogTemplate) GlobalFree(state_->dialogTemplate);
}

void FilePreview::Attach(OPENFILENAMEW& ofn)
{
    if (!state_->dialogTemplate) return; // no memory: the dialog without a preview
    ofn.Flags |= OFN_ENABLEHOOK | OFN_ENABLETEMPLATEHANDLE;
    // With OFN_ENABLETEMPLATEHANDLE, hInstance carries the template memory handle instead of a
    // module.
    ofn.hInstance = static_cast<HINSTANCE>(state_->dialogTemplate);
    ofn.lpfnHook = &State::Hook;
    ofn.lCustData = reinterpret_cast<LPARAM>(state_.get());
}

} // namespace ix::ui::win32
