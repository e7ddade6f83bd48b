// Pictures on the real system clipboard: what our copy leaves for other programs, what a
// paste takes from what other programs left (put there here with the system's own calls,
// as they would), and foreign contents that are bad.

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "actions/ClipboardPictures.h"
#include "gfx/GfxError.h"
#include "gfx/codecs/BmpCodec.h"
#include "gfx/codecs/Codecs.h"
#include "ui/Clipboard.h"
#include "ui/Platform.h"
#include "win32/Harness.h"

namespace {

using namespace ix;
using Bytes = std::vector<std::uint8_t>;

// Puts one format on the clipboard the way another program does: a moveable block.
void PutForeign(UINT format, const Bytes& bytes)
{
    IX_CHECK(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.empty() ? 1 : bytes.size());
    if (!bytes.empty()) {
        void* p = GlobalLock(block);
        std::memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    IX_CHECK(SetClipboardData(format, block) != nullptr);
    CloseClipboard();
}

BITMAPINFOHEADER InfoHeader(LONG width, LONG height, WORD bits, DWORD compression = BI_RGB, DWORD colours = 0)
{
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bits;
    h.biCompression = compression;
    h.biClrUsed = colours;
    return h;
}

Bytes DibHeader(LONG width, LONG height, WORD bits, std::size_t pixelBytes)
{
    const BITMAPINFOHEADER h = InfoHeader(width, height, bits);
    Bytes dib(sizeof h + pixelBytes, 0x7F);
    std::memcpy(dib.data(), &h, sizeof h);
    return dib;
}

gfx::Picture Sample()
{
    gfx::Picture p({3, 2});
    p.SetPixel({0, 0}, gfx::Color::FromRgb(255, 0, 0));
    p.SetPixel({1, 0}, gfx::Color::FromRgb(0, 255, 0));
    p.SetPixel({2, 1}, gfx::Color::FromRgb(0, 0, 255));
    return p;
}

bool SamePixels(const gfx::Picture& a, const gfx::Picture& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (!(a.Pixel({x, y}) == b.Pixel({x, y}))) return false;
    return true;
}

// The paste's answer to bad contents: a GfxError, or nothing; never a picture.
bool Refused(ui::Clipboard& clip)
{
    try {
        return !actions::PasteFromClipboard(clip).has_value();
    } catch (const gfx::GfxError&) {
        return true;
    }
}

} // namespace

IX_CASE(SystemClipboardCopyLeavesDibOwnFormatAndSynthesizedBitmap)
{
    ui::Clipboard& clip = ui::ThePlatform().SystemClipboard();
    IX_CHECK(actions::CopyPictureToClipboard(clip, Sample()));
    IX_CHECK(actions::ClipboardHasPicture(clip));
    // Unlike the headless clipboard, the system offers other programs CF_BITMAP and
    // CF_DIBV5 made from our CF_DIB.
    IX_CHECK(OpenClipboard(nullptr));
    IX_CHECK(IsClipboardFormatAvailable(CF_DIB));
    IX_CHECK(IsClipboardFormatAvailable(CF_BITMAP));
    IX_CHECK(IsClipboardFormatAvailable(CF_DIBV5));
    IX_CHECK(IsClipboardFormatAvailable(RegisterClipboardFormatW(L"ixCanvas Picture")));
    HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    BITMAP info{};
    IX_CHECK(bitmap && GetObjectW(bitmap, sizeof info, &info) == sizeof info);
    IX_CHECK_EQ(info.bmWidth, 3);
    IX_CHECK_EQ(info.bmHeight, 2);
    CloseClipboard();
    const auto back = actions::PasteFromClipboard(clip);
    IX_CHECK(back && SamePixels(*back, Sample()));
}

IX_CASE(SystemClipboardPastesEachForeignFormat)
{
    ui::Clipboard& clip = ui::ThePlatform().SystemClipboard();
    const gfx::Picture sample = Sample();
    // CF_DIB alone, as a paint program leaves it.
    PutForeign(CF_DIB, gfx::codecs::EncodeDib(sample, false));
    auto got = actions::PasteFromClipboard(clip);
    IX_CHECK(got && SamePixels(*got, sample));
    IX_CHECK(actions::PasteFromClipboard(clip, actions::ClipboardSource::RawOrDib).has_value());

    // "PNG", as browsers leave it; the raw/DIB-only read does not take it.
    const auto png = gfx::codecs::EncodePicture("x.png", sample);
    IX_CHECK(png.has_value());
    if (png) PutForeign(RegisterClipboardFormatW(L"PNG"), *png);
    got = actions::PasteFromClipboard(clip);
    IX_CHECK(got && SamePixels(*got, sample));
    IX_CHECK(!actions::PasteFromClipboard(clip, actions::ClipboardSource::RawOrDib).has_value());

    // CF_BITMAP alone: the system makes the CF_DIB a paste reads.
    {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = 2;
        bi.bmiHeader.biHeight = -2;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HDC screen = GetDC(nullptr);
        HBITMAP section = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        const std::uint32_t pixels[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0x00FFFFFFu};
        std::memcpy(bits, pixels, sizeof pixels);
        HBITMAP ddb = CreateCompatibleBitmap(screen, 2, 2);
        HDC from = CreateCompatibleDC(screen), to = CreateCompatibleDC(screen);
        HGDIOBJ oldFrom = SelectObject(from, section), oldTo = SelectObject(to, ddb);
        BitBlt(to, 0, 0, 2, 2, from, 0, 0, SRCCOPY);
        SelectObject(from, oldFrom);
        SelectObject(to, oldTo);
        DeleteDC(from);
        DeleteDC(to);
        DeleteObject(section);
        ReleaseDC(nullptr, screen);
        IX_CHECK(OpenClipboard(nullptr));
        EmptyClipboard();
        IX_CHECK(SetClipboardData(CF_BITMAP, ddb) != nullptr);
        CloseClipboard();
    }
    got = actions::PasteFromClipboard(clip);
    IX_CHECK(got.has_value());
    if (got) {
        IX_CHECK_EQ(got->Width(), 2);
        IX_CHECK_EQ(got->Height(), 2);
        IX_CHECK(got->Pixel({0, 0}) == gfx::Color::FromRgb(255, 0, 0));
        IX_CHECK(got->Pixel({1, 1}) == gfx::Color::FromRgb(255, 255, 255));
    }

    // An enhanced metafile handle, as drawing programs leave it: played at its size.
    {
        HDC meta = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        const RECT all{0, 0, 40, 30};
        FillRect(meta, &all, red);
        DeleteObject(red);
        HENHMETAFILE h = CloseEnhMetaFile(meta);
        IX_CHECK(OpenClipboard(nullptr));
        EmptyClipboard();
        IX_CHECK(SetClipboardData(CF_ENHMETAFILE, h) != nullptr);
        CloseClipboard();
    }
    IX_CHECK(actions::ClipboardHasPicture(clip));
    got = actions::PasteFromClipboard(clip);
    IX_CHECK(got.has_value());
    if (got) {
        IX_CHECK(got->Width() > 0 && got->Height() > 0);
        IX_CHECK(got->Pixel({got->Width() / 2, got->Height() / 2}) == gfx::Color::FromRgb(255, 0, 0));
    }
    IX_CHECK(!actions::PasteFromClipboard(clip, actions::ClipboardSource::RawOrDib).has_value());
}

IX_CASE(SystemClipboardRefusesBadForeignContents)
{
    ui::Clipboard& clip = ui::ThePlatform().SystemClipboard();
    struct Bad {
        const char* what;
        UINT format;
        Bytes bytes;
    };
    const UINT png = RegisterClipboardFormatW(L"PNG");
    const UINT raw = RegisterClipboardFormatW(L"ixCanvas Picture");
    const Bad cases[] = {
        {"truncated CF_DIB", CF_DIB, DibHeader(100, 100, 24, 10)},
        {"header cut short", CF_DIB, Bytes(20, 0x28)},
        {"absurd width", CF_DIB, DibHeader(0x7FFFFFFF, 1, 24, 16)},
        {"absurd height", CF_DIB, DibHeader(1, -0x7FFFFFFF, 32, 16)},
        {"giant but consistent claim", CF_DIB, DibHeader(60000, 60000, 32, 64)},
        {"zero size", CF_DIB, DibHeader(0, 0, 24, 0)},
        {"bad bit count", CF_DIB, DibHeader(2, 2, 13, 64)},
        {"one-byte block", CF_DIB, Bytes{}},
        {"PNG that is not one", png, Bytes{'n', 'o', 't', ' ', 'p', 'n', 'g'}},
        {"PNG cut after the signature", png, Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0}},
        {"own format garbage", raw, Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"own format empty", raw, Bytes{}},
    };
    for (const Bad& bad : cases) {
        PutForeign(bad.format, bad.bytes);
        if (!Refused(clip)) ixwin::ReportFailure(__FILE__, __LINE__, std::string("pasted: ") + bad.what);
    }
    // A format we do not know: nothing to paste, and no claim that there is.
    PutForeign(RegisterClipboardFormatW(L"Some Other Program's Shapes"), Bytes{1, 2, 3});
    IX_CHECK(!actions::ClipboardHasPicture(clip));
    IX_CHECK(!actions::PasteFromClipboard(clip).has_value());
    // Nothing at all.
    IX_CHECK(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    IX_CHECK(!actions::ClipboardHasPicture(clip));
    IX_CHECK(!actions::PasteFromClipboard(clip).has_value());
}

IX_CASE(SystemClipboardPromisedFormatNeverRenderedPastesNothing)
{
    // A program that announced CF_DIB by delayed rendering and then does not render it.
    HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    IX_CHECK(OpenClipboard(owner));
    EmptyClipboard();
    SetClipboardData(CF_DIB, nullptr);
    CloseClipboard();
    ui::Clipboard& clip = ui::ThePlatform().SystemClipboard();
    IX_CHECK(actions::ClipboardHasPicture(clip));
    IX_CHECK(Refused(clip));
    DestroyWindow(owner);
}

IX_CASE(SystemClipboardBusyElsewhereCopiesAndReadsNothing)
{
    ui::Clipboard& clip = ui::ThePlatform().SystemClipboard();
    IX_CHECK(actions::CopyPictureToClipboard(clip, Sample()));
    // Another thread holds the clipboard open; our session gives up after its retries and
    // leaves the contents as they were.
    HANDLE opened = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread holder([&] {
        OpenClipboard(nullptr);
        SetEvent(opened);
        WaitForSingleObject(release, 10000);
        CloseClipboard();
    });
    WaitForSingleObject(opened, 10000);
    gfx::Picture other({5, 5}, gfx::colors::Black);
    IX_CHECK(!actions::CopyPictureToClipboard(clip, other));
    IX_CHECK(!actions::PasteFromClipboard(clip).has_value());
    SetEvent(release);
    holder.join();
    CloseHandle(opened);
    CloseHandle(release);
    const auto back = actions::PasteFromClipboard(clip);
    IX_CHECK(back && SamePixels(*back, Sample()));
}

namespace {

// A DIB as other programs write one: `header` (its size says which kind), then masks or a
// palette, then the rows.
Bytes Dib(const void* header, std::size_t headerSize, const Bytes& between, const Bytes& rows)
{
    Bytes dib(static_cast<const std::uint8_t*>(header), static_cast<const std::uint8_t*>(header) + headerSize);
    dib.insert(dib.end(), between.begin(), between.end());
    dib.insert(dib.end(), rows.begin(), rows.end());
    return dib;
}

Bytes U32s(std::initializer_list<std::uint32_t> values)
{
    Bytes out;
    for (std::uint32_t v : values)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return out;
}

} // namespace

// The kinds of DIB other programs leave, each read as the picture it describes: top-down
// rows, a palette, one bit a pixel, 16-bit 5-5-5 and 5-6-5, 32-bit with masks, and a
// CF_DIBV5 alone with its alpha, from which the system makes the CF_DIB the paste reads.
IX_CASE(SystemClipboardPastesEveryKindOfDibOtherProgramsLeave)
{
    ui::Clipboard& clip = ui::ThePlatform().SystemClipboard();
    const gfx::Color red = gfx::Color::FromRgb(255, 0, 0), blue = gfx::Color::FromRgb(0, 0, 255);
    const gfx::Color white = gfx::colors::White, black = gfx::colors::Black;
    struct Kind {
        const char* what;
        UINT format;
        Bytes dib;
        gfx::Color topLeft, topRight, bottomLeft;
    };
    const BITMAPINFOHEADER topDown = InfoHeader(2, -2, 24);
    const BITMAPINFOHEADER paletted = InfoHeader(2, 2, 8, BI_RGB, 2);
    const BITMAPINFOHEADER oneBit = InfoHeader(2, 2, 1);
    const BITMAPINFOHEADER fiveFiveFive = InfoHeader(2, 2, 16);
    const BITMAPINFOHEADER fiveSixFive = InfoHeader(2, 2, 16, BI_BITFIELDS);
    const BITMAPINFOHEADER masked32 = InfoHeader(2, 2, 32, BI_BITFIELDS);
    BITMAPV5HEADER v5{};
    v5.bV5Size = sizeof v5;
    v5.bV5Width = 2;
    v5.bV5Height = 2;
    v5.bV5Planes = 1;
    v5.bV5BitCount = 32;
    v5.bV5Compression = BI_BITFIELDS;
    v5.bV5RedMask = 0x00FF0000;
    v5.bV5GreenMask = 0x0000FF00;
    v5.bV5BlueMask = 0x000000FF;
    v5.bV5AlphaMask = 0xFF000000;
    v5.bV5CSType = 0x73524742; // LCS_sRGB, "sRGB"
    const Kind kinds[] = {
        // Rows of 2 x 3 bytes padded to 8; top-down: the first row is the top one.
        {"top-down 24-bit", CF_DIB,
         Dib(&topDown, sizeof topDown, {}, {0, 0, 255, 255, 0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0}), red, blue,
         white},
        // Palette blue, red; bottom-up rows of two indexes padded to 4.
        {"8-bit palette", CF_DIB,
         Dib(&paletted, sizeof paletted, U32s({0x000000FF, 0x00FF0000}), {0, 0, 0, 0, 1, 0, 0, 0}), red, blue, blue},
        // Palette black, white; bottom row 10, top row 01 (most significant bit first).
        {"1-bit", CF_DIB, Dib(&oneBit, sizeof oneBit, U32s({0x00000000, 0x00FFFFFF}), U32s({0x80, 0x40})), black, white,
         white},
        // 0RRRRRGGGGGBBBBB: red 0x7C00, blue 0x001F; bottom row blue white, top row red black.
        {"16-bit 5-5-5", CF_DIB,
         Dib(&fiveFiveFive, sizeof fiveFiveFive, {}, {0x1F, 0x00, 0xFF, 0x7F, 0x00, 0x7C, 0, 0}), red, black, blue},
        {"16-bit 5-6-5", CF_DIB,
         Dib(&fiveSixFive, sizeof fiveSixFive, U32s({0xF800, 0x07E0, 0x001F}),
             {0x1F, 0x00, 0xFF, 0xFF, 0x00, 0xF8, 0, 0}),
         red, black, blue},
        {"32-bit with masks", CF_DIB,
         Dib(&masked32, sizeof masked32, U32s({0x00FF0000, 0x0000FF00, 0x000000FF}),
             U32s({0x000000FF, 0x00FFFFFF, 0x00FF0000, 0x00000000})),
         red, black, blue},
        {"CF_DIBV5 alone", CF_DIBV5, Dib(&v5, sizeof v5, {}, U32s({0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0xFF000000})),
         red, black, blue},
    };
    for (const Kind& k : kinds) {
        PutForeign(k.format, k.dib);
        IX_CHECK(actions::ClipboardHasPicture(clip));
        std::optional<gfx::Picture> got;
        try {
            got = actions::PasteFromClipboard(clip);
        } catch (const gfx::GfxError& e) {
            std::printf("%s: %s\n", k.what, e.what());
        }
        const bool right = got && got->Width() == 2 && got->Height() == 2 && got->Pixel({0, 0}) == k.topLeft &&
                           got->Pixel({1, 0}) == k.topRight && got->Pixel({0, 1}) == k.bottomLeft;
        if (!right) ixwin::ReportFailure(__FILE__, __LINE__, std::string("not pasted as drawn: ") + k.what);
    }
}

// Formats whose data are GDI handles are neither read nor set as bytes; the clipboard
// still says they are there.
IX_CASE(SystemClipboardHandleFormatsTakeAndGiveNoBytes)
{
    ui::Clipboard& clip = ui::ThePlatform().SystemClipboard();
    HDC meta = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    Rectangle(meta, 0, 0, 4, 4);
    HENHMETAFILE picture = CloseEnhMetaFile(meta);
    HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    IX_CHECK(OpenClipboard(owner));
    EmptyClipboard();
    IX_CHECK(SetClipboardData(CF_BITMAP, CreateBitmap(2, 2, 1, 1, nullptr)) != nullptr);
    IX_CHECK(SetClipboardData(CF_DSPENHMETAFILE, picture) != nullptr);
    CloseClipboard();
    const UINT handleFormats[] = {CF_BITMAP,    CF_METAFILEPICT,    CF_PALETTE,       CF_OWNERDISPLAY,
                                  CF_DSPBITMAP, CF_DSPMETAFILEPICT, CF_DSPENHMETAFILE};
    ui::ClipboardSession s(clip);
    IX_CHECK(s.IsOpen());
    IX_CHECK(s->Has(CF_BITMAP));
    IX_CHECK(s->Has(CF_DSPENHMETAFILE));
    for (UINT format : handleFormats) {
        IX_CHECK(!s->Get(format).has_value());
        IX_CHECK(!s->Set(format, Bytes{1, 2, 3, 4}));
    }
    DestroyWindow(owner);
}
