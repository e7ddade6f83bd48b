// The reflection below a picture: mirrored, faded, and refused when too large.
#include "gfx/ops/reflection/Reflection.h"
#include "gfx/GfxError.h"
#include "gfx/ops/OpTestSupport.h"

#include <gtest/gtest.h>

namespace ix::gfx {
namespace {

using namespace optest;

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

} // namespace
} // namespace ix::gfx
