// Camera raw through LibRaw: a DNG written field by field (tests/data/raw/generate.py)
// decodes as dcraw, an independent raw decoder, decodes it; raw files are told from plain
// TIFF files; damaged copies and sizes beyond the limits are refused.
#include "CodecTestSupport.h"
#include "PillowOracle.h"
#include "support/DamagedFiles.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/PictureFile.h"

#include <gtest/gtest.h>

#ifdef IX_HAVE_LIBRAW

namespace ix::gfx::codecs {
namespace {

std::string RawFixture(const char* name) { return std::string(IX_TEST_DATA) + "/raw/" + name; }

TEST(CameraRaw, DngDecodesAsDcrawDoes)
{
    const auto ours = LoadPictureFile(RawFixture("tiny.dng"));
    ASSERT_TRUE(ours.has_value());
    const auto dcraw = testing::DecodeWithPillow(RawFixture("tiny-dcraw.png"));
    ASSERT_TRUE(dcraw.has_value());
    ASSERT_EQ(ours->Dimensions(), dcraw->Dimensions());
    EXPECT_FALSE(ours->HasAlpha());
    EXPECT_LE(testing::MaxChannelDifference(*ours, *dcraw), 2);
    // The four quadrants keep their colours: red, green, blue, grey.
    const Color red = ours->Pixel({16, 12}), green = ours->Pixel({48, 12}), blue = ours->Pixel({16, 36}),
                grey = ours->Pixel({48, 36});
    EXPECT_GT(red.R(), 200);
    EXPECT_LT(red.G(), 120);
    EXPECT_GT(green.G(), 200);
    EXPECT_LT(green.R(), 120);
    EXPECT_GT(blue.B(), 200);
    EXPECT_LT(blue.R(), 120);
    EXPECT_LE(std::abs(grey.R() - grey.B()), 3);
}

TEST(CameraRaw, RawFilesAreToldFromPlainTiff)
{
    EXPECT_EQ(CodecForContent(ReadWholeFile(RawFixture("tiny.dng")))->Kind(), Format::CameraRaw);
    const std::string plain = std::string(IX_TEST_DATA) + "/interop/orientation6.tif";
    EXPECT_EQ(CodecForContent(ReadWholeFile(plain))->Kind(), Format::Tiff);
    const auto written = EncodePicture("a.tif", testing::ColourPicture());
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(CodecForContent(*written)->Kind(), Format::Tiff);
    // Signatures of the raw formats that are not TIFF files.
    const std::string crw = std::string("II\x1a\0\0\0HEAPCCDR", 14);
    EXPECT_EQ(CodecForContent(Bytes(crw.begin(), crw.end()))->Kind(), Format::CameraRaw);
    // Not written.
    EXPECT_EQ(CodecForFileName("a.dng"), nullptr);
}

TEST(CameraRaw, SizesBeyondTheLimitsAndDamagedFilesAreRefused)
{
    const Bytes file = ReadWholeFile(RawFixture("tiny.dng"));
    DecodeOptions small;
    small.limits.maxSide = 40;
    EXPECT_THROW(DecodePicture(file, small), GfxError);
    // A truncated signature-only file.
    EXPECT_THROW(DecodePicture(Bytes(file.begin(), file.begin() + 300)), GfxError);
    EXPECT_EQ(ixtest::DecodeDamagedCopies(file, 41).decodedToNothing, std::vector<std::size_t>{});
}

} // namespace
} // namespace ix::gfx::codecs

#endif
