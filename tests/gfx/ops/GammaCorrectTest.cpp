// Gamma correction: mid-tones bend, black and white stay.
#include "gfx/ops/GammaCorrect.h"
#include "gfx/ops/OpTestSupport.h"

#include <gtest/gtest.h>

using namespace ix::gfx;
using namespace ix::gfx::optest;

TEST(Effects, GammaBendsMidTonesAndKeepsTheEnds)
{
    Picture p({3, 1});
    p.SetPixel({0, 0}, colors::Black);
    p.SetPixel({1, 0}, kRgb(64, 128, 192));
    p.SetPixel({2, 0}, colors::White);
    Picture lighter = p;
    // Gamma 2.0 raises the mid-tone 64 while black and white keep their ends.
    GammaCorrect(lighter, 2.0);
    EXPECT_EQ(lighter.Pixel({0, 0}), colors::Black);
    EXPECT_EQ(lighter.Pixel({2, 0}), colors::White);
    EXPECT_GT(lighter.Pixel({1, 0}).R(), 64);
    Picture same = p;
    // Gamma 0, a negative gamma and 1.0 must each leave the picture unchanged, checked together
    // after all three.
    GammaCorrect(same, 0);
    GammaCorrect(same, -1);
    GammaCorrect(same, 1.0);
    EXPECT_EQ(same, p);
}
