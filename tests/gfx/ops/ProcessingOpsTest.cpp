// Tests of the processing operations: flip, reflection, hidden text, the picture
// cipher, colour count, negative, Sobel, isolated pixels and noise removal.
#include "gfx/GfxError.h"
#include "gfx/ops/Flip.h"
#include "gfx/ops/HiddenText.h"
#include "gfx/ops/IsolatedPixels.h"
#include "gfx/ops/Negative.h"
#include "gfx/ops/PictureCipher.h"
#include "gfx/ops/RemoveNoise.h"
#include "gfx/ops/Sobel.h"
#include "gfx/ops/colors/ColorCount.h"
#include "gfx/ops/reflection/Reflection.h"
#include "support/ThreadCounts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace ix::gfx {
namespace {

Picture Gradient(int w, int h)
{
    Picture p(Size{w, h});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.SetPixel({x, y}, Color::FromRgb(x * 7 + y, y * 13, (x * y) & 255));
    return p;
}

TEST(ProcFlip, HorizontalReversesRowsAndTwiceRestores)
{
    Picture p = Gradient(5, 3);
    p.SetAlpha({0, 1}, 10);
    const Picture original = p;
    Flip(p, FlipDirection::Horizontal);
    EXPECT_EQ(p.Pixel({4, 2}), original.Pixel({0, 2}));
    EXPECT_EQ(p.Alpha({4, 1}), 10);
    Flip(p, FlipDirection::Horizontal);
    EXPECT_EQ(p, original);
}

TEST(ProcFlip, VerticalReversesRowOrderAlsoInBlackWhite)
{
    Picture p(Size{11, 3}, colors::Black, PixelFormat::BlackWhite1);
    p.SetPixel({1, 0}, colors::White);
    p.SetPixel({10, 2}, colors::White);
    Picture v = p;
    Flip(v, FlipDirection::Vertical);
    EXPECT_EQ(v.Pixel({1, 2}), colors::White);
    EXPECT_EQ(v.Pixel({10, 0}), colors::White);
    EXPECT_EQ(v.Pixel({1, 0}), colors::Black);
    Flip(p, FlipDirection::Horizontal);
    EXPECT_EQ(p.Pixel({9, 0}), colors::White);
    EXPECT_EQ(p.Pixel({0, 2}), colors::White);
    EXPECT_EQ(p.Pixel({1, 0}), colors::Black);
}

TEST(ProcReflection, DoublesHeightMirrorsAndFades)
{
    Picture p = Gradient(3, 4);
    const Picture original = p;
    Reflection(p, 0, 200);
    ASSERT_EQ(p.Dimensions(), (Size{3, 8}));
    EXPECT_EQ(p.Pixel({1, 2}), original.Pixel({1, 2}));
    EXPECT_EQ(p.Alpha({1, 2}), 255);
    EXPECT_EQ(p.Pixel({1, 4}), original.Pixel({1, 3})); // first mirrored row
    EXPECT_EQ(p.Pixel({1, 7}), original.Pixel({1, 0}));
    EXPECT_EQ(p.Alpha({0, 4}), 191); // 255 × 3/4 = 191.25
    EXPECT_EQ(p.Alpha({0, 5}), 128); // 255 × 2/4 = 127.5
    EXPECT_EQ(p.Alpha({0, 6}), 64);  // 255 × 1/4 = 63.75
    EXPECT_EQ(p.Alpha({0, 7}), 0) << "the bottom row is fully transparent";
    Picture one = Gradient(3, 1);
    Reflection(one, 0, 200);
    EXPECT_EQ(one.Alpha({1, 1}), 0) << "one row: its mirror is the bottom row";
    Picture tall = Gradient(2, 10);
    Reflection(tall, 0, 255);
    EXPECT_EQ(tall.Alpha({0, 10}), 230) << "255 × 9/10 next to the picture";
}

TEST(ProcReflection, MinimumRaisesFadedRows)
{
    Picture p = Gradient(2, 10);
    Reflection(p, 100, 200);
    EXPECT_EQ(p.Alpha({0, 19}), 100);
    Picture t = Gradient(2, 2);
    t.EnsureAlpha(0);
    Reflection(t, 0, 200);
    EXPECT_EQ(t.Alpha({0, 2}), 0);
}

TEST(ProcReflection, BlackAndWhiteSourceBecomesColourAndATooLargeResultIsRefused)
{
    Picture bw({4, 2}, colors::Black, PixelFormat::BlackWhite1);
    bw.SetPixel({1, 1}, colors::White);
    Reflection(bw, 0, 255);
    ASSERT_EQ(bw.Format(), PixelFormat::Bgr24);
    EXPECT_EQ(bw.Pixel({1, 2}), colors::White); // row 1 mirrored first
    EXPECT_EQ(bw.Pixel({0, 2}), colors::Black);

    // 9.4 MB of black and white whose doubled colour picture with alpha would be 604 MB:
    // refused, unchanged, before the colour copy is made.
    Picture large({8192, 9216}, colors::White, PixelFormat::BlackWhite1);
    EXPECT_THROW(Reflection(large, 0, 200), GfxError);
    EXPECT_EQ(large.Format(), PixelFormat::BlackWhite1);
    EXPECT_EQ(large.Dimensions(), (Size{8192, 9216}));
}

TEST(ProcHiddenText, RoundTripAndExactCarrierBits)
{
    Picture p = Gradient(20, 10);
    const std::string text = "Hello, \xcf\xf0\xe8\xe2\xe5\xf2";
    WriteHiddenText(p, text);
    EXPECT_EQ(ReadHiddenText(p), text);
    // Byte 4 of the stream is the low length byte: its bits go to carrier bytes 32..39.
    int length = 0;
    for (int bit = 0; bit < 8; ++bit) length |= (p.Row(0)[32 + bit] & 1) << bit;
    EXPECT_EQ(length, static_cast<int>(text.size()));
}

TEST(ProcHiddenText, StoringBitsRules)
{
    Picture p(Size{30, 1}, Color::FromRgb(255, 255, 255));
    WriteHiddenText(p, ""); // all header bits 0: 255 becomes 254
    EXPECT_EQ(p.Row(0)[0], 254);
    Picture q(Size{30, 1}, Color::FromRgb(0, 0, 0));
    WriteHiddenText(q, std::string(1, '\x01'));
    EXPECT_EQ(q.Row(0)[64], 1); // first text bit 1 stored by adding one
    EXPECT_EQ(q.Row(0)[65], 0);
}

TEST(ProcHiddenText, FreshTooSmallOrCutPictures)
{
    EXPECT_EQ(ReadHiddenText(Picture(Size{40, 40})), "");                // white: header bytes not zero
    EXPECT_EQ(ReadHiddenText(Picture(Size{40, 40}, colors::Black)), ""); // length 0
    EXPECT_EQ(ReadHiddenText(Picture()), "");
    Picture tiny(Size{2, 2}, colors::Black);
    WriteHiddenText(tiny, "long text"); // 12 carrier bytes: header cut off
    EXPECT_EQ(ReadHiddenText(tiny), "");
    Picture small(Size{10, 10}, colors::Black); // 300 carrier bytes: 8 header + 29 text bytes
    const std::string longText(100, 'a');
    WriteHiddenText(small, longText);
    EXPECT_EQ(ReadHiddenText(small), std::string(29, 'a')); // length 100 < 300 accepted, text cut off
}

TEST(ProcCipher, PictureRoundTripOddSizesAndWrongPassword)
{
    for (Size s : {Size{7, 5}, Size{1, 1}, Size{8, 8}, Size{30, 3}}) {
        Picture p = Gradient(s.width, s.height);
        p.EnsureAlpha(77);
        const Picture original = p;
        Encrypt(p, "secret");
        EXPECT_NE(p, original) << s.width;
        EXPECT_EQ(p.Alpha({0, 0}), 77) << "alpha untouched";
        Picture wrong = p;
        Decrypt(wrong, "Secret");
        EXPECT_NE(wrong, original);
        Decrypt(p, "secret");
        EXPECT_EQ(p, original);
    }
    Picture bw({9, 2}, colors::White, PixelFormat::BlackWhite1);
    Encrypt(bw, "x");
    EXPECT_EQ(bw.Format(), PixelFormat::Bgr24);
    Decrypt(bw, "x");
    EXPECT_EQ(bw, Picture({9, 2}, colors::White));
}

// A flat picture and one with a sharp outline come out as noise: nearly every pixel a
// colour of its own (enciphering fixed blocks on their own gave a few repeating ones),
// and the two halves of the outlined picture as alike as any two parts of noise.
TEST(ProcCipher, EncryptedPicturesShowNoiseOnly)
{
    Picture flat({64, 64}, colors::White);
    Encrypt(flat, "pw");
    std::set<std::uint32_t> colours;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) colours.insert(flat.Pixel({x, y}).Value());
    EXPECT_GT(colours.size(), 4080u) << "of 4096 pixels";

