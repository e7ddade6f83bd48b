// Variants the encoders never write but files in the wild carry, built byte by byte.
#include "CodecTestSupport.h"

#include "gfx/codecs/ByteWriter.h"
#include "gfx/codecs/Codecs.h"

#include <gtest/gtest.h>

namespace ix::gfx::codecs {
namespace {

using namespace testing;

// A BMP with a 40-byte header; `palette` as BGRX entries.
Bytes Bmp(int width, int height, int bpp, std::uint32_t compression, const Bytes& palette, const Bytes& pixels,
          const std::vector<std::uint32_t>& masks = {})
{
    Bytes out;
    ByteWriter w(out);
    // The pixel offset adds up a 14-byte file header, the 40-byte info header, 4 bytes per mask
    // and the palette, in the order they are written below; for kFourColours without masks it is
    // 14 + 40 + 0 + 16 = 70.
    const std::uint32_t offset = static_cast<std::uint32_t>(14 + 40 + 4 * masks.size() + palette.size());
    w.Text("BM");
    w.U32LE(offset + static_cast<std::uint32_t>(pixels.size()));
    w.U32LE(0);
    w.U32LE(offset);
    w.U32LE(40);
    w.I32LE(width);
    w.I32LE(height);
    w.U16LE(1);
    w.U16LE(static_cast<unsigned>(bpp));
    w.U32LE(compression);
    w.U32LE(static_cast<std::uint32_t>(pixels.size()));
    w.U32LE(0);
    w.U32LE(0);
    // Colours used counts palette entries of 4 bytes each, so the 16 bytes of kFourColours give 4.
    w.U32LE(static_cast<std::uint32_t>(palette.size() / 4));
    w.U32LE(0);
    // Masks come right after the 40-byte header and before the palette, as BI_BITFIELDS
    // (compression 3) expects, which is why the offset counts them.
    for (auto m : masks) w.U32LE(m);
    w.Append(palette);
    w.Append(pixels);
    return out;
}

// Index 3, the last entry, is white; the RLE tests rely on index 0 being red for pixels no code
// reaches.
const Bytes kFourColours = {0, 0, 255, 0, /*red*/ 0, 255, 0, 0, /*green*/ 255, 0, 0, 0, /*blue*/ 255, 255, 255, 0};
const Color kRed = colors::Red, kGreen = Color::FromRgb(0, 255, 0), kBlue = Color::FromRgb(0, 0, 255);

// A failed decode is recorded as a test failure but yields an empty Picture, so the checks that
// follow still run instead of dereferencing an empty optional.
Picture Decode(const Bytes& bytes)
{
    auto p = DecodePicture(bytes);
    EXPECT_TRUE(p.has_value());
    return p ? *p : Picture();
}

// Traced: "2 0" is two of index 0, "0 3 1 2 3 0" three literal indexes padded to an even length,
// "0 0" ends the line, "0 2 0 1" moves 0 right and 1 down, "1 2" is one blue, "0 1" ends the
// bitmap.
TEST(BmpVariants, Rle8WithRunsLiteralsDeltaAndEndOfLine)
{
    // Bottom-up 4 × 3: row 0 "red red green blue", row 1 skipped by delta, row 2 "blue".
    const Bytes data = {2,
                        0,
                        /*2 × red*/ 0,
                        3,
                        1,
                        2,
                        3,
                        0,
                        /*literal green blue white + pad*/ 0,
                        0, /*eol*/
                        0,
                        2,
                        0,
                        1,
                        /*delta down one row*/ 1,
                        2,
                        /*1 × blue*/ 0,
                        1};
    // The picture is 5 wide, so the literal's white fills column 4 of the bottom row, which is y =
    // 2.
    const Picture p = Decode(Bmp(5, 3, 8, 1, kFourColours, data));
    ASSERT_EQ(p.Dimensions(), (Size{5, 3}));
    EXPECT_EQ(p.Pixel({0, 2}), kRed);
    EXPECT_EQ(p.Pixel({1, 2}), kRed);
    EXPECT_EQ(p.Pixel({2, 2}), kGreen);
    EXPECT_EQ(p.Pixel({3, 2}), kBlue);
    EXPECT_EQ(p.Pixel({4, 2}), colors::White);
    EXPECT_EQ(p.Pixel({0, 1}), kRed) << "untouched pixels take entry 0";
    EXPECT_EQ(p.Pixel({0, 0}), kBlue);
}

TEST(BmpVariants, Rle4AlternatesTheTwoIndexesOfARun)
{
    // Run of five with indexes 1 and 2 in the byte's two nibbles: green, blue, green, blue, green;
    // then end of line and end of bitmap.
    const Bytes data = {5, 0x12, 0, 0, 0, 1};
    const Picture p = Decode(Bmp(5, 1, 4, 2, kFourColours, data));
    EXPECT_EQ(p.Pixel({0, 0}), kGreen);
    EXPECT_EQ(p.Pixel({1, 0}), kBlue);
    EXPECT_EQ(p.Pixel({2, 0}), kGreen);
    EXPECT_EQ(p.Pixel({4, 0}), kGreen);
}

// Runs that never end their row carry the column far past the picture: 9 million runs of
// 255 pixels pass the int range, where a column that kept counting would wrap round to a
// negative index. Pixels past the row are dropped, the rest decode.
TEST(BmpVariants, RunsFarPastTheEndOfARowAreDropped)
{
    // Two greens first; the 9 million runs of blue then reach column 2 + 9,000,000 × 255 =
    // 2,295,000,002, past 2,147,483,647, and only column 2 lies inside the 3-pixel row.
    Bytes data = {2, 1};
    // The reserve covers 2 + 18,000,000 + 2 bytes, so the long loop does not reallocate as it
    // goes.
    data.reserve(18'000'010);
    for (int i = 0; i < 9'000'000; ++i) data.insert(data.end(), {255, 2});
    data.insert(data.end(), {0, 1});
    const Picture p = Decode(Bmp(3, 1, 8, 1, kFourColours, data));
    ASSERT_EQ(p.Dimensions(), (Size{3, 1}));
    EXPECT_EQ(p.Pixel({0, 0}), kGreen);
    EXPECT_EQ(p.Pixel({1, 0}), kGreen);
    EXPECT_EQ(p.Pixel({2, 0}), kBlue) << "the second run ends the row; the rest is dropped";
}

TEST(BmpVariants, FourBitTopDown)
{
    // Top-down (negative height) 3 × 2, rows padded to 4 bytes.
    const Bytes data = {0x01, 0x20, 0, 0, 0x33, 0x30, 0, 0};
    // High nibble first: 0x01 0x20 gives indexes 0, 1, 2 for the top row and 0x33 0x30 three
    // whites; each row takes 2 bytes and is padded to 4.
    const Picture p = Decode(Bmp(3, -2, 4, 0, kFourColours, data));
    EXPECT_EQ(p.Pixel({0, 0}), kRed);
    EXPECT_EQ(p.Pixel({1, 0}), kGreen);
    EXPECT_EQ(p.Pixel({2, 0}), kBlue);
    EXPECT_EQ(p.Pixel({0, 1}), colors::White);
}

TEST(BmpVariants, SixteenBitFiveSixFiveBitfields)
{
    // Little-endian 5-6-5 words 0xF800, 0x07E0 and 0x001F; three pixels are 6 bytes, padded to 8.
    const Bytes data = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0}; // red, green, blue, pad
    const Picture p = Decode(Bmp(3, 1, 16, 3, {}, data, {0xF800, 0x07E0, 0x001F}));
    EXPECT_EQ(p.Pixel({0, 0}), kRed);
    EXPECT_EQ(p.Pixel({1, 0}), kGreen);
    EXPECT_EQ(p.Pixel({2, 0}), kBlue);
}

TEST(BmpVariants, ThirtyTwoBitWithZeroFourthBytesIsOpaque)
{
    // Each pixel is stored B, G, R, X, so the second one reads as R 6, G 5, B 4.
    const Bytes data = {1, 2, 3, 0, 4, 5, 6, 0};
    const Picture p = Decode(Bmp(2, 1, 32, 0, {}, data));
    EXPECT_FALSE(p.HasAlpha());
    EXPECT_EQ(p.Pixel({1, 0}), Color::FromRgb(6, 5, 4));
}

TEST(BmpVariants, OneBitWithColouredPaletteIsColour)
{
    const Bytes palette = {0, 0, 255, 0, 0, 255, 0, 0};
    // 0x40 sets the second bit from the top, so pixel 0 takes index 0 (red) and pixel 1 index 1
    // (green); a palette that is not black and white is expected to give Bgr24.
    const Picture p = Decode(Bmp(2, 1, 1, 0, palette, {0x40, 0, 0, 0}));
    EXPECT_EQ(p.Format(), PixelFormat::Bgr24);
    EXPECT_EQ(p.Pixel({0, 0}), kRed);
    EXPECT_EQ(p.Pixel({1, 0}), kGreen);
}

// The 18-byte TGA header: id length, colour map type (1 only when mapLength is non-zero), image
// type, map start, map length, entry depth, x and y origin, width, height, pixel depth and
// descriptor.
Bytes TgaHeader(int type, int width, int height, int depth, int descriptor, int mapLength = 0, int mapDepth = 0)
{
    Bytes out;
    ByteWriter w(out);
    w.U8(0);
    w.U8(mapLength ? 1 : 0);
    w.U8(static_cast<unsigned>(type));
    w.U16LE(0);
    w.U16LE(static_cast<unsigned>(mapLength));
    w.U8(static_cast<unsigned>(mapDepth));
    w.U16LE(0);
    w.U16LE(0);
    w.U16LE(static_cast<unsigned>(width));
    w.U16LE(static_cast<unsigned>(height));
    w.U8(static_cast<unsigned>(depth));
    w.U8(static_cast<unsigned>(descriptor));
    return out;
}

TEST(TgaVariants, ColourMappedRunLengthBottomUp)
{
    // Type 9 is colour-mapped and run-length coded, with two 24-bit BGR entries: red, then blue.
    Bytes file = TgaHeader(9, 3, 2, 8, 0, 2, 24);
    // 0x82 has its top bit set: a run of 2 + 1 = 3 of index 0; 0x02 is a raw packet of three
    // indexes 1, 0, 1. Descriptor 0 means bottom-up, so the first row decoded is y = 1.
    const Bytes rest = {0, 0, 255, /*red*/ 255, 0, 0, /*blue*/ 0x82, 0, /*3 × red: bottom row*/ 0x02, 1, 0, 1};
    file.insert(file.end(), rest.begin(), rest.end());
    const Picture p = Decode(file);
    EXPECT_EQ(p.Pixel({0, 1}), kRed);
    EXPECT_EQ(p.Pixel({2, 1}), kRed);
    EXPECT_EQ(p.Pixel({0, 0}), kBlue);
    EXPECT_EQ(p.Pixel({1, 0}), kRed);
}

TEST(TgaVariants, GreyAndSixteenBitRightToLeft)
{
    // Type 3 is grey; descriptor bit 0x20 stores the rows top first.
    Bytes grey = TgaHeader(3, 2, 1, 8, 0x20);
    grey.push_back(10);
    grey.push_back(200);
    EXPECT_EQ(Decode(grey).Pixel({1, 0}), Color::FromRgb(200, 200, 200));

    // 0x30 adds the right-to-left bit 0x10 to the top-first bit; the 1-5-5-5 words 0x7C00 and
    // 0x001F are red and blue.
    Bytes sixteen = TgaHeader(2, 2, 1, 16, 0x30);
    const Bytes px = {0x00, 0x7C, 0x1F, 0x00}; // red, blue; stored right to left
    sixteen.insert(sixteen.end(), px.begin(), px.end());
    const Picture p = Decode(sixteen);
    EXPECT_EQ(p.Pixel({1, 0}), kRed);
    EXPECT_EQ(p.Pixel({0, 0}), kBlue);
}

TEST(PcxVariants, EightBitWithPaletteAtTheEnd)
{
    // The header gives manufacturer 0x0A, version 5, run-length encoding, 8 bits, xMax 2 (3 pixels
    // wide with xMin and yMax 0), one plane and 4 bytes per line.
    Bytes file(128, 0);
    file[0] = 0x0A;
    file[1] = 5;
    file[2] = 1;
    file[3] = 8;
    file[8] = 2; // xMax
    file[65] = 1;
    file[66] = 4;                       // bytes per line
    // 0xC2 has its top two bits set: a run of 2 of the next byte.
    const Bytes data = {0xC2, 1, 0, 0}; // two of index 1, then index 0, padding
    file.insert(file.end(), data.begin(), data.end());
    // 0x0C marks the 256 RGB entries at the end: entry 1 is red and entry 0 blue.
    file.push_back(0x0C);
    for (int i = 0; i < 256; ++i) {
        file.push_back(static_cast<std::uint8_t>(i == 1 ? 255 : 0));
        file.push_back(0);
        file.push_back(static_cast<std::uint8_t>(i == 0 ? 255 : 0));
    }
    const Picture p = Decode(file);
    EXPECT_EQ(p.Pixel({0, 0}), kRed);
    EXPECT_EQ(p.Pixel({1, 0}), kRed);
    EXPECT_EQ(p.Pixel({2, 0}), kBlue);
}

TEST(PnmVariants, PlainFormatsWithCommentsAndSixteenBitSamples)
{
    // With a maximum of 65535, samples of 65535 scale to 255.
    const std::string plain = "P3\n# a comment\n2 1\n# another\n65535\n65535 0 0  0 0 65535\n";
    const Picture p = Decode(Bytes(plain.begin(), plain.end()));
    EXPECT_EQ(p.Pixel({0, 0}), kRed);
    EXPECT_EQ(p.Pixel({1, 0}), kBlue);
    // In plain PBM a 1 is black and a 0 is white.
    const std::string bits = "P1 3 1 101";
    const Picture b = Decode(Bytes(bits.begin(), bits.end()));
    EXPECT_EQ(b.Format(), PixelFormat::BlackWhite1);
    EXPECT_EQ(b.Pixel({0, 0}), colors::Black);
    EXPECT_EQ(b.Pixel({1, 0}), colors::White);
}

TEST(Sniffing, ContentDecidesNotTheName)
{
    const Bytes png = *EncodePicture("x.png", ColourPicture());
    EXPECT_EQ(CodecForContent(png)->Kind(), Format::Png);
    EXPECT_EQ(CodecForContent(Bytes{'h', 'e', 'l', 'l', 'o'}), nullptr);
    EXPECT_FALSE(DecodePicture(Bytes{'h', 'e', 'l', 'l', 'o'}).has_value());
    EXPECT_EQ(CodecForContent(Bytes{}), nullptr);
}

TEST(Sniffing, ExtensionsPickTheWriter)
{
    EXPECT_EQ(CodecForFileName("C:\\pics\\A.PNG")->Kind(), Format::Png);
    EXPECT_EQ(CodecForFileName("a.png.jpg")->Kind(), Format::Jpeg);
    EXPECT_EQ(CodecForFileName("a.JPEG")->Kind(), Format::Jpeg);
    // The only dot is in the directory, so the name itself has no extension.
    EXPECT_EQ(CodecForFileName("dir.v2/name"), nullptr);
    EXPECT_EQ(CodecForFileName("a.xyz"), nullptr);
    EXPECT_EQ(CodecForFileName("a.Psd")->Kind(), Format::Psd);
    EXPECT_EQ(CodecForFileName("a.cur"), nullptr) << "cursors are read only";
    EXPECT_FALSE(EncodePicture("a.unknown", ColourPicture()).has_value());
}

} // namespace
} // namespace ix::gfx::codecs
