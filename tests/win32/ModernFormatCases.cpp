// Phone pictures and WebP on Windows: JPEG files of every EXIF orientation load upright
// through WIC, and WebP (libwebp, linked in) is read and written losslessly. The
// fixtures are those of the Linux tests (tests/data/orientation and modern).
#include "support/DamagedFiles.h"
#include "win32/Harness.h"

#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/PictureFile.h"

#include <windows.h>

#include <cstdlib>
#include <string>

using namespace ix::gfx;
using namespace ix::gfx::codecs;

namespace {

Picture Load(const std::string& file)
{
    const auto picture = LoadPictureFile(std::string(IX_TEST_DATA) + "/" + file);
    IX_CHECK(picture.has_value());
    return picture ? *picture : Picture();
}

// The largest channel difference, or 256 when the sizes or the alpha differ.
int Difference(const Picture& a, const Picture& b)
{
    if (a.Dimensions() != b.Dimensions()) return 256;
    int worst = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            if (a.Alpha({x, y}) != b.Alpha({x, y})) return 256;
            const Color p = a.Pixel({x, y}), q = b.Pixel({x, y});
            worst = std::max({worst, std::abs(p.R() - q.R()), std::abs(p.G() - q.G()), std::abs(p.B() - q.B())});
        }
    return worst;
}

} // namespace

IX_CASE(JpegOrientationsLoadUpright)
{
    const Picture upright = Load("orientation/upright.png");
    for (int orientation = 1; orientation <= 8; ++orientation)
        IX_CHECK(Difference(Load("orientation/orientation" + std::to_string(orientation) + ".jpg"), upright) <= 8);
}

IX_CASE(WebpReadAndWrittenByLinkedLibwebp)
{
    IX_CHECK(Difference(Load("modern/lossless.webp"), Load("modern/source.png")) == 0);
    IX_CHECK(Difference(Load("modern/animated.webp"), Load("modern/quarters.png")) == 0);
    IX_CHECK(Difference(Load("modern/orientation6.webp"), Load("modern/quarters.png")) == 0);
    const Picture alpha = Load("modern/alpha.webp");
    IX_CHECK(alpha.HasAlpha() && alpha.Dimensions() == (Size{40, 28}));

    const Picture original = Load("modern/source-rgba.png");
    const auto bytes = EncodePicture("a.webp", original);
    IX_CHECK(bytes.has_value());
    if (!bytes) return;
    IX_CHECK(CodecForContent(*bytes) && CodecForContent(*bytes)->Kind() == Format::Webp);
    const auto back = DecodePicture(*bytes);
    IX_CHECK(back.has_value() && Difference(*back, original) == 0);
}

// A Display P3 JPEG shows the colours Pillow's ImageCms gives (converted before the run:
// tests/data/icc/generate.py); a damaged profile leaves the stored colours.
IX_CASE(EmbeddedProfileConvertedToSrgb)
{
    IX_CHECK(Difference(Load("icc/display-p3.jpg"), Load("icc/display-p3-jpg-pillow-srgb.png")) <= 2);
    IX_CHECK(Difference(Load("icc/display-p3.jpg"), Load("icc/display-p3.png")) >= 10);
    IX_CHECK(Difference(Load("icc/broken-profile.jpg"), Load("icc/no-profile.jpg")) == 0);
    // A JP2 colour box's profile (method 2); the stored colours are up to 60 levels off.
    IX_CHECK(Difference(Load("icc/display-p3.jp2"), Load("icc/display-p3-png-pillow-srgb.png")) <= 2);
}