    Picture outlined({64, 64}, colors::White);
    for (int y = 0; y < 64; ++y)
        for (int x = 32; x < 64; ++x) outlined.SetPixel({x, y}, colors::Black);
    Encrypt(outlined, "pw");
    double sum[2] = {0, 0};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) sum[x / 32] += outlined.Pixel({x, y}).R();
    const double left = sum[0] / (32 * 64), right = sum[1] / (32 * 64);
    EXPECT_NEAR(left, 127.5, 6.0);
    EXPECT_NEAR(right, 127.5, 6.0);
}

TEST(ProcColorCount, DistinctColoursAreaAndFormats)
{
    Picture p(Size{4, 4}, colors::White);
    p.SetPixel({0, 0}, colors::Black);
    p.SetPixel({3, 3}, Color::FromRgb(1, 2, 3));
    p.SetPixel({3, 2}, Color::FromRgb(1, 2, 3));
    EXPECT_EQ(CountColors(p, p.Bounds()), 3);
    EXPECT_EQ(CountColors(p, Rect{1, 1, 3, 3}), 1);
    EXPECT_EQ(CountColors(p, Rect{-100, -100, 1, 1}), 2 - 1);
    EXPECT_EQ(CountColors(p, Rect{10, 10, 20, 20}), 0);
    EXPECT_EQ(CountColors(Picture(Size{3, 3}, colors::Black, PixelFormat::BlackWhite1), Rect{0, 0, 3, 3}), 2);
}

