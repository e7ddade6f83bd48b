// Cropping to the selection: a rectangle, an ellipse with soft edges, no selection.
#include "gfx/ops/CropSel.h"
#include "gfx/ops/OpTestSupport.h"

#include <gtest/gtest.h>

using namespace ix::gfx;
using namespace ix::gfx::optest;

TEST(CropSel, RectangleGivesTheBoxExactly)
{
    const Picture p = Ramp({20, 20});
    // The box reads as left, top, right and bottom: 9 − 3 gives a width of 6 and 7 − 4 a height of
    // 3, and the output pixel (x, y) is the source's (x + 3, y + 4).
    const Selection s = RectSelection({20, 20}, {3, 4, 9, 7});
    const Picture out = CropSel(p, SelectedArea(s, {}), colors::White);
    ASSERT_EQ(out.Dimensions(), (Size{6, 3}));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(out.Pixel({x, y}), p.Pixel({x + 3, y + 4}));
}

TEST(CropSel, OutsideAnEllipseTakesTheBackgroundAndSoftPixelsMix)
{
    const Picture p({20, 20}, colors::Black);
    Selection ellipse;
    // The ellipse fills the whole 20 by 20 frame, so the crop keeps that size and only the corners
    // fall outside it.
    ellipse.SelectEllipse({20, 20}, {0, 0, 20, 20}, 255);
    const Picture out = CropSel(p, SelectedArea(ellipse, {}), kRgb(0, 0, 200));
    ASSERT_EQ(out.Dimensions(), (Size{20, 20}));
    EXPECT_EQ(out.Pixel({0, 0}), kRgb(0, 0, 200));
    EXPECT_EQ(out.Pixel({10, 10}), colors::Black);

    // Only a 2 by 2 corner is selected, at strength 128: white mixed with the black background at
    // that strength gives grey 128.
    const Selection soft = RectSelection({20, 20}, {0, 0, 2, 2}, 128);
    const Picture mixed = CropSel(Picture({20, 20}, colors::White), SelectedArea(soft, {}), colors::Black);
    EXPECT_EQ(mixed.Pixel({1, 1}), kRgb(128, 128, 128));
}

TEST(CropSel, WithoutSelectionCopiesAllAndAlphaIsCut)
{
    Picture p = Ramp({5, 5});
    p.SetAlpha({2, 2}, 7);
    EXPECT_EQ(CropSel(p, {}, colors::White), p);
    const Selection s = RectSelection({5, 5}, {2, 2, 4, 4});
    const Picture out = CropSel(p, SelectedArea(s, {}), colors::White);
    // The crop starts at (2, 2), so its (0, 0) is the pixel given alpha 7 and its (1, 1) comes
    // from (3, 3).
    ASSERT_TRUE(out.HasAlpha());
    EXPECT_EQ(out.Alpha({0, 0}), 7);
    EXPECT_EQ(out.Alpha({1, 1}), 255);
    // A selection that misses a layer lying elsewhere gives nothing.
    EXPECT_TRUE(CropSel(p, SelectedArea(s, {100, 100}), colors::White).IsEmpty());
}
