// Copying one picture onto another through a mask.
#include "gfx/ops/MaskedCopy.h"
#include "gfx/ops/OpTestSupport.h"

#include <gtest/gtest.h>

using namespace ix::gfx;
using namespace ix::gfx::optest;

TEST(MaskedCopy, CopiesThroughTheMaskOnlyWhereBothPicturesLie)
{
    Picture dst({10, 10}, colors::White);
    const Picture src({6, 6}, colors::Black);
    Selection s;
    // Columns 4 to 9 are selected, but src is only 6 × 6 at the origin. Only columns 4 and 5 of
    // rows 0 to 5 are both selected and covered.
    s.SelectRect({10, 10}, {4, 0, 10, 10}, 255);
    MaskedCopy(dst, src, SelectedArea(s, {}));
    EXPECT_EQ(dst.Pixel({5, 5}), colors::Black);
    EXPECT_EQ(dst.Pixel({3, 5}), colors::White); // not selected
    EXPECT_EQ(dst.Pixel({7, 5}), colors::White); // beyond the source
    // 2 selected columns by 6 source rows: 12 changed pixels.
    EXPECT_EQ(CountDifferent(dst, Picture({10, 10}, colors::White)), 2 * 6);

    Picture soft({2, 2}, colors::White);
    const Selection half = RectSelection({2, 2}, {0, 0, 2, 2}, 128);
    MaskedCopy(soft, Picture({2, 2}, colors::Black), SelectedArea(half, {}));
    // Black over white through a mask of 128 of 255 leaves 127 in each channel.
    EXPECT_EQ(soft.Pixel({0, 0}), kRgb(127, 127, 127));
}
