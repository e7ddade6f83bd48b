// Every writable format: save then load gives the picture back (exactly for lossless
// formats, within a tolerance for JPEG), recognised by content, alpha kept where the
// format stores it, black-and-white pictures kept 1-bit where the format is 1-bit.
#include "CodecTestSupport.h"

#include "gfx/codecs/Codecs.h"

#include <gtest/gtest.h>

namespace ix::gfx::codecs {
namespace {

using namespace testing;

// What a format keeps of alpha: None drops it, Full keeps every level, Binary keeps only fully
// opaque and fully transparent.
enum class Alpha { None, Full, Binary };

struct FormatCase {
    const char* fileName;
    Format format;
    Alpha alpha;     // what the format keeps of an alpha plane
    bool blackWhite; // a BlackWhite1 picture comes back as BlackWhite1
    int tolerance;   // 0: exact
    int maxColours;  // 0: any number
};

// Makes gtest print a case by its file name instead of dumping the struct's bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.fileName; }

// One row per writable extension. .ppm, .pxm and .pbm all name Pnm content but differ in whether a
// 1-bit picture stays 1-bit. Only JPEG has a nonzero tolerance. The .avi row expects a different
// content format depending on whether FFmpeg is built in.
const FormatCase kFormats[] = {
    {"a.bmp", Format::Bmp, Alpha::Full, true, 0, 0},
    {"a.png", Format::Png, Alpha::Full, true, 0, 0},
    {"a.tif", Format::Tiff, Alpha::Full, true, 0, 0},
    {"a.gif", Format::Gif, Alpha::Binary, false, 0, 200},
    {"a.pcx", Format::Pcx, Alpha::None, true, 0, 0},
    {"a.dcx", Format::Dcx, Alpha::None, true, 0, 0},
    {"a.tga", Format::Tga, Alpha::Full, false, 0, 0},
    {"a.ppm", Format::Pnm, Alpha::None, false, 0, 0},
    {"a.pxm", Format::Pnm, Alpha::None, true, 0, 0},
    {"a.pbm", Format::Pnm, Alpha::None, true, 0, 0},
    {"a.wbmp", Format::Wbmp, Alpha::None, true, 0, 0},
    {"a.ico", Format::Ico, Alpha::Full, false, 0, 0},
    {"a.jpg", Format::Jpeg, Alpha::None, false, 12, 0},
    // The composite of a transparent document is matted with white: PsdWriterTest.
    {"a.psd", Format::Psd, Alpha::None, false, 0, 0},
#ifdef IX_HAVE_FFMPEG
    {"a.avi", Format::Video, Alpha::Full, false, 0, 0},
#else
    {"a.avi", Format::Avi, Alpha::Full, false, 0, 0},
#endif
#ifdef IX_HAVE_OPENJPEG
    {"a.jp2", Format::Jp2, Alpha::Full, false, 0, 0},
    {"a.j2k", Format::J2k, Alpha::Full, false, 0, 0},
#endif
};

class RoundTrip : public ::testing::TestWithParam<FormatCase> {
protected:
    // Encodes by the case's file name, checks that content detection names the case's format, then
    // decodes. On failure it returns an empty Picture, so the caller's dimension check fails
    // instead of dereferencing nothing.
    Picture Trip(const Picture& picture)
    {
        const FormatCase& c = GetParam();
        const auto bytes = EncodePicture(c.fileName, picture);
        EXPECT_TRUE(bytes.has_value());
        if (!bytes) return {};
        const Codec* codec = CodecForContent(*bytes);
        EXPECT_NE(codec, nullptr);
        if (codec) {
            EXPECT_EQ(codec->Kind(), c.format);
        }
        auto decoded = DecodePicture(*bytes);
        EXPECT_TRUE(decoded.has_value());
        return decoded ? std::move(*decoded) : Picture();
    }
};

// Each property over the formats it applies to.
class ColourRoundTrip : public RoundTrip {};
class AlphaRoundTrip : public RoundTrip {};

TEST_P(ColourRoundTrip, ColourPictureComesBack)
{
    const FormatCase& c = GetParam();
    // The source picture suits the format. JPEG (tolerance 12) gets a smooth picture; GIF (limit
    // 200 colours) gets a few-colour one; the rest get the full colour picture.
    const Picture original = c.tolerance ? SmoothPicture() : c.maxColours ? FewColourPicture() : ColourPicture();
    const Picture back = Trip(original);
    ASSERT_EQ(back.Dimensions(), original.Dimensions());
    // Every format must decode an opaque colour picture as Bgr24.
    EXPECT_EQ(back.Format(), PixelFormat::Bgr24);
    EXPECT_LE(MaxChannelDifference(back, original), c.tolerance);
    EXPECT_FALSE(back.HasAlpha()) << "an opaque picture must not gain an alpha plane";
}

TEST_P(AlphaRoundTrip, AlphaIsKept)
{
    const FormatCase& c = GetParam();
    // Binary-alpha formats get a picture whose alpha is only 0 or 255. The colour limit is passed
    // on so GIF's palette is not exceeded.
    const Picture original = AlphaPicture(c.alpha == Alpha::Binary, c.maxColours);
    const Picture back = Trip(original);
    ASSERT_TRUE(back.HasAlpha());
    ASSERT_EQ(back.Dimensions(), original.Dimensions());
    for (int y = 0; y < original.Height(); ++y)
        for (int x = 0; x < original.Width(); ++x) {
            ASSERT_EQ(back.Alpha({x, y}), original.Alpha({x, y})) << x << "," << y;
            // Fully transparent pixels may lose their colour (GIF keeps one index for them).
            if (original.Alpha({x, y}) != 0) {
                ASSERT_EQ(back.Pixel({x, y}), original.Pixel({x, y})) << x << "," << y;
            }
        }
}

// Runs on every format. Only formats marked blackWhite must keep the 1-bit format; the rest are
// compared by value. JPEG's allowance is tripled, 12 × 3 = 36.
TEST_P(RoundTrip, BlackWhitePictureComesBack)
{
    const FormatCase& c = GetParam();
    const Picture original = BlackWhitePicture();
    const Picture back = Trip(original);
    ASSERT_EQ(back.Dimensions(), original.Dimensions());
    if (c.blackWhite) {
        EXPECT_EQ(back.Format(), PixelFormat::BlackWhite1);
    }
    EXPECT_LE(MaxChannelDifference(back, original), c.tolerance * 3);
}

// Picks the rows of kFormats that the predicate accepts, for one suite's instantiation.
std::vector<FormatCase> Formats(bool (*keep)(const FormatCase&))
{
    std::vector<FormatCase> out;
    for (const auto& c : kFormats)
        if (keep(c)) out.push_back(c);
    return out;
}

// Drops the two-character "a." prefix, so "a.bmp" names its case "bmp". Every row starts with
// "a.", and the extensions left are distinct and alphanumeric, as gtest requires.
std::string CaseName(const ::testing::TestParamInfo<FormatCase>& info) { return info.param.fileName + 2; }

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip, ::testing::ValuesIn(kFormats), CaseName);
INSTANTIATE_TEST_SUITE_P(Formats, ColourRoundTrip, ::testing::ValuesIn(Formats([](const FormatCase& c) {
                             const std::string n = c.fileName;
                             // These formats store only black and white, so a colour picture
                             // cannot come back from them.
                             return !n.ends_with(".pbm") && !n.ends_with(".wbmp"); // 1-bit formats
                         })),
                         CaseName);
// Only formats that keep some alpha are tested for it.
INSTANTIATE_TEST_SUITE_P(Formats, AlphaRoundTrip,
                         ::testing::ValuesIn(Formats([](const FormatCase& c) { return c.alpha != Alpha::None; })),
                         CaseName);

TEST(RoundTrip, JpegQualityChangesSizeAndError)
{
    const Picture original = ColourPicture(64, 64);
    EncodeOptions low, high;
    // Quality 10 must give a smaller file and a larger error than quality 98.
    low.jpegQuality = 10;
    high.jpegQuality = 98;
    const Bytes small = *EncodePicture("a.jpg", original, low);
    const Bytes large = *EncodePicture("a.jpg", original, high);
    EXPECT_LT(small.size(), large.size());
    EXPECT_LT(MaxChannelDifference(*DecodePicture(large), original),
              MaxChannelDifference(*DecodePicture(small), original));
}

TEST(RoundTrip, PgmStoresGreyLevels)
{
    Picture grey(Size{5, 3});
    // Row 1 holds the grey levels 0, 50, 100, 150 and 200; the other rows keep the default. A PGM
    // must return each level exactly.
    for (int x = 0; x < 5; ++x) grey.SetPixel({x, 1}, Color::FromRgb(x * 50, x * 50, x * 50));
    const Picture back = *DecodePicture(*EncodePicture("g.pgm", grey));
    EXPECT_TRUE(SamePixels(back, grey));
}

TEST(RoundTrip, ManyColoursInGifBecomeTheNearestCubeColour)
{
    // With far more than 256 colours GIF must reduce the palette. Each channel may then be off by
    // up to 26.
    const Picture original = ColourPicture(40, 40); // far more than 256 colours
    const Picture back = *DecodePicture(*EncodePicture("a.gif", original));
    EXPECT_LE(MaxChannelDifference(back, original), 26);
}

TEST(RoundTrip, ResolutionIsKept)
{
    Picture p = ColourPicture();
    // Different horizontal and vertical resolutions, so swapped axes are caught.
    p.SetDpi(300, 150);
    for (const char* name : {"a.bmp", "a.png", "a.tif", "a.jpg", "a.pcx"}) {
        const Picture back = *DecodePicture(*EncodePicture(name, p));
        EXPECT_EQ(back.DpiX(), 300) << name;
        EXPECT_EQ(back.DpiY(), 150) << name;
    }
}

TEST(RoundTrip, LargeIconIsStoredAsPng)
{
    const Picture original = AlphaPicture();
    Picture big = original;
    // 300 × 260 is larger than an ICO directory entry's one-byte side can state. The picture must
    // still return exactly.
    big.Resize(Size{300, 260});
    const Bytes bytes = *EncodePicture("big.ico", big);
    const Picture back = *DecodePicture(bytes);
    EXPECT_TRUE(SamePixels(back, big));
}

} // namespace
} // namespace ix::gfx::codecs
