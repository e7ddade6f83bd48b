// Files made by other programs (tests/data/interop: Pillow and ImageMagick, see the
// generator scripts there) decode as Pillow, an independent decoder, decodes them.
#include "CodecTestSupport.h"
#include "PillowOracle.h"
#include "support/DamagedFiles.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/AviCodec.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/PictureFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace ix::gfx::codecs {
namespace {

using namespace testing;

struct InteropCase {
    const char* file;
    Format format;
    // Per colour channel for opaque pixels; scaled by 255 / alpha for the others, as
    // files with premultiplied colours lose that much precision.
    int tolerance;
    // The picture Pillow decodes as the reference, when it cannot read `file` itself:
    // for videos, the picture their first frame was made from.
    const char* reference = nullptr;
    // The folder of tests/data holding both.
    const char* folder = "interop";
};

std::string InteropPath(const InteropCase& c, const char* file)
{
    return std::string(IX_TEST_DATA) + "/" + c.folder + "/" + file;
}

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
    // L*a*b* (D50) written by Pillow: LittleCMS's conversion to sRGB is the reference.
    {"cielab.tif", Format::Tiff, 1, "cielab-lcms.png"},
    {"palette16.pcx", Format::Pcx, 0},
    // Pillow reads neither: ImageMagick's decoding (generate.sh) is the reference.
    {"planes3.pcx", Format::Pcx, 0, "planes3-magick.png"},
    {"cga2bit.pcx", Format::Pcx, 0, "cga2bit-magick.png"},
    {"os2v1-4bit.bmp", Format::Bmp, 0},
    {"os2v1-short-palette.bmp", Format::Bmp, 0, "os2v1-short-palette-magick.png"},
    // Cursors whose directory gives a wrong entry size; Pillow ignores it too.
    {"cursor-size-past-end.cur", Format::Cur, 0},
    {"cursor-size-short.cur", Format::Cur, 0},
    {"headerless-24.dib", Format::Bmp, 0},
    {"headerless-8.dib", Format::Bmp, 0},
    {"grey-alpha.tga", Format::Tga, 0},
    {"grey-alpha-rle.tga", Format::Tga, 0},
    {"rgba-rle.tga", Format::Tga, 0},
#ifdef IX_HAVE_FFMPEG
    {"raw.avi", Format::Video, 0, "video-frame.png"},
    // Lossy, with the colours subsampled: smooth colours come back close.
    {"mjpeg.avi", Format::Video, 16, "video-frame.png"},
    {"video.mpg", Format::Video, 16, "video-frame.png"},
    {"video.wmv", Format::Video, 16, "video-frame.png"},
#else
    {"raw.avi", Format::Avi, 0, "video-frame.png"},
#endif
#ifdef IX_HAVE_OPENJPEG
    {"rgb.jp2", Format::Jp2, 0},
    {"grey.jp2", Format::Jp2, 0},
    {"rgba.j2k", Format::J2k, 0},
    // Components subsampled alike are no YCC: OpenJPEG's upsampled decoding.
    {"rgb-subsampled.j2k", Format::J2k, 1, "rgb-subsampled-opj.png"},
#endif
// tests/data/modern (generate.sh there): Pillow reads WebP; for AVIF, HEIC and JPEG XL
// libvips' decoding is the reference.
#ifdef IX_HAVE_WEBP
    {"lossy.webp", Format::Webp, 0, nullptr, "modern"},
    {"lossless.webp", Format::Webp, 0, nullptr, "modern"},
    {"alpha.webp", Format::Webp, 0, nullptr, "modern"},
    {"animated.webp", Format::Webp, 0, nullptr, "modern"},
#endif
#ifdef IX_HAVE_HEIF
    {"lossy.avif", Format::Avif, 1, "lossy-avif-vips.png", "modern"},
    {"alpha.avif", Format::Avif, 1, "alpha-avif-vips.png", "modern"},
    {"deep12.avif", Format::Avif, 1, "deep12-avif-vips.png", "modern"},
    {"lossy.heic", Format::Heic, 1, "lossy-heic-vips.png", "modern"},
    {"alpha.heic", Format::Heic, 1, "alpha-heic-vips.png", "modern"},
    {"deep.heic", Format::Heic, 1, "deep-heic-vips.png", "modern"},
#endif
#ifdef IX_HAVE_JPEGXL
    {"lossless.jxl", Format::JpegXl, 1, "lossless-jxl-vips.png", "modern"},
    {"lossy.jxl", Format::JpegXl, 1, "lossy-jxl-vips.png", "modern"},
    {"alpha.jxl", Format::JpegXl, 1, "alpha-jxl-vips.png", "modern"},
#endif
};

