/*
 * Wraps the Win32 clipboard behind an explicit Open/Close pair. Open creates a hidden owner window
 * on first use and retries OpenClipboard, and every other call returns false, nothing or an empty
 * list unless that open succeeded. Data travels as byte vectors: Get copies a global memory block,
 * or an enhanced metafile's bits, out of the clipboard, and Set builds the matching handle and
 * passes it to the system. Formats whose data is some other object handle are refused both ways.
 * The destructor closes a clipboard still left open and destroys the owner window.
 */
#include "ui/win32/SystemClipboard.h"

#include "base/Guarded.h"
#include "ui/win32/Module.h"
#include "ui/win32/WideText.h"

#include <cstring>

namespace ix::ui::win32 {
namespace {

// Another program may hold the clipboard for a moment. Five tries with a 10 ms pause after each
// failure wait about 50 ms in all before giving up.
constexpr int kOpenAttempts = 5;
constexpr DWORD kOpenPause = 10; // milliseconds between attempts

// Formats whose data is a GDI or other object handle rather than a memory block cannot be read or
// written as bytes, so Get and Set refuse them. CF_ENHMETAFILE is not listed because it is
// converted through its bits.
bool IsHandleFormat(unsigned format)
{
    switch (format) {
    case CF_BITMAP:
    case CF_METAFILEPICT:
    case CF_PALETTE:
    case CF_OWNERDISPLAY:
    case CF_DSPBITMAP:
    case CF_DSPMETAFILEPICT:
    case CF_DSPENHMETAFILE: return true;
    default: return false;
    }
}

} // namespace

SystemClipboard::~SystemClipboard()
{
    if (open_) CloseClipboard();
    if (owner_) DestroyWindow(owner_);
}

HWND SystemClipboard::Owner()
{
    // The cached owner is reused only while its window still exists; a stale handle is replaced by
    // a new window.
    if (owner_ && IsWindow(owner_)) return owner_;
    // The system's own procedure: the owner window outlives nothing of ours, but the
    // system still sends it WM_DESTROYCLIPBOARD when someone empties the clipboard, also
    // after the host has unloaded the plug-in.
    const std::wstring& cls = EnsureWindowClass(L"ixCanvasClipboard", &DefWindowProcW, 0);
    if (cls.empty()) return nullptr;
    // HWND_MESSAGE makes a message-only window with no size or style, existing only to own the
    // clipboard.
    owner_ = CreateWindowExW(0, cls.c_str(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ThisModule(), nullptr);
    return owner_;
}

bool SystemClipboard::Open()
{
    if (open_) return true;
    HWND owner = Owner();
    if (!owner) return false;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        if (OpenClipboard(owner)) {
            open_ = true;
            return true;
        }
        Sleep(kOpenPause);
    }
    return false;
}

void SystemClipboard::Close()
{
    if (!open_) return;
    CloseClipboard();
    open_ = false;
}

// Only works between Open and Close; the window passed to OpenClipboard becomes the clipboard
// owner.
bool SystemClipboard::Empty() { return open_ && EmptyClipboard(); }

bool SystemClipboard::Has(unsigned format) { return open_ && format != 0 && IsClipboardFormatAvailable(format); }

std::optional<std::vector<std::uint8_t>> SystemClipboard::Get(unsigned format)
{
    // Format 0 never names clipboard data, and handle formats cannot become bytes.
    if (!open_ || format == 0 || IsHandleFormat(format)) return std::nullopt;
    HANDLE h = GetClipboardData(format);
    if (!h) return std::nullopt;
    // Out of memory for a huge block: nothing.
    using Bytes = std::optional<std::vector<std::uint8_t>>;
    return base::Guarded(Bytes(), [&]() -> Bytes {
        if (format == CF_ENHMETAFILE) {
            const auto meta = static_cast<HENHMETAFILE>(h);
            // The first call with a null buffer asks for the size, and the second fills a buffer
            // of that size. A different count from the second call gives nothing rather than a
            // partial copy.
            const UINT size = GetEnhMetaFileBits(meta, 0, nullptr);
            if (size == 0) return std::nullopt;
            std::vector<std::uint8_t> bytes(size);
            if (GetEnhMetaFileBits(meta, size, bytes.data()) != size) return std::nullopt;
            return bytes;
        }
        const SIZE_T size = GlobalSize(h);
        // A zero-size block is data that is present but empty, so it gives an empty vector rather
        // than nullopt.
        if (size == 0) return std::vector<std::uint8_t>{};
        const void* p = GlobalLock(h);
        if (!p) return std::nullopt;
        std::vector<std::uint8_t> bytes;
        const bool copied = base::Guarded(false, [&] {
            bytes.assign(static_cast<const std::uint8_t*>(p), static_cast<const std::uint8_t*>(p) + size);
            return true;
        });
        // The unlock runs whether or not the copy succeeded, so a failed allocation never leaves
        // the block locked.
        GlobalUnlock(h);
        if (!copied) return std::nullopt;
        return bytes;
    });
}

bool SystemClipboard::Set(unsigned format, std::vector<std::uint8_t> data)
{
    if (!open_ || format == 0 || IsHandleFormat(format)) return false;
    if (format == CF_ENHMETAFILE) {
        // If SetClipboardData takes the rebuilt metafile, the clipboard owns it; otherwise it is
        // deleted here.
        HENHMETAFILE meta = SetEnhMetaFileBits(static_cast<UINT>(data.size()), data.data());
        if (!meta) return false;
        if (SetClipboardData(format, meta)) return true;
        DeleteEnhMetaFile(meta);
        return false;
    }
    // SetClipboardData needs a movable block. An empty payload still gets a one-byte block.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, data.empty() ? 1 : data.size());
    if (!block) return false;
    void* p = GlobalLock(block);
    if (!p) {
        GlobalFree(block);
        return false;
    }
    if (!data.empty()) std::memcpy(p, data.data(), data.size());
    GlobalUnlock(block);
    if (SetClipboardData(format, block)) return true; // the clipboard owns it now
    GlobalFree(block);
    return false;
}

std::vector<unsigned> SystemClipboard::Formats()
{
    std::vector<unsigned> out;
    if (!open_) return out;
    // Enumeration starts from 0, each call takes the previous format, and 0 ends the list.
    for (UINT f = EnumClipboardFormats(0); f != 0; f = EnumClipboardFormats(f)) out.push_back(f);
    return out;
}

unsigned SystemClipboard::RegisterFormat(const std::string& name)
{
    if (name.empty()) return 0;
    // The name is converted from Windows-1251 first; 0 means failure, the same answer as for an
    // empty name.
    return RegisterClipboardFormatW(WideFromCp1251(name).c_str());
}

} // namespace ix::ui::win32
