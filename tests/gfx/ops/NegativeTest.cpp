// The negative: through the selection, twice over, through a soft mask.
#include "gfx/ops/Negative.h"
#include "gfx/ops/OpTestSupport.h"

#include <gtest/gtest.h>

using namespace ix::gfx;
using namespace ix::gfx::optest;

TEST(Negative, InvertsOnlyTheSelectedPixels)
{
    Picture p = Ramp({10, 10});
    const Picture before = p;
    const Selection s = RectSelection({10, 10}, {2, 3, 5, 6});
    // Rect {2, 3, 5, 6} holds columns 2 to 4 and rows 3 to 5, right and bottom excluded, matching
    // the inside test below.
    Negative(p, SelectedArea(s, {}));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const Color o = before.Pixel({x, y});
            const bool inside = x >= 2 && x < 5 && y >= 3 && y < 6;
            const Color expected = inside ? kRgb(255 - o.R(), 255 - o.G(), 255 - o.B()) : o;
            ASSERT_EQ(p.Pixel({x, y}), expected) << x << "," << y;
        }
}

TEST(Negative, WholePictureTwiceRestoresItAndKeepsAlpha)
{
    Picture p = Ramp({6, 4});
    p.SetAlpha({1, 1}, 40);
    const Picture before = p;
    Negative(p);
    // Ramp pixel (0, 0) is (0, 0, 100), so its negative is (255, 255, 155).
    EXPECT_EQ(p.Pixel({0, 0}), kRgb(255, 255, 155));
    // Alpha is not inverted: the 40 set at (1, 1) survives the negative.
    EXPECT_EQ(p.Alpha({1, 1}), 40);
    Negative(p);
    EXPECT_EQ(p, before);
}

TEST(Negative, SoftMaskMixesAndBlackWhiteBecomesColour)
{
    Picture p({4, 4}, colors::Black);
    const Selection s = RectSelection({4, 4}, {0, 0, 4, 4}, 128);
    Negative(p, SelectedArea(s, {}));
    // Black mixed half way toward its negative, white, through a mask of 128 gives 128 in each
    // channel.
    EXPECT_EQ(p.Pixel({3, 3}), kRgb(128, 128, 128));

    Picture bw({8, 2}, colors::White, PixelFormat::BlackWhite1);
    Negative(bw);
    // The one-bit picture comes back as Bgr24, with white inverted to black.
    EXPECT_EQ(bw.Format(), PixelFormat::Bgr24);
    EXPECT_EQ(bw.Pixel({7, 1}), colors::Black);
}