class Interop : public ::testing::TestWithParam<InteropCase> {};

TEST_P(Interop, DecodesAsPillowDoes)
{
    const InteropCase& c = GetParam();
    const std::string path = InteropPath(c, c.file);
    const auto pillow = DecodeWithPillow(InteropPath(c, c.reference ? c.reference : c.file));
    ASSERT_TRUE(pillow.has_value()) << "Pillow could not read " << c.file;
    const auto pictures = LoadPictureFiles(path);
    ASSERT_TRUE(pictures.has_value()) << "no codec recognised " << c.file;
    const Picture& ours = pictures->front();
    ASSERT_EQ(ours.Dimensions(), pillow->Dimensions());
    for (int y = 0; y < ours.Height(); ++y)
        for (int x = 0; x < ours.Width(); ++x) {
            const int a = pillow->Alpha({x, y});
            ASSERT_EQ(ours.Alpha({x, y}), a) << x << "," << y;
            if (a == 0) continue;
            const Color p = ours.Pixel({x, y}), q = pillow->Pixel({x, y});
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

// Every fixture cut short, or with a stretch of its bytes overwritten, is refused with
// GfxError or decodes to some picture: nothing else escapes (the sanitizer runs check
// memory safety on the way).
TEST_P(Interop, DamagedCopiesAreRefusedOrDecodeHarmlessly)
{
    const Bytes whole = ReadWholeFile(InteropPath(GetParam(), GetParam().file));
    EXPECT_EQ(ixtest::DecodeDamagedCopies(whole, 23).decodedToNothing, std::vector<std::size_t>{});
}

// Our own AVI reader, also where a platform video decoder comes first, on a video that
// FFmpeg wrote with uncompressed frames; a compressed one is refused.
TEST(InteropAvi, OurReaderGivesTheFirstUncompressedFrame)
{
    const AviCodec avi;
    const std::string folder = std::string(IX_TEST_DATA) + "/interop/";
    const auto reference = DecodeWithPillow(folder + "video-frame.png");
    ASSERT_TRUE(reference.has_value());
    const Bytes file = ReadWholeFile(folder + "raw.avi");
    ASSERT_TRUE(avi.Matches(file));
    const std::vector<Picture> frames = avi.Decode(file, DecodeOptions{});
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0].Dimensions(), reference->Dimensions());
    EXPECT_EQ(MaxChannelDifference(frames[0], *reference), 0);
    EXPECT_FALSE(frames[0].HasAlpha());
    EXPECT_THROW(avi.Decode(ReadWholeFile(folder + "mjpeg.avi"), DecodeOptions{}), GfxError);
}

// A preview that plays videos asks for every frame: each comes in file order, up to the
// frame limit. The second frame of FFmpeg's file is overwritten with black here so that
// the two differ.
TEST(InteropAvi, OurReaderGivesEveryFrameWhenAskedForAll)
{
    const AviCodec avi;
    const std::string folder = std::string(IX_TEST_DATA) + "/interop/";
    Bytes file = ReadWholeFile(folder + "raw.avi");
    // The frames are the "00dc" chunks of 32 x 24 x 3 bytes.
    const std::uint32_t frameBytes = 32 * 24 * 3;
    std::vector<std::size_t> frameData;
    for (std::size_t at = 0; at + 8 + frameBytes <= file.size(); ++at)
        if (std::memcmp(file.data() + at, "00dc", 4) == 0 &&
            (file[at + 4] | file[at + 5] << 8 | file[at + 6] << 16 | static_cast<std::uint32_t>(file[at + 7]) << 24) ==
                frameBytes)
            frameData.push_back(at + 8);
    ASSERT_EQ(frameData.size(), 2u);
    std::fill_n(file.begin() + static_cast<std::ptrdiff_t>(frameData[1]), frameBytes, 0);
    DecodeOptions all;
    all.allFrames = true;
    const std::vector<Picture> frames = avi.Decode(file, all);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(MaxChannelDifference(frames[0], avi.Decode(file, DecodeOptions{})[0]), 0);
    EXPECT_EQ(frames[1].Pixel({16, 12}), colors::Black);
    EXPECT_NE(frames[0].Pixel({16, 12}), colors::Black);
    all.limits.maxFrames = 1;
    EXPECT_EQ(avi.Decode(file, all).size(), 1u);
}

