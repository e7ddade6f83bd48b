// Removing isolated pixels: small groups go, larger ones stay.
#include "gfx/ops/IsolatedPixels.h"
#include "gfx/ops/OpTestSupport.h"

#include <gtest/gtest.h>

namespace ix::gfx {
namespace {

using namespace optest;

TEST(ProcIsolatedPixels, RemovesSmallGroupsOnly)
{
    Picture p(Size{10, 10}, colors::White);
    p.SetPixel({1, 1}, colors::Black);                             // group of 1
    for (int x = 5; x < 9; ++x) p.SetPixel({x, 5}, colors::Black); // group of 4
    // A size of 0 or below does nothing, not even turning the picture black and white.
    for (const int none : {0, -3}) {
        Picture zero = p;
        RemoveIsolatedPixels(zero, 0, none, zero.Bounds());
        EXPECT_EQ(zero, p) << none << ": not even made black and white";
    }
    // With size 3 the single pixel turns white and the four-pixel group stays.
    RemoveIsolatedPixels(p, 0, 3, p.Bounds());
    EXPECT_EQ(p.Pixel({1, 1}), colors::White);
    EXPECT_EQ(p.Pixel({6, 5}), colors::Black);
    // With size 4 the four-pixel group goes too; this rectangle covers the whole 10×10 picture.
    RemoveIsolatedPixels(p, 0, 4, Rect{0, 0, 10, 10});
    EXPECT_EQ(p.Pixel({6, 5}), colors::White);
}

} // namespace
} // namespace ix::gfx
