// EXIF orientation: the tag is read from untrusted bytes (ExifOrientation,
// JpegOrientation) and the stored picture turned upright (Upright) by every reader whose
// format carries it. The JPEG files of tests/data/orientation (generate.py) store one
// picture turned back for each of the eight tags, written by exiftool.
#include "CodecTestSupport.h"
#include "PillowOracle.h"
#include "support/DamagedFiles.h"

#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/ExifOrientation.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/Orientation.h"
#include "gfx/codecs/PictureFile.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace ix::gfx::codecs {
namespace {

using namespace testing;

std::string OrientationFile(int orientation)
{
    return std::string(IX_TEST_DATA) + "/orientation/orientation" + std::to_string(orientation) + ".jpg";
}

// A little-endian TIFF block whose first directory has the given entries (tag, type,
// count, value) and declares `declaredCount` of them.
Bytes TiffBlock(std::initializer_list<std::array<std::uint32_t, 4>> entries, int declaredCount = -1,
                std::uint32_t directoryOffset = 8)
{
    Bytes b{'I', 'I', 42, 0};
    const auto u16 = [&](std::uint32_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    u32(directoryOffset);
    u16(declaredCount < 0 ? static_cast<std::uint32_t>(entries.size()) : static_cast<std::uint32_t>(declaredCount));
    for (const auto& e : entries) {
        u16(e[0]);
        u16(e[1]);
        u32(e[2]);
        u16(e[3]);
        u16(0);
    }
    u32(0);
    return b;
}

Bytes WithExifPrefix(Bytes block)
{
    block.insert(block.begin(), {'E', 'x', 'i', 'f', 0, 0});
    return block;
}

TEST(ExifOrientation, ReadsTheTagOnlyFromAWellFormedBlock)
{
    const Bytes bigEndian{'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 1, 18, 0, 3, 0, 0, 0, 1, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0};
    Bytes truncated = TiffBlock({{274, 3, 1, 6}});
    truncated.resize(20);
    const struct {
        const char* what;
        Bytes block;
        int expected;
    } cases[] = {
        {"little-endian", TiffBlock({{256, 3, 1, 640}, {274, 3, 1, 6}}), 6},
        {"big-endian", bigEndian, 6},
        {"after the APP1 prefix", WithExifPrefix(TiffBlock({{274, 3, 1, 8}})), 8},
        {"no tag", TiffBlock({{256, 3, 1, 640}}), 1},
        {"value 0", TiffBlock({{274, 3, 1, 0}}), 1},
        {"value 9", TiffBlock({{274, 3, 1, 9}}), 1},
        {"a LONG instead of a SHORT", TiffBlock({{274, 4, 1, 6}}), 1},
        {"two values", TiffBlock({{274, 3, 2, 6}}), 1},
        {"directory count past the end", TiffBlock({{274, 3, 1, 6}}, 0xFFFF), 1},
        {"directory offset past the end", TiffBlock({{274, 3, 1, 6}}, -1, 0xFFFFFFF0u), 1},
        {"directory offset inside the header", TiffBlock({{274, 3, 1, 6}}, -1, 2), 1},
        {"entry cut short", truncated, 1},
        {"unknown byte order", Bytes{'I', 'M', 42, 0, 8, 0, 0, 0, 0, 0}, 1},
        {"header only", Bytes{'I', 'I', 42, 0}, 1},
        {"empty", Bytes{}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(ExifOrientation(c.block), c.expected) << c.what;
}

TEST(ExifOrientation, JpegSegmentsAreWalkedWithinTheFile)
{
    for (int orientation = 1; orientation <= 8; ++orientation)
        EXPECT_EQ(JpegOrientation(ReadWholeFile(OrientationFile(orientation))), orientation) << orientation;

    // A JPEG made of an APP1 segment whose length runs past the file's end; one whose
    // EXIF follows the first scan (where no reader looks); and one that is no JPEG.
    const Bytes exif = WithExifPrefix(TiffBlock({{274, 3, 1, 6}}));
    const auto segment = [&](std::size_t declared) {
        Bytes file{
            0xFF, 0xD8, 0xFF, 0xE1, static_cast<std::uint8_t>(declared >> 8), static_cast<std::uint8_t>(declared)};
        file.insert(file.end(), exif.begin(), exif.end());
        return file;
    };
    EXPECT_EQ(JpegOrientation(segment(exif.size() + 2)), 6);
    EXPECT_EQ(JpegOrientation(segment(exif.size() + 3)), 1);
    Bytes afterScan{0xFF, 0xD8, 0xFF, 0xDA, 0, 2};
    const Bytes app1 = segment(exif.size() + 2);
    afterScan.insert(afterScan.end(), app1.begin() + 2, app1.end());
    EXPECT_EQ(JpegOrientation(afterScan), 1);
    EXPECT_EQ(JpegOrientation(exif), 1);
}

// Each of the eight files shows the one upright picture, as Pillow's exif_transpose
// shows it.
TEST(Orientation, EveryJpegOrientationLoadsUpright)
{
    const auto upright = DecodeWithPillow(std::string(IX_TEST_DATA) + "/orientation/upright.png");
    ASSERT_TRUE(upright.has_value());
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const auto pillow = DecodeWithPillow(OrientationFile(orientation), {.upright = true});
        ASSERT_TRUE(pillow.has_value());
        const auto ours = LoadPictureFile(OrientationFile(orientation));
        ASSERT_TRUE(ours.has_value());
        ASSERT_EQ(ours->Dimensions(), (Size{48, 32}));
        EXPECT_LE(MaxChannelDifference(*ours, *pillow), 2);
        EXPECT_LE(MaxChannelDifference(*ours, *upright), 8);
    }
}

// A damaged EXIF block is ignored: the picture loads as stored.
TEST(Orientation, DamagedExifLoadsThePictureAsStored)
{
    Bytes file = ReadWholeFile(OrientationFile(6));
    const auto stored = DecodeWithPillow(OrientationFile(6));
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->Dimensions(), (Size{32, 48}));
    // The first directory's entry count, just after "Exif\0\0" and the 8-byte header.
    const Bytes prefix{'E', 'x', 'i', 'f', 0, 0};
    const auto at = std::search(file.begin(), file.end(), prefix.begin(), prefix.end());
    ASSERT_NE(at, file.end());
    const std::size_t count = static_cast<std::size_t>(at - file.begin()) + 6 + 8;
    file[count] = 0x7F;
    file[count + 1] = 0xFF;
    const auto ours = DecodePicture(file);
    ASSERT_TRUE(ours.has_value());
    ASSERT_EQ(ours->Dimensions(), stored->Dimensions());
    EXPECT_LE(MaxChannelDifference(*ours, *stored), 2);
}

TEST(Orientation, DamagedCopiesAreRefusedOrDecodeHarmlessly)
{
    for (int orientation : {5, 6})
        EXPECT_EQ(ixtest::DecodeDamagedCopies(ReadWholeFile(OrientationFile(orientation)), 7).decodedToNothing,
                  std::vector<std::size_t>{});
}

// The turn keeps the 1-bit format and the alpha plane and swaps the resolution with the
// sides.
TEST(Orientation, UprightKeepsFormatAlphaAndResolution)
{
    Picture colour = AlphaPicture();
    colour.SetDpi(300, 72);
    const Picture turned = Upright(colour, 6);
    ASSERT_EQ(turned.Dimensions(), (Size{colour.Height(), colour.Width()}));
    EXPECT_EQ(turned.DpiX(), 72);
    EXPECT_EQ(turned.DpiY(), 300);
    ASSERT_TRUE(turned.HasAlpha());
    // Turned clockwise: the stored top-left pixel is at the top right.
    EXPECT_EQ(turned.Pixel({turned.Width() - 1, 0}), colour.Pixel({0, 0}));
    EXPECT_EQ(turned.Alpha({turned.Width() - 1, 0}), colour.Alpha({0, 0}));
    EXPECT_EQ(turned.Pixel({0, turned.Height() - 1}), colour.Pixel({colour.Width() - 1, colour.Height() - 1}));

    const Picture bits = BlackWhitePicture();
    const Picture mirrored = Upright(bits, 2);
    ASSERT_EQ(mirrored.Format(), PixelFormat::BlackWhite1);
    for (int y = 0; y < bits.Height(); ++y)
        for (int x = 0; x < bits.Width(); ++x)
            ASSERT_EQ(mirrored.Pixel({bits.Width() - 1 - x, y}), bits.Pixel({x, y})) << x << "," << y;
    EXPECT_EQ(Upright(colour, 1), colour);
    EXPECT_EQ(Upright(colour, 9), colour);
}

} // namespace
} // namespace ix::gfx::codecs