// Neither Pillow nor ImageMagick reads these BMP variants; their pixels are known from
// the way generate.py lays them out: palette entry f(x, y) at x, y.
TEST(InteropBmp, TwoBitAndShortOs2HeaderFilesGiveTheirPaletteColours)
{
    const Color colours[] = {Color::FromRgb(10, 20, 30), Color::FromRgb(200, 0, 50), Color::FromRgb(0, 180, 90),
                             Color::FromRgb(250, 250, 240), Color::FromRgb(90, 60, 30)};
    const struct {
        const char* file;
        int (*entry)(int x, int y);
    } cases[] = {
        {"bits2.bmp", [](int x, int y) { return (x + 2 * y) % 4; }},
        {"os2v2-16byte.bmp", [](int x, int y) { return x * y % 5; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto picture = LoadPictureFile(std::string(IX_TEST_DATA) + "/interop/" + c.file);
        ASSERT_TRUE(picture.has_value());
        ASSERT_EQ(picture->Dimensions(), (Size{13, 9}));
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 13; ++x) ASSERT_EQ(picture->Pixel({x, y}), colours[c.entry(x, y)]) << x << "," << y;
    }
}

// OS/2's 24-bit run-length coding, which neither Pillow nor ImageMagick reads: each row
// a run, a literal run and a run, whose colours generate.py gives by this formula.
TEST(InteropBmp, Os2RunLengthCodedTwentyFourBitsGiveTheirColours)
{
    const auto colour = [](int x, int y) {
        if (x < 4) return Color::FromRgb(200, y * 20, 10);
        if (x < 9) return Color::FromRgb(x * 25, 100, y * 25);
        return Color::FromRgb(0, 255 - y * 10, 128);
    };
    const auto picture = LoadPictureFile(std::string(IX_TEST_DATA) + "/interop/os2-rle24.bmp");
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->Dimensions(), (Size{13, 9}));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x) ASSERT_EQ(picture->Pixel({x, y}), colour(x, y)) << x << "," << y;
}

// A 16-bit file with an alpha mask (ImageMagick's ARGB4444): each pixel's four 4-bit
// fields, read here straight from the file, scale to 8 bits as v * 17.
TEST(InteropBmp, SixteenBitAlphaMaskGivesAlpha)
{
    const std::string path = std::string(IX_TEST_DATA) + "/interop/argb4444.bmp";
    const Bytes file = ReadWholeFile(path);
    const auto picture = LoadPictureFile(path);
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->Dimensions(), (Size{13, 9}));
    ASSERT_TRUE(picture->HasAlpha());
    const std::size_t offset = file[10] | file[11] << 8, stride = 28;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x) {
            const std::size_t at = offset + static_cast<std::size_t>(8 - y) * stride + static_cast<std::size_t>(x) * 2;
            const unsigned v = file[at] | file[at + 1] << 8;
            ASSERT_EQ(picture->Alpha({x, y}), (v >> 12) * 17) << x << "," << y;
            if ((v >> 12) != 0) {
                ASSERT_EQ(picture->Pixel({x, y}), Color::FromRgb((v >> 8 & 15) * 17, (v >> 4 & 15) * 17, (v & 15) * 17))
                    << x << "," << y;
            }
        }
}

// Pillow cannot read a colour map of 32-bit entries; the fixture's pixels are known from
// the way generate.py lays them out: entry (x + y) % 16 at x, y, entry i being blue
// i * 30 % 256, green 200 - i * 10, red i * 7, alpha i * 17.
TEST(InteropTga, ColourMapEntriesOfThirtyTwoBitsKeepTheirAlpha)
{
    const auto picture = LoadPictureFile(std::string(IX_TEST_DATA) + "/interop/map32.tga");
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->Dimensions(), (Size{13, 9}));
    ASSERT_TRUE(picture->HasAlpha());
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x) {
            const int i = (x + y) % 16;
            ASSERT_EQ(picture->Alpha({x, y}), i * 17) << x << "," << y;
            ASSERT_EQ(picture->Pixel({x, y}), Color::FromRgb(i * 7, 200 - i * 10, i * 30 % 256)) << x << "," << y;
        }
}

} // namespace
} // namespace ix::gfx::codecs
