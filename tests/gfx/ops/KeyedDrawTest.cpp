// Drawing a picture with a key colour left out.
#include "gfx/ops/KeyedDraw.h"
#include "gfx/ops/OpTestSupport.h"

#include <gtest/gtest.h>

using namespace ix::gfx;
using namespace ix::gfx::optest;

// Offset {-1, 2} puts source pixel (x, y) at destination (x - 1, y + 2). The yellow centre (1, 1)
// lands on (0, 3), and source column 0 and row 2 fall outside the 4 × 4 picture.
TEST(KeyedDraw, LeavesTheKeyColourOutAndClips)
{
    Picture src({3, 3}, colors::Red);
    src.SetPixel({1, 1}, colors::Yellow);
    EXPECT_EQ(AutoTransparentColor(src), colors::Red); // the lower-left pixel
    Picture dst({4, 4}, colors::White);
    KeyedDraw(dst, {-1, 2}, src, colors::Red);
    EXPECT_EQ(dst.Pixel({0, 3}), colors::Yellow);
    // Every other visible source pixel is red, the key, so the yellow one is the only pixel that
    // changes.
    EXPECT_EQ(CountDifferent(dst, Picture({4, 4}, colors::White)), 1);

    Picture plain({4, 4}, colors::White);
    // Black does not occur in src, so nothing is keyed out and the whole 3 × 3 picture covers
    // (1..3, 1..3).
    KeyedDraw(plain, {1, 1}, src, colors::Black);
    EXPECT_EQ(plain.Pixel({3, 3}), colors::Red);
    EXPECT_EQ(plain.Pixel({2, 2}), colors::Yellow);
    EXPECT_EQ(plain.Pixel({0, 0}), colors::White);
}
