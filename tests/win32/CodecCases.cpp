// The codecs on Windows: WIC round trips (PNG, TIFF, JPEG, GIF), the format the encoder
// accepted read back, our own formats, and Windows-1251 file names through the
// wide-character API. These cases link the image layer directly.
#include "gfx/codecs/CodecTestSupport.h"
#include "win32/Harness.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/PictureFile.h"

#include <windows.h>

#include <cstdlib>
#include <string>

using namespace ix::gfx;
using namespace ix::gfx::codecs;

namespace {

// Builds a 23 by 17 picture: with colours set, k cycles through that many values in blocks three
// wide and two high, so at most that many colours appear; with zero, k = x*31 + y*7 reaches 794 at
// the corner. The channels wrap, e.g. k = 13 gives green (255 - 260) & 0xFF = 251.
Picture Colours(bool alpha, int colours = 0)
{
    Picture p(Size{23, 17});
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) {
            const int k = colours ? (x / 3 + y / 2) % colours : x * 31 + y * 7;
            p.SetPixel({x, y}, Color::FromRgb(k * 37 % 256, (255 - k * 20) & 0xFF, k * 90 % 256));
        }
    if (alpha) {
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x) {
                // Alpha ramps across each row (x = 22 on row 0 gives 255); with a palette it is
                // cut at 128 to fully clear or fully opaque.
                const int a = (x * 255 / 22 + y) % 256;
                p.SetAlpha({x, y}, static_cast<std::uint8_t>(colours ? (a < 128 ? 0 : 255) : a));
            }
    }
    return p;
}

Picture Smooth()
{
    Picture p(Size{48, 32});
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) p.SetPixel({x, y}, Color::FromRgb(x * 5, y * 8, 128));
    return p;
}

bool SamePixels(const Picture& a, const Picture& b)
{
    if (a.Dimensions() != b.Dimensions()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            if (a.Alpha({x, y}) != b.Alpha({x, y})) return false;
            // Colour is compared only where alpha is non-zero, since a fully transparent pixel's
            // colour need not survive.
            if (a.Alpha({x, y}) != 0 && a.Pixel({x, y}) != b.Pixel({x, y})) return false;
        }
    return true;
}

Picture Trip(const char* name, const Picture& p, Format expected, const EncodeOptions& options = {})
{
    // Encodes by file name, then requires that sniffing the bytes alone finds the expected format
    // before decoding them back.
    const auto bytes = EncodePicture(name, p, options);
    IX_CHECK(bytes.has_value());
    // On failure the check is recorded and a default Picture returned instead of dereferencing an
    // empty optional.
    if (!bytes) return {};
    const Codec* codec = CodecForContent(*bytes);
    IX_CHECK(codec != nullptr && codec->Kind() == expected);
    const auto back = DecodePicture(*bytes);
    IX_CHECK(back.has_value());
    return back ? *back : Picture();
}

std::string TempFolder()
{
    wchar_t path[MAX_PATH];
    // GetTempPathW ends the folder with a backslash, so callers append a name directly.
    GetTempPathW(MAX_PATH, path);
    std::string narrow;
    for (const wchar_t* c = path; *c; ++c) narrow.push_back(static_cast<char>(*c)); // the prefix's temp path is ASCII
    return narrow;
}

// Wine's WIC ignores the JPEG quality option and cannot write GIF transparency.
bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

} // namespace

IX_CASE(WicPngAndTiffKeepAlphaExactly)
{
    const Picture original = Colours(true);
    IX_CHECK(SamePixels(Trip("a.png", original, Format::Png), original));
    IX_CHECK(SamePixels(Trip("a.tif", original, Format::Tiff), original));
    const Picture opaque = Colours(false);
    const Picture back = Trip("b.png", opaque, Format::Png);
    IX_CHECK(SamePixels(back, opaque));
    // An opaque picture must also come back without an alpha channel.
    IX_CHECK(!back.HasAlpha());
}

