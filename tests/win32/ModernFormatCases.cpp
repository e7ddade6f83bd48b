// Phone pictures and WebP on Windows: JPEG files of every EXIF orientation load upright
// through WIC, and WebP (libwebp, linked in) is read and written losslessly. The
// fixtures are those of the Linux tests (tests/data/orientation and modern).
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
