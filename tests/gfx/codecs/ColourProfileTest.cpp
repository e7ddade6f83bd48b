// Colour management at load: pictures whose files embed an ICC profile come out in sRGB
// as Pillow's ImageCms converts them (tests/data/icc, generate.py there: a Display P3
// profile made by LittleCMS, colord's Adobe RGB); a damaged profile, or none, leaves the
// stored colours alone.
#include "CodecTestSupport.h"
#include "PillowOracle.h"

#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/ColourProfile.h"
#include "gfx/codecs/ExifOrientation.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/PictureFile.h"

#include <gtest/gtest.h>

#include <string>

namespace ix::gfx::codecs {
namespace {

using namespace testing;

std::string Icc(const char* file) { return std::string(IX_TEST_DATA) + "/icc/" + file; }

struct ProfileCase {
    const char* file;
    // The file Pillow converts as the reference: the file itself where Pillow reads it,
    // else libvips' decoding of it, which keeps the profile.
    const char* reference;
};

const ProfileCase kConverted[] = {
    {"display-p3.jpg", "display-p3.jpg"},
    {"display-p3.png", "display-p3.png"},
    {"adobe-rgb.png", "adobe-rgb.png"},
    // Pillow reads no profile from a JP2 file: the PNG it was made from is the reference.
    {"display-p3.jp2", "display-p3.png"},
#ifdef IX_HAVE_WEBP
    {"display-p3.webp", "display-p3.webp"},
#endif
#ifdef IX_HAVE_HEIF
    {"display-p3.avif", "display-p3-avif-vips.png"},
#endif
#ifdef IX_HAVE_JPEGXL
    {"display-p3.jxl", "display-p3-jxl-vips.png"},
#endif
};

TEST(ColourProfile, EmbeddedProfilesAreConvertedToSrgbAsImageCmsDoes)
{
    if (!ConvertsColourProfiles()) GTEST_SKIP() << "built without LittleCMS";
    for (const ProfileCase& c : kConverted) {
        SCOPED_TRACE(c.file);
        const auto converted = DecodeWithPillow(Icc(c.reference), {.srgb = true});
        const auto stored = DecodeWithPillow(Icc(c.reference));
        ASSERT_TRUE(converted.has_value() && stored.has_value());
        const auto ours = LoadPictureFile(Icc(c.file));
        ASSERT_TRUE(ours.has_value());
        ASSERT_EQ(ours->Dimensions(), converted->Dimensions());
        EXPECT_LE(MaxChannelDifference(*ours, *converted), 2);
        // The conversion changed something that matters: the stored colours are far off.
        EXPECT_GE(MaxChannelDifference(*ours, *stored), 10);
    }
}

// A damaged profile is ignored and a file without one untouched: the stored colours. A
// profile LittleCMS opens but whose colorant matrix is degenerate is damaged too: applied,
// it takes every colour to a corner of the gamut.
TEST(ColourProfile, BrokenOrMissingProfileKeepsTheStoredColours)
{
    for (const char* file : {"broken-profile.jpg", "no-profile.jpg", "degenerate-matrix.png"}) {
        SCOPED_TRACE(file);
        const auto stored = DecodeWithPillow(Icc(file));
        ASSERT_TRUE(stored.has_value());
        const auto ours = LoadPictureFile(Icc(file));
        ASSERT_TRUE(ours.has_value());
        EXPECT_LE(MaxChannelDifference(*ours, *stored), 1);
    }
}

TEST(ColourProfile, OnlyAWorkingRgbProfileChangesAPicture)
{
    const Bytes profileFile = ReadWholeFile(Icc("display-p3.png"));
    Picture picture = ColourPicture();
    const Picture before = picture;
    const Bytes garbage(600, 0x41);
    EXPECT_FALSE(ConvertToSrgb(picture, {}));
    EXPECT_FALSE(ConvertToSrgb(picture, garbage));
    // A PNG file is no profile either.
    EXPECT_FALSE(ConvertToSrgb(picture, profileFile));
    Picture bits = BlackWhitePicture();
    EXPECT_FALSE(ConvertToSrgb(bits, garbage));
    EXPECT_EQ(picture, before);
}

// Our own reading of a JPEG's APP2 chunks (what the Windows reader uses) gives the profile
// libjpeg gives: the same conversion; chunks that do not add up give nothing.
TEST(ColourProfile, JpegChunksAreJoinedOnlyWhenComplete)
{
    if (!ConvertsColourProfiles()) GTEST_SKIP() << "built without LittleCMS";
    const Bytes file = ReadWholeFile(Icc("display-p3.jpg"));
    const Bytes profile = JpegIccProfile(file);
    ASSERT_GT(profile.size(), 128u);
    auto stored = DecodePicture(ReadWholeFile(Icc("no-profile.jpg")));
    ASSERT_TRUE(stored.has_value());
    ASSERT_TRUE(ConvertToSrgb(*stored, profile));
    EXPECT_EQ(*stored, *LoadPictureFile(Icc("display-p3.jpg")));

    const auto withChunk = [&](std::uint8_t number, std::uint8_t count) {
        Bytes damaged = file;
        const std::string prefix("ICC_PROFILE");
        const auto at = std::search(damaged.begin(), damaged.end(), prefix.begin(), prefix.end());
        at[12] = number;
        at[13] = count;
        return JpegIccProfile(damaged);
    };
    EXPECT_FALSE(withChunk(1, 1).empty());
    EXPECT_TRUE(withChunk(2, 1).empty()); // numbered beyond the count
    EXPECT_TRUE(withChunk(1, 2).empty()); // the second chunk is missing
    EXPECT_TRUE(withChunk(0, 1).empty());
}

} // namespace
} // namespace ix::gfx::codecs