// PNG is written by our own writer (WIC reads it): every kind of picture comes back exactly
// from WIC's decoder at every level, and the level is honoured, which WIC's encoder does
// not offer.
IX_CASE(OurPngReadBackByWic)
{
    Picture photo(Size{257, 9});
    std::uint32_t noise = 5;
    for (int y = 0; y < photo.Height(); ++y)
        for (int x = 0; x < photo.Width(); ++x) {
            // A linear congruential generator with a fixed seed; its top three bits, 0 to 7, add
            // reproducible noise to the ramps.
            noise = noise * 1664525u + 1013904223u;
            const int n = static_cast<int>(noise >> 29);
            photo.SetPixel({x, y},
                           Color::FromRgb((x / 3 + n) & 0xFF, (y * 9 + x / 5) & 0xFF, ((x + y) / 4 + n) & 0xFF));
        }
    Picture blackWhite(Size{21, 11}, colors::White, PixelFormat::BlackWhite1);
    for (int y = 0; y < blackWhite.Height(); ++y)
        for (int x = 0; x < blackWhite.Width(); ++x)
            if ((x * 7 + y * 3) % 5 < 2) blackWhite.SetPixel({x, y}, colors::Black);
    // Each of the four pictures goes through levels 0, 1, 6 and 9 and must keep both its pixels
    // and its pixel format.
    for (const Picture& original : {photo, Colours(true), Colours(false), blackWhite})
        for (const int level : {0, 1, 6, 9}) {
            EncodeOptions options;
            options.pngCompression = level;
            const Picture back = Trip("a.png", original, Format::Png, options);
            IX_CHECK(SamePixels(back, original));
            IX_CHECK(back.Format() == original.Format());
        }
    EncodeOptions stored, packed;
    stored.pngCompression = 0;
    packed.pngCompression = 9;
    // Level 9 must at least halve the level 0 size of the noisy photo, showing the level reaches
    // the writer.
    IX_CHECK(EncodePicture("a.png", photo, packed)->size() < EncodePicture("a.png", photo, stored)->size() / 2);
}

IX_CASE(WicJpegHonoursQuality)
{
    const Picture original = Smooth();
    EncodeOptions low, high;
    low.jpegQuality = 10;
    high.jpegQuality = 95;
    const Picture good = Trip("a.jpg", original, Format::Jpeg, high);
    // At quality 95 no channel may drift more than 12 from the original.
    IX_CHECK(testing::MaxChannelDifference(good, original) <= 12);
    if (!UnderWine())
        IX_CHECK(EncodePicture("a.jpg", original, low)->size() < EncodePicture("a.jpg", original, high)->size());
}

IX_CASE(WicGifWithOurPaletteIsExact)
{
    // Seven colours fit a GIF palette, so the opaque picture must return exactly.
    const Picture opaque = Colours(false, 7);
    IX_CHECK(SamePixels(Trip("a.gif", opaque, Format::Gif), opaque));
    const Picture transparent = Colours(true, 7);
    const Picture back = Trip("b.gif", transparent, Format::Gif);
    if (UnderWine()) {
        // The frame comes back opaque; the visible pixels keep their exact colours.
        bool visibleSame = back.Dimensions() == transparent.Dimensions();
        // Only the source's fully opaque pixels are compared; visibleSame ends the row loop after
        // the first difference.
        for (int y = 0; visibleSame && y < back.Height(); ++y)
            for (int x = 0; x < back.Width(); ++x)
                if (transparent.Alpha({x, y}) == 255 && back.Pixel({x, y}) != transparent.Pixel({x, y}))
                    visibleSame = false;
        IX_CHECK(visibleSame);
    } else {
        IX_CHECK(SamePixels(back, transparent));
    }
}

IX_CASE(WicBlackAndWhiteStaysBlackAndWhite)
{
    Picture bw(Size{21, 11}, colors::White, PixelFormat::BlackWhite1);
    for (int x = 0; x < 21; x += 2) bw.SetPixel({x, 3}, colors::Black);
    for (const char* name : {"a.png", "a.tif"}) {
        const auto back = DecodePicture(*EncodePicture(name, bw));
        IX_CHECK(back.has_value());
        // A difference of zero means every pixel came back black or white exactly as drawn.
        IX_CHECK(testing::MaxChannelDifference(*back, bw) == 0);
    }
}

