// The selected area an operation works through: its mixing and its offset on a layer.
#include "gfx/ops/SelectedArea.h"
#include "gfx/ops/OpTestSupport.h"

#include <gtest/gtest.h>

using namespace ix::gfx;
using namespace ix::gfx::optest;

TEST(SelectedArea, MixTakesTheTargetExactlyAtFullStrengthAndHalfwayAtHalf)
{
    EXPECT_EQ(MixChannel(0, 255, 255), 255);
    EXPECT_EQ(MixChannel(255, 0, 255), 0);
    EXPECT_EQ(MixChannel(17, 200, 0), 17);
    EXPECT_EQ(MixChannel(0, 255, 128), 128);
    EXPECT_EQ(MixChannel(255, 0, 128), 127);
}

TEST(SelectedArea, LayerOffsetShiftsTheMaskAndClipsTheBox)
{
    const Selection s = RectSelection({20, 20}, {10, 10, 15, 15});
    const SelectedArea area(s, {8, 8}); // the layer's pixel (2, 2) is picture pixel (10, 10)
    EXPECT_EQ(area.At(2, 2), 255);
    EXPECT_EQ(area.At(1, 2), 0);
    EXPECT_EQ(area.Box({4, 4}), (Rect{2, 2, 4, 4}));
    EXPECT_FALSE(area.IsWhole());
    Selection empty;
    EXPECT_TRUE(SelectedArea(empty, {}).IsWhole());
}
