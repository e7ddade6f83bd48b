// Tiling a picture across and down, and the counts and sizes it refuses.
#include "gfx/ops/MakeTile.h"
#include "gfx/GfxError.h"
#include "gfx/ops/OpTestSupport.h"

#include <gtest/gtest.h>

using namespace ix::gfx;
using namespace ix::gfx::optest;

TEST(MakeTile, RepeatsThePictureAcrossAndDown)
{
    Picture tile({2, 1});
    tile.SetPixel({0, 0}, colors::Red);
    tile.SetPixel({1, 0}, colors::Yellow);
    tile.SetAlpha({1, 0}, 9);
    // Three copies across and two down of the 2 × 1 tile give 6 × 2. Column x takes tile column x
    // % 2, alpha included, so the alpha of 9 repeats in every odd column.
    const Picture out = MakeTile(tile, 3, 2);
    ASSERT_EQ(out.Dimensions(), (Size{6, 2}));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(out.Pixel({x, y}), x % 2 == 0 ? colors::Red : colors::Yellow);
            EXPECT_EQ(out.Alpha({x, y}), x % 2 == 0 ? 255 : 9);
        }
    EXPECT_EQ(MakeTile(tile, 1, 1), tile);
}

TEST(MakeTile, RefusesBadCountsAndOversizedResults)
{
    const Picture tile({3, 3});
    EXPECT_THROW(MakeTile(tile, 0, 1), GfxError);
    EXPECT_THROW(MakeTile(tile, 1, -1), GfxError);
    // 3 × 2^30 columns exceed the int range; this throws GfxError just as the zero and negative
    // counts do.
    EXPECT_THROW(MakeTile(tile, 1 << 30, 1), GfxError);
    // An empty tile gives an empty picture instead of an error, even for a valid count.
    EXPECT_TRUE(MakeTile(Picture(), 2, 2).IsEmpty());
}
