// Files made by other programs (tests/data/interop: Pillow and ImageMagick, see the
// generator scripts there) decode as Pillow, an independent decoder, decodes them.
#include "CodecTestSupport.h"
#include "PillowOracle.h"

#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/PictureFile.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ix::gfx::codecs {
namespace {

using namespace testing;

struct InteropCase {
    const char* file;
    Format format;
    // Per colour channel for opaque pixels; scaled by 255 / alpha for the others, as
    // files with premultiplied colours lose that much precision.
    int tolerance;
};

void PrintTo(const InteropCase& c, std::ostream* os) { *os << c.file; }

const InteropCase kCases[] = {
    {"orientation6.tif", Format::Tiff, 0},
    {"orientation6-grey.tif", Format::Tiff, 0},
    {"orientation8-tiled.tif", Format::Tiff, 0},
    {"associated-alpha.tif", Format::Tiff, 1},
    {"associated-alpha-lzw.tif", Format::Tiff, 1},
    // 16-bit premultiplied samples are reduced to 8 bits before they are divided.
    {"associated-alpha-16.tif", Format::Tiff, 2},
    {"unassociated-alpha-16.tif", Format::Tiff, 1},
    {"palette16.pcx", Format::Pcx, 0},
    {"os2v1-4bit.bmp", Format::Bmp, 0},
    {"grey-alpha.tga", Format::Tga, 0},
    {"grey-alpha-rle.tga", Format::Tga, 0},
    {"rgba-rle.tga", Format::Tga, 0},
#ifdef IX_HAVE_OPENJPEG
    {"rgb.jp2", Format::Jp2, 0},
    {"grey.jp2", Format::Jp2, 0},
    {"rgba.j2k", Format::J2k, 0},
#endif
};

class Interop : public ::testing::TestWithParam<InteropCase> {};

TEST_P(Interop, DecodesAsPillowDoes)
{
    const InteropCase& c = GetParam();
    const std::string path = std::string(IX_TEST_DATA) + "/interop/" + c.file;
    const auto pillow = DecodeWithPillow(path);
    ASSERT_TRUE(pillow.has_value()) << "Pillow could not read " << c.file;
    const auto pictures = LoadPictureFiles(path);
    ASSERT_TRUE(pictures.has_value()) << "no codec recognised " << c.file;
    const Picture& ours = pictures->front();
    ASSERT_EQ(ours.GetSize(), pillow->GetSize());
    for (int y = 0; y < ours.Height(); ++y)
        for (int x = 0; x < ours.Width(); ++x) {
            const int a = pillow->GetAlpha({x, y});
            ASSERT_EQ(ours.GetAlpha({x, y}), a) << x << "," << y;
            if (a == 0) continue;
            const Color p = ours.GetPixel({x, y}), q = pillow->GetPixel({x, y});
            const int worst = std::max({std::abs(p.R() - q.R()), std::abs(p.G() - q.G()), std::abs(p.B() - q.B())});
            ASSERT_LE(worst, (c.tolerance * 255 + a - 1) / a) << x << "," << y << " alpha " << a;
        }
    EXPECT_EQ(CodecForContent(ReadWholeFile(path))->Kind(), c.format);
}

INSTANTIATE_TEST_SUITE_P(Files, Interop, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.file;
    for (char& ch : name)
        if (ch == '.' || ch == '-') ch = '_';
    return name;
});

// Pillow cannot read a colour map of 32-bit entries; the fixture's pixels are known from
// the way generate.py lays them out: entry (x + y) % 16 at x, y, entry i being blue
// i * 30 % 256, green 200 - i * 10, red i * 7, alpha i * 17.
TEST(InteropTga, ColourMapEntriesOfThirtyTwoBitsKeepTheirAlpha)
{
    const auto picture = LoadPictureFile(std::string(IX_TEST_DATA) + "/interop/map32.tga");
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->GetSize(), (Size{13, 9}));
    ASSERT_TRUE(picture->HasAlpha());
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x) {
            const int i = (x + y) % 16;
            ASSERT_EQ(picture->GetAlpha({x, y}), i * 17) << x << "," << y;
            ASSERT_EQ(picture->GetPixel({x, y}), Color::FromRgb(i * 7, 200 - i * 10, i * 30 % 256)) << x << "," << y;
        }
}

} // namespace
} // namespace ix::gfx::codecs
