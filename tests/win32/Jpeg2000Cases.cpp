// JPEG 2000 in the Windows build (OpenJPEG linked into the plug-in): files Pillow wrote
// (tests/data/interop/generate.py) decode to the pattern they were made from, our own
// files read back exactly, and damaged files are refused without harm.
#include "support/DamagedFiles.h"
#include "win32/Harness.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/PictureFile.h"

#include <algorithm>
#include <string>

using namespace ix::gfx;
using namespace ix::gfx::codecs;

namespace {

// generate.py's pattern(): red, green, blue and alpha of pixel x, y.
Color PatternColour(int x, int y) { return Color::FromRgb(x * 19 % 256, y * 27 % 256, (x * y * 7 + 40) % 256); }
// Alpha of pixel (x, y); for example (3, 2) gives 3*20 + 2*5 = 70. In the 13 by 9 grid, only (0,
// 0) has alpha 0.
int PatternAlpha(int x, int y) { return (x * 20 + y * 5) % 256; }

// Path of a fixture under the interop folder of IX_TEST_DATA.
std::string Fixture(const char* name) { return std::string(IX_TEST_DATA) + "/interop/" + name; }

} // namespace

IX_CASE(Jpeg2000FilesOfPillowDecodeToTheirPattern)
{
    for (const char* name : {"rgb.jp2", "rgba.j2k"}) {
        // Only rgba.j2k carries alpha, and HasAlpha must match that for each file.
        const bool alpha = std::string(name) == "rgba.j2k";
        const auto picture = LoadPictureFile(Fixture(name));
        IX_CHECK(picture.has_value());
        // A failed load is already reported, so the pixel checks are skipped rather than run on a
        // missing picture.
        if (!picture) continue;
        IX_CHECK(picture->Dimensions() == (Size{13, 9}));
        IX_CHECK_EQ(picture->HasAlpha(), alpha);
        int wrong = 0;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 13; ++x) {
                if (alpha && picture->Alpha({x, y}) != PatternAlpha(x, y)) ++wrong;
                // Colour is compared only where alpha is nonzero, because a fully transparent
                // pixel's colour need not survive. Here that skips only (0, 0).
                if ((!alpha || PatternAlpha(x, y) != 0) && picture->Pixel({x, y}) != PatternColour(x, y)) ++wrong;
            }
        IX_CHECK_EQ(wrong, 0);
    }
    const auto grey = LoadPictureFile(Fixture("grey.jp2"));
    IX_CHECK(grey.has_value() && grey->Dimensions() == (Size{13, 9}));
    // The grey file must also be identified by its content as Jp2, not only load at the right
    // size.
    IX_CHECK(CodecForContent(ReadWholeFile(Fixture("grey.jp2")))->Kind() == Format::Jp2);
}

IX_CASE(Jpeg2000RoundTripIsLossless)
{
    Picture original(Size{37, 21});
    for (int y = 0; y < original.Height(); ++y)
        for (int x = 0; x < original.Width(); ++x) {
            original.SetPixel({x, y}, Color::FromRgb(x * 7, y * 12, (x ^ y) * 5));
            original.SetAlpha({x, y}, static_cast<std::uint8_t>((x * 9 + y) % 256));
        }
    for (const auto& [name, format] : {std::pair{"a.jp2", Format::Jp2}, std::pair{"a.j2k", Format::J2k}}) {
        // The extension in the name chooses the format, and content sniffing must then report that
        // same format.
        const auto bytes = EncodePicture(name, original);
        IX_CHECK(bytes.has_value());
        if (!bytes) continue;
        IX_CHECK(CodecForContent(*bytes)->Kind() == format);
        const auto back = DecodePicture(*bytes);
        IX_CHECK(back.has_value());
        int wrong = 0;
        // The back check in the loop condition skips the comparison when decoding failed, leaving
        // wrong at 0 after a failure already reported.
        for (int y = 0; back && y < original.Height(); ++y)
            for (int x = 0; x < original.Width(); ++x)
                if (back->Alpha({x, y}) != original.Alpha({x, y}) ||
                    (original.Alpha({x, y}) != 0 && back->Pixel({x, y}) != original.Pixel({x, y})))
                    ++wrong;
        IX_CHECK_EQ(wrong, 0);
    }
}

IX_CASE(DamagedJpeg2000IsRefused)
{
    const Bytes whole = ReadWholeFile(Fixture("rgba.j2k"));
    IX_CHECK(whole.size() > 40);
    // Cut short right after the signature, the file cannot be decoded.
    const auto damaged = ixtest::DecodeDamagedCopies(whole, 17);
    // Every damaged copy must be harmless, and at least one must actually be refused.
    IX_CHECK(damaged.Harmless() && damaged.refused > 0);
}