// TIFF files carry the same orientation tag as JPEG: a file stored sideways loads upright
// on Windows as on Linux. The files are the source pattern with the tag set (by Pillow
// and ImageMagick); a quarter turn shows the stored column x as the row x.
IX_CASE(TiffOrientationsLoadUpright)
{
    Picture source = Load("interop/source-rgba.png");
    source.RemoveAlpha();
    const int w = source.Width(), h = source.Height();
    struct File {
        const char* name;
        bool clockwise; // orientation 6; otherwise 8
        bool grey;
    };
    for (const File& f :
         {File{"interop/orientation6.tif", true, false}, File{"interop/orientation6-grey.tif", true, true},
          File{"interop/orientation8-tiled.tif", false, false}}) {
        const Picture shown = Load(f.name);
        if (shown.Width() != h || shown.Height() != w) {
            ixwin::ReportFailure(__FILE__, __LINE__,
                                 std::string(f.name) + " loads " + std::to_string(shown.Width()) + " x " +
                                     std::to_string(shown.Height()) + ", not upright");
            continue;
        }
        int worst = 0;
        for (int y = 0; y < shown.Height(); ++y)
            for (int x = 0; x < shown.Width(); ++x) {
                const Point stored = f.clockwise ? Point{y, h - 1 - x} : Point{w - 1 - y, x};
                const Color p = shown.Pixel({x, y}), q = source.Pixel(stored);
                if (f.grey) {
                    // Grey from the colours: only the order of light and dark is compared.
                    worst = std::max(worst, std::abs(p.R() - (q.R() * 2 + q.G() * 7 + q.B()) / 10) > 40 ? 255 : 0);
                    continue;
                }
                worst = std::max({worst, std::abs(p.R() - q.R()), std::abs(p.G() - q.G()), std::abs(p.B() - q.B())});
            }
        if (worst > 1) ixwin::ReportFailure(__FILE__, __LINE__, std::string(f.name) + " differs from the source");
    }
}

// TIFF files with premultiplied ("associated") or straight alpha, 8 and 16 bits a
// sample, decode through WIC to the colours and alpha of the picture they were written
// from, as the Linux reader decodes them: premultiplied colours are divided out, losing
// at most the precision the multiplication took (the tolerance, scaled by 255 / alpha).
IX_CASE(TiffAlphaOfEveryKindDecodesAsOnLinux)
{
    const Picture source = Load("interop/source-rgba.png");
    struct File {
        const char* name;
        int tolerance;
    };
    for (const File& f : {File{"interop/associated-alpha.tif", 1}, File{"interop/associated-alpha-lzw.tif", 1},
                          File{"interop/associated-alpha-16.tif", 2}, File{"interop/unassociated-alpha-16.tif", 1}}) {
        Picture got;
        try {
            got = Load(f.name);
        } catch (const std::exception& e) {
            ixwin::ReportFailure(__FILE__, __LINE__, std::string(f.name) + ": " + e.what());
            continue;
        }
        if (got.Dimensions() != source.Dimensions()) {
            ixwin::ReportFailure(__FILE__, __LINE__, std::string(f.name) + ": another size");
            continue;
        }
        int alphaOff = 0, colourOff = 0;
        for (int y = 0; y < got.Height(); ++y)
            for (int x = 0; x < got.Width(); ++x) {
                const int a = source.Alpha({x, y});
                alphaOff = std::max(alphaOff, std::abs(got.Alpha({x, y}) - a));
                if (a == 0) continue;
                const Color p = got.Pixel({x, y}), q = source.Pixel({x, y});
                const int worst = std::max({std::abs(p.R() - q.R()), std::abs(p.G() - q.G()), std::abs(p.B() - q.B())});
                if (worst > (f.tolerance * 255 + a - 1) / a) ++colourOff;
            }
        if (alphaOff > 0 || colourOff > 0)
            ixwin::ReportFailure(__FILE__, __LINE__,
                                 std::string(f.name) + ": alpha off by " + std::to_string(alphaOff) + ", " +
                                     std::to_string(colourOff) + " colours off");
    }
    // Cut short or overwritten, the 16-bit premultiplied file is refused or still sane.
    const auto damaged =
        ixtest::DecodeDamagedCopies(ReadWholeFile(std::string(IX_TEST_DATA) + "/interop/associated-alpha-16.tif"), 37);
    IX_CHECK(damaged.Harmless());
    IX_CHECK(damaged.refused > 0);
}
