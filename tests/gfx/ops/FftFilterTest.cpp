// The frequency filter: low and high pass, and the working-memory ceiling.
#include "gfx/ops/FftFilter.h"
#include "gfx/GfxError.h"
#include "gfx/ops/OpTestSupport.h"

#include <gtest/gtest.h>

namespace ix::gfx {
namespace {

using namespace optest;

TEST(FftFilter, LowPassSoftensHighPassKeepsDetailOnGrey)
{
    Picture flat({30, 20}, Rgb(50, 100, 200));
    Picture low = flat;
    FftFilter(low, FftPass::LowPass, 20);
    for (const Point p : {Point{0, 0}, Point{15, 10}, Point{29, 19}}) {
        EXPECT_NEAR(low.Pixel(p).R(), 50, 1);
        EXPECT_NEAR(low.Pixel(p).B(), 200, 1);
    }
    Picture high = flat;
    FftFilter(high, FftPass::HighPass, 20);
    EXPECT_NEAR(high.Pixel({15, 10}).G(), 128, 1);
    Picture stripes = Stripes({32, 32}, 1);
    FftFilter(stripes, FftPass::LowPass, 20);
    EXPECT_NEAR(stripes.Pixel({16, 16}).R(), 128, 12) << "the finest stripes average out";
}

// The filtered picture is made afresh and only its colour is written by the transform: its
// alpha plane and resolution must still be the picture's own, for either pass and a
// picture whose every row is filtered (odd height: the last row has no partner).
TEST(FftFilter, KeepsTheAlphaPlaneAndTheResolution)
{
    for (const FftPass pass : {FftPass::LowPass, FftPass::HighPass}) {
        Picture p = Gradient(37, 23);
        p.SetDpi(300, 150);
        p.EnsureAlpha(0);
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x) p.AlphaRow(y)[x] = static_cast<std::uint8_t>(7 * x + 11 * y);
        const Picture before = p;
        FftFilter(p, pass, 30);
        ASSERT_TRUE(p.HasAlpha());
        EXPECT_EQ(p.DpiX(), 300);
        EXPECT_EQ(p.DpiY(), 150);
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x) ASSERT_EQ(p.AlphaRow(y)[x], before.AlphaRow(y)[x]) << x << "," << y;
        EXPECT_NE(p, before) << "the colours are filtered";
    }
}

// Every pixel of the result is written by the transform: a flat picture stays that colour
// everywhere, with an odd height (the last row without a partner) and an even one, sides
// that are not powers of two and a single row.
TEST(FftFilter, WritesEveryPixelOfTheResult)
{
    for (const Size size : {Size{37, 23}, Size{64, 34}, Size{5, 1}, Size{6, 2}}) {
        Picture p(size, Rgb(40, 90, 210));
        p.EnsureAlpha(200);
        FftFilter(p, FftPass::LowPass, 25);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const Color c = p.Pixel({x, y});
                ASSERT_NEAR(c.R(), 40, 1) << x << "," << y << " of " << size.width << "x" << size.height;
                ASSERT_NEAR(c.G(), 90, 1) << x << "," << y << " of " << size.width << "x" << size.height;
                ASSERT_NEAR(c.B(), 210, 1) << x << "," << y << " of " << size.width << "x" << size.height;
            }
    }
}

TEST(FftFilter, LargePicturesUpToTheWorkingMemoryCeiling)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "eight million points three times each way take minutes under the sanitizers; the plain "
                    "build runs this";
#endif
    // Extended to 4096 × 2048, twice what the filter once took at most: filtered.
    Picture wide({2049, 1025}, Rgb(50, 100, 200));
    wide.SetPixel({2048, 1024}, Rgb(250, 100, 200));
    FftFilter(wide, FftPass::LowPass, 20);
    EXPECT_NEAR(wide.Pixel({1000, 500}).R(), 50, 1);
    EXPECT_GT(wide.Pixel({2048, 1024}).R(), 50) << "the bright corner is softened, not lost";
    EXPECT_LT(wide.Pixel({2048, 1024}).R(), 250);
}

TEST(FftFilter, APictureBeyondTheCeilingIsRefusedUnchanged)
{
    // A 33 MB black-and-white picture whose spectrum would take 8 GiB.
    Picture huge({16385, 16385}, colors::White, PixelFormat::BlackWhite1);
    const Picture copy = huge;
    EXPECT_THROW(FftFilter(huge, FftPass::LowPass, 20), GfxError);
    EXPECT_EQ(huge, copy);
}

} // namespace
} // namespace ix::gfx