IX_CASE(OwnFormatsOnWindows)
{
    const Picture original = Colours(true);
    IX_CHECK(SamePixels(Trip("a.bmp", original, Format::Bmp), original));
    IX_CHECK(SamePixels(Trip("a.tga", original, Format::Tga), original));
    // BMP, TGA and ICO must keep the alpha ramp; PCX is checked with the opaque picture only.
    IX_CHECK(SamePixels(Trip("a.ico", original, Format::Ico), original));
    const Picture opaque = Colours(false);
    IX_CHECK(SamePixels(Trip("a.pcx", opaque, Format::Pcx), opaque));
}

IX_CASE(CyrillicFileNamesUseTheWideApi)
{
    // "Папка\Рисунок.png" in Windows-1251 bytes.
    const std::string folder = TempFolder() + "\xCF\xE0\xEF\xEA\xE0";
    const std::wstring wideFolder = [&] {
        wchar_t path[MAX_PATH];
        GetTempPathW(MAX_PATH, path);
        return std::wstring(path) + L"\u041F\u0430\u043F\u043A\u0430";
    }();
    // The folder is made through the wide API, so FolderExists finding it by the narrow
    // Windows-1251 name shows both reach the same path.
    CreateDirectoryW(wideFolder.c_str(), nullptr);
    IX_CHECK(FolderExists(folder));
    const std::string name = folder + "\\\xD0\xE8\xF1\xF3\xED\xEE\xEA.png";
    const Picture original = Colours(true);
    IX_CHECK(SavePictureFile(name, original));
    const std::wstring wideName = wideFolder + L"\\\u0420\u0438\u0441\u0443\u043D\u043E\u043A.png";
    // The wide lookup confirms SavePictureFile created the file under the Unicode name, not the
    // raw bytes.
    IX_CHECK(GetFileAttributesW(wideName.c_str()) != INVALID_FILE_ATTRIBUTES);
    IX_CHECK(FileExists(name));
    // FileExists must answer false for a folder.
    IX_CHECK(!FileExists(folder));
    const auto back = LoadPictureFile(name);
    IX_CHECK(back.has_value() && SamePixels(*back, original));
    // The file goes first, because RemoveDirectoryW only removes an empty folder.
    DeleteFileW(wideName.c_str());
    RemoveDirectoryW(wideFolder.c_str());
}

IX_CASE(SaveIntoAMissingFolderFails)
{
    bool threw = false;
    try {
        // A missing folder must make SavePictureFile throw GfxError.
        SavePictureFile(TempFolder() + "no-such-folder-ix\\a.png", Colours(false));
    } catch (const ix::gfx::GfxError&) {
        threw = true;
    }
    IX_CHECK(threw);
    // An unknown extension must instead give a false result.
    IX_CHECK(!SavePictureFile(TempFolder() + "a.unknownextension", Colours(false)));
}

// The resolution travels with the picture through WIC's writers and readers as through
// the Linux ones.
IX_CASE(WicKeepsTheResolution)
{
    Picture p = Colours(false);
    // Unequal horizontal and vertical values, so a swapped pair is caught too.
    p.SetDpi(300, 150);
    for (const char* name : {"a.bmp", "a.png", "a.tif", "a.jpg", "a.pcx"}) {
        const auto bytes = EncodePicture(name, p);
        // A failed encode skips decoding; the has_value check then records it.
        const auto back = bytes ? DecodePicture(*bytes) : std::nullopt;
        IX_CHECK(back.has_value());
        if (!back) continue;
        // Each format is reported with the resolution it returned, so one run names every format
        // that loses it.
        if (back->DpiX() != 300 || back->DpiY() != 150)
            ixwin::ReportFailure(__FILE__, __LINE__,
                                 std::string(name) + " comes back at " + std::to_string(back->DpiX()) + " x " +
                                     std::to_string(back->DpiY()) + " dpi");
    }
}
