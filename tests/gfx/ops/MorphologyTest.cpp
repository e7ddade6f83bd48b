// Dilation, erosion, opening and closing.
#include "gfx/ops/Morphology.h"
#include "gfx/ops/OpTestSupport.h"

#include <gtest/gtest.h>

namespace ix::gfx {
namespace {

using namespace optest;

TEST(Morphology, DilateErodeOpenClose)
{
    Picture dot({7, 7}, colors::Black);
    dot.SetPixel({3, 3}, colors::White);
    Picture d = dot;
    // Dilation of radius 1 spreads the single white pixel over the 3 × 3 square around it. (2, 2)
    // turns white, while (1, 1), two steps away, stays black.
    Morphology(d, MorphOp::Dilate, 1);
    EXPECT_EQ(d.Pixel({2, 2}), colors::White);
    EXPECT_EQ(d.Pixel({1, 1}), colors::Black);
    Morphology(d, MorphOp::Erode, 1);
    EXPECT_EQ(d, dot) << "a 3 × 3 square erodes back to its centre";
    Picture o = dot;
    // Opening erodes first, so the lone white pixel is gone before the dilation could bring it
    // back.
    Morphology(o, MorphOp::Open, 1);
    EXPECT_EQ(o.Pixel({3, 3}), colors::Black) << "opening removes a light speck";
    Picture hole({7, 7}, colors::White);
    hole.SetPixel({3, 3}, colors::Black);
    // Closing dilates first, so the white around the black pixel covers it before erosion.
    Morphology(hole, MorphOp::Close, 1);
    EXPECT_EQ(hole.Pixel({3, 3}), colors::White) << "closing fills a dark speck";
    Picture same = dot;
    Morphology(same, MorphOp::Dilate, 0);
    EXPECT_EQ(same, dot);
}

} // namespace
} // namespace ix::gfx
