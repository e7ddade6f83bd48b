/*
 * Checks the tone filters on one-pixel pictures with hand-computed bytes. Lighten adds a·(255 − c)
 * div 255 to a byte c, darken subtracts a·c div 255, and saturation sets each channel to mean +
 * a·(c − mean) div 255. In every case the division truncates toward zero and the result is clamped
 * to 0..255. Darkening a black-and-white picture also gives it a 24-bit format.
 */
#include "canvas/FilterTestSupport.h"

#include "canvas/filters/ToneFilters.h"

#include <gtest/gtest.h>

using namespace ix::canvas;
using namespace ix::canvas::test;

namespace {

// The strength a is 64-bit so that cases far outside the byte range, such as ±4294967294, can be
// written; in and out are grey levels.
struct ByteCase {
    std::int64_t a;
    int in;
    int out;
};

TEST(LightenFilter, HandComputedBytes)
{
    // Traced with a = 4294967294 and c = 3: 4294967294 · 252 div 255 is far above 255, so the byte
    // clamps to 255, and the negative strength clamps to 0.
    const ByteCase cases[] = {
        {200, 0, 200},   // pressure 100: a byte of 0 brightens to 200
        {200, 255, 255}, // and 255 stays
        {200, 100, 221}, // 100 + 31000 div 255 = 100 + 121
        {2, 100, 101},   // 100 + 310 div 255
        {0, 77, 77},
        {-100, 100, 40}, // 100 + (-15500 div 255): the quotient truncates toward zero, -60
        {-1000, 100, 0}, // clamped
        {4294967294LL, 3, 255},
        {-4294967294LL, 3, 0},
    };
    for (const auto& c : cases) {
        // Each case runs on a 1 × 1 grey picture, and GreyLevels reads that single level back.
        auto p = GreyPicture({{c.in}});
        LightenFilter(p, c.a);
        EXPECT_EQ(GreyLevels(p)[0][0], c.out) << "a=" << c.a << " c=" << c.in;
    }
}

TEST(DarkenFilter, HandComputedBytes)
{
    // Traced with a = 200 and c = 255: 255 − 51000 div 255 = 255 − 200 = 55.
    const ByteCase cases[] = {
        {200, 100, 22},                                // 100 - 20000 div 255 = 100 - 78
        {200, 255, 55},    {200, 0, 0}, {600, 100, 0}, // clamped
        {-100, 100, 139},                              // 100 - (-10000 div 255) = 100 + 39
        {-1000, 200, 255},
    };
    for (const auto& c : cases) {
        auto p = GreyPicture({{c.in}});
        DarkenFilter(p, c.a);
        EXPECT_EQ(GreyLevels(p)[0][0], c.out) << "a=" << c.a << " c=" << c.in;
    }
}

TEST(DarkenFilter, MakesABlackAndWhitePicture24Bit)
{
    // A 9 × 2 white picture in the 1-bit format; at strength 255 every byte becomes 255 − 255·255
    // div 255 = 0.
    ix::gfx::Picture p({9, 2}, ix::gfx::colors::White, ix::gfx::PixelFormat::BlackWhite1);
    DarkenFilter(p, 255);
    EXPECT_EQ(p.Format(), ix::gfx::PixelFormat::Bgr24);
    EXPECT_EQ(GreyLevels(p), (Levels{{0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}}));
}

TEST(SaturationFilter, MixesEachByteWithThePixelMean)
{
    struct Case {
        std::int64_t a;
        int b, g, r;
        int outB, outG, outR;
    };
    // In the last row the mean of 0, 0 and 255 is 85, so the blue and green bytes clamp low and
    // the red byte clamps high.
    const Case cases[] = {
        {255, 30, 60, 90, 30, 60, 90},  // keeps the colour
        {0, 30, 60, 90, 60, 60, 60},    // grey
        {-255, 30, 60, 90, 90, 60, 30}, // inverted around the grey
        {100, 30, 60, 90, 49, 60, 71},  // 60 + (-3000 div 255) = 60 - 11, 60 + 11
        {0, 0, 0, 2, 0, 0, 0},          // the mean truncates: 2 div 3 = 0
        {1000, 0, 0, 255, 0, 0, 255},   // 85 + (1000·(-85)) div 255 = -248 → 0, 85 + 666 → 255
    };
    for (const auto& c : cases) {
        // Pixel takes its values in blue, green, red order, and BgrRow(0)[0] reads them back in
        // that order.
        auto p = Pixel(c.b, c.g, c.r);
        SaturationFilter(p, c.a);
        const auto v = p.BgrRow(0)[0];
        EXPECT_EQ((std::array<int, 3>{v.b, v.g, v.r}), (std::array<int, 3>{c.outB, c.outG, c.outR})) << "a=" << c.a;
    }
}

TEST(SaturationFilter, PressureHundredMakesGreyAndZeroKeeps)
{
    // The brush's strength is 255 − (P · 255) div 100.
    auto grey = Pixel(10, 100, 250);
    // Pressure 100 gives strength 0, so every channel becomes the mean: (10 + 100 + 250) div 3 =
    // 120.
    SaturationFilter(grey, 255 - (100 * 255) / 100);
    EXPECT_EQ(grey.BgrRow(0)[0], (ix::gfx::Bgr{120, 120, 120}));
    auto kept = Pixel(10, 100, 250);
    SaturationFilter(kept, 255 - (0 * 255) / 100);
    EXPECT_EQ(kept.BgrRow(0)[0], (ix::gfx::Bgr{10, 100, 250}));
}

} // namespace
