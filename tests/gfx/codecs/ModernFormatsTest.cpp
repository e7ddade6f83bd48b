// WebP, AVIF, HEIC and JPEG XL beyond what the interop table compares with Pillow and
// libvips: an animation's frames, EXIF orientation in WebP, the decode limits checked
// before allocation, lossless files against their sources, and WebP written losslessly.
// Fixtures: tests/data/modern (generate.sh there).
#include "CodecTestSupport.h"
#include "PillowOracle.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/DecodeSupport.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/PictureFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace ix::gfx::codecs {
namespace {

using namespace testing;

std::string Modern(const char* file) { return std::string(IX_TEST_DATA) + "/modern/" + file; }

Picture Reference(const char* file)
{
    auto picture = DecodeWithPillow(Modern(file));
    EXPECT_TRUE(picture.has_value()) << file;
    return picture ? *std::move(picture) : Picture{};
}

// Every fixture of the formats this build reads, with the format its content names.
struct Fixture {
    const char* file;
    Format format;
};
const Fixture kFixtures[] = {
#ifdef IX_HAVE_WEBP
    {"lossy.webp", Format::Webp},     {"animated.webp", Format::Webp},
#endif
#ifdef IX_HAVE_HEIF
    {"lossy.avif", Format::Avif},     {"alpha.heic", Format::Heic},
#endif
#ifdef IX_HAVE_JPEGXL
    {"lossless.jxl", Format::JpegXl}, {"alpha.jxl", Format::JpegXl},
#endif
};

// A side or a pixel count beyond the caller's limits is refused from the header, before
// the decoder allocates the picture.
TEST(ModernFormats, SizesBeyondTheLimitsAreRefusedBeforeDecoding)
{
    if (std::size(kFixtures) == 0) GTEST_SKIP() << "built without WebP, libheif and libjxl";
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.file);
        const Bytes file = ReadWholeFile(Modern(f.file));
        ASSERT_EQ(CodecForContent(file)->Kind(), f.format);
        DecodeOptions narrow;
        narrow.limits.maxSide = 39; // the fixtures are 40 × 28
        EXPECT_THROW(DecodePictures(file, narrow), GfxError);
        DecodeOptions few;
        few.limits.maxPixels = 40 * 28 - 1;
        EXPECT_THROW(DecodePictures(file, few), GfxError);
        DecodeOptions exact;
        exact.limits.maxSide = 40;
        exact.limits.maxPixels = 40 * 28;
        const auto pictures = DecodePictures(file, exact);
        ASSERT_TRUE(pictures.has_value());
        EXPECT_EQ(pictures->front().Dimensions(), (Size{40, 28}));
    }
}

#ifdef IX_HAVE_WEBP
TEST(Webp, AnimationGivesItsFirstFrameOrEveryFrameComposed)
{
    const Bytes file = ReadWholeFile(Modern("animated.webp"));
    const auto first = DecodePicture(file);
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(SamePixels(*first, Reference("quarters.png")));
    DecodeOptions all;
    all.allFrames = true;
    const auto frames = DecodePictures(file, all);
    ASSERT_TRUE(frames.has_value());
    ASSERT_EQ(frames->size(), 2u);
    EXPECT_TRUE(SamePixels((*frames)[1], Reference("frame2.png")));
    all.limits.maxFrames = 1;
    EXPECT_EQ(DecodePictures(file, all)->size(), 1u);
}

TEST(Webp, ExifOrientationTurnsThePictureUpright)
{
    const auto ours = LoadPictureFile(Modern("orientation6.webp"));
    ASSERT_TRUE(ours.has_value());
    EXPECT_TRUE(SamePixels(*ours, Reference("quarters.png")));
    const auto pillow = DecodeWithPillow(Modern("orientation6.webp"), {.upright = true});
    ASSERT_TRUE(pillow.has_value());
    EXPECT_TRUE(SamePixels(*ours, *pillow));
}

TEST(Webp, LosslessFileGivesItsSourceExactly)
{
    const auto ours = LoadPictureFile(Modern("lossless.webp"));
    ASSERT_TRUE(ours.has_value());
    EXPECT_FALSE(ours->HasAlpha());
    EXPECT_TRUE(SamePixels(*ours, Reference("source.png")));
}

// A save to a ".webp" name writes lossless WebP: colours, alpha and the colours under
// fully transparent pixels come back exactly, and Pillow reads the same picture.
TEST(Webp, SaveWritesLosslessWebp)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const Picture pictures[] = {ColourPicture(), AlphaPicture(), AlphaPicture(true), BlackWhitePicture()};
    int n = 0;
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(n);
        const std::string name =
            (folder / ("ixwebp_" + std::to_string(::getpid()) + "_" + std::to_string(n++) + ".WebP")).string();
        ASSERT_TRUE(SaveByFileName(name, picture));
        const Bytes written = ReadWholeFile(name);
        ASSERT_EQ(CodecForContent(written)->Kind(), Format::Webp);
        const auto back = DecodePicture(written);
        ASSERT_TRUE(back.has_value());
        const Picture expected = AsBgr24(picture);
        EXPECT_TRUE(SamePixels(*back, expected));
        EXPECT_EQ(back->HasAlpha(), picture.HasAlpha());
        const auto pillow = DecodeWithPillow(name);
        ASSERT_TRUE(pillow.has_value());
        for (int y = 0; y < expected.Height(); ++y)
            for (int x = 0; x < expected.Width(); ++x) {
                ASSERT_EQ(pillow->Alpha({x, y}), expected.Alpha({x, y})) << x << "," << y;
                ASSERT_EQ(pillow->Pixel({x, y}), expected.Pixel({x, y})) << x << "," << y;
            }
        std::filesystem::remove(name);
    }
}
#endif

#ifdef IX_HAVE_JPEGXL
TEST(JpegXl, LosslessFileGivesItsSourceExactly)
{
    const auto ours = LoadPictureFile(Modern("lossless.jxl"));
    ASSERT_TRUE(ours.has_value());
    EXPECT_TRUE(SamePixels(*ours, Reference("source.png")));
    const auto alpha = LoadPictureFile(Modern("alpha.jxl"));
    ASSERT_TRUE(alpha.has_value());
    EXPECT_TRUE(SamePixels(*alpha, Reference("source-rgba.png")));
}
#endif

} // namespace
} // namespace ix::gfx::codecs