TEST(ProcNegative, InvertsInsideAreaBothFormats)
{
    Picture p(Size{3, 1}, Color::FromRgb(10, 20, 30));
    Negative(p, Rect{1, 0, 2, 1});
    EXPECT_EQ(p.Pixel({1, 0}), Color::FromRgb(245, 235, 225));
    EXPECT_EQ(p.Pixel({0, 0}), Color::FromRgb(10, 20, 30));
    Picture b(Size{9, 1}, colors::Black, PixelFormat::BlackWhite1);
    Negative(b);
    EXPECT_EQ(b.Pixel({8, 0}), colors::White);
}

TEST(ProcSobel, FlatIsBlackStepIsBright)
{
    Picture flat(Size{5, 5}, Color::FromRgb(90, 90, 90));
    Sobel(flat);
    EXPECT_EQ(flat.Pixel({2, 2}), colors::Black);
    Picture step(Size{6, 3}, colors::Black);
    for (int y = 0; y < 3; ++y)
        for (int x = 3; x < 6; ++x) step.SetPixel({x, y}, colors::White);
    Sobel(step);
    EXPECT_EQ(step.Pixel({2, 1}), colors::White);
    EXPECT_EQ(step.Pixel({0, 1}), colors::Black);
}

TEST(ProcIsolatedPixels, RemovesSmallGroupsOnly)
{
    Picture p(Size{10, 10}, colors::White);
    p.SetPixel({1, 1}, colors::Black);                             // group of 1
    for (int x = 5; x < 9; ++x) p.SetPixel({x, 5}, colors::Black); // group of 4
    for (const int none : {0, -3}) {
        Picture zero = p;
        RemoveIsolatedPixels(zero, 0, none, zero.Bounds());
        EXPECT_EQ(zero, p) << none << ": not even made black and white";
    }
    RemoveIsolatedPixels(p, 0, 3, p.Bounds());
    EXPECT_EQ(p.Pixel({1, 1}), colors::White);
    EXPECT_EQ(p.Pixel({6, 5}), colors::Black);
    RemoveIsolatedPixels(p, 0, 4, Rect{0, 0, 10, 10});
    EXPECT_EQ(p.Pixel({6, 5}), colors::White);
}

TEST(ProcRemoveNoise, SpecksAndHolesAndInvert)
{
    Picture p(Size{9, 9}, colors::White);
    p.SetPixel({1, 1}, colors::Black);
    for (int y = 4; y < 7; ++y)
        for (int x = 4; x < 7; ++x) p.SetPixel({x, y}, colors::Black);
    p.SetPixel({5, 5}, colors::White); // a pin hole
    Picture inverted = p;
    RemoveNoise(p, 1, false, p.Bounds());
    EXPECT_EQ(p.Pixel({1, 1}), colors::White);
    EXPECT_EQ(p.Pixel({5, 5}), colors::Black);
    EXPECT_EQ(p.Pixel({4, 4}), colors::Black);
    RemoveNoise(inverted, 1000000000, true, inverted.Bounds()); // white is foreground now
    EXPECT_EQ(inverted.Pixel({5, 5}), colors::Black);
}

// A pass reads the plane as it was before it: rows beside each border between bands must
// not see the other band's new rows, over several passes and inside a part of the page.
TEST(ProcRemoveNoise, SameBytesForEveryThreadCount)
{
    for (const Size size : {Size{131, 97}, Size{70, 3}, Size{1, 40}}) {
        Picture src = ixtest::RandomPicture(size, 5, false);
        src.ConvertTo(PixelFormat::BlackWhite1);
        for (const Rect area : {src.Bounds(), Rect{3, 2, size.width - 1, size.height - 1}}) {
            ixtest::ExpectSameInPlaceForEveryThreadCount(src, [&](Picture& p) { RemoveNoise(p, 4, false, area); });
            ixtest::ExpectSameInPlaceForEveryThreadCount(src, [&](Picture& p) { RemoveNoise(p, 256, true, area); });
        }
    }
}

// In place in bands: the rows beside each border between bands must be read as they
// were, whatever the band height (1 row, 7 bands, one band).
TEST(ProcSobel, SameBytesForEveryThreadCount)
{
    for (const Size size : {Size{41, 37}, Size{1, 9}, Size{9, 1}, Size{30, 2}}) {
        const Picture src = ixtest::RandomPicture(size, 3, false);
        ixtest::ExpectSameInPlaceForEveryThreadCount(src, [&](Picture& p) { Sobel(p); });
    }
}

} // namespace
} // namespace ix::gfx
