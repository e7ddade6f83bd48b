// Flipping across and upside down, in colour and in black and white.
#include "gfx/ops/Flip.h"
#include "gfx/ops/OpTestSupport.h"

#include <gtest/gtest.h>

namespace ix::gfx {
namespace {

using namespace optest;

TEST(ProcFlip, HorizontalReversesRowsAndTwiceRestores)
{
    Picture p = Gradient(5, 3);
    // An alpha mark at (0,1) shows that alpha moves with its pixel.
    p.SetAlpha({0, 1}, 10);
    const Picture original = p;
    Flip(p, FlipDirection::Horizontal);
    // In a width of 5, x goes to 4 − x, so column 0 lands at 4 and the alpha of (0,1) arrives at
    // (4,1).
    EXPECT_EQ(p.Pixel({4, 2}), original.Pixel({0, 2}));
    EXPECT_EQ(p.Alpha({4, 1}), 10);
    Flip(p, FlipDirection::Horizontal);
    EXPECT_EQ(p, original);
}

TEST(ProcFlip, VerticalReversesRowOrderAlsoInBlackWhite)
{
    // Eleven columns wide, in the black-and-white format.
    Picture p(Size{11, 3}, colors::Black, PixelFormat::BlackWhite1);
    p.SetPixel({1, 0}, colors::White);
    p.SetPixel({10, 2}, colors::White);
    Picture v = p;
    // Vertical flip swaps rows 0 and 2 and keeps each column.
    Flip(v, FlipDirection::Vertical);
    EXPECT_EQ(v.Pixel({1, 2}), colors::White);
    EXPECT_EQ(v.Pixel({10, 0}), colors::White);
    EXPECT_EQ(v.Pixel({1, 0}), colors::Black);
    // Horizontal flip maps x to 10 − x: (1,0) goes to (9,0) and (10,2) to (0,2).
    Flip(p, FlipDirection::Horizontal);
    EXPECT_EQ(p.Pixel({9, 0}), colors::White);
    EXPECT_EQ(p.Pixel({0, 2}), colors::White);
    EXPECT_EQ(p.Pixel({1, 0}), colors::Black);
}

} // namespace
} // namespace ix::gfx
