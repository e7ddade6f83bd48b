// The relief effects: the bump map and the user filter.
#include "gfx/ops/Relief.h"
#include "gfx/ops/OpTestSupport.h"

#include <gtest/gtest.h>

namespace ix::gfx {
namespace {

using namespace optest;

TEST(Relief, BumpMapLightsSlopesAndKeepsFlats)
{
    Picture flat({8, 8}, Rgb(90, 120, 150));
    const Picture before = flat;
    // A uniform picture has no slope anywhere, so the bump map must leave every pixel as it was.
    BumpMap(flat, 135, 45, 3);
    EXPECT_EQ(flat, before);
    Picture step({20, 10}, Rgb(100, 100, 100));
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x) step.SetPixel({x, y}, Rgb(200, 200, 200));
    BumpMap(step, 180, 45, 5); // light from the left: the rising edge faces it
    EXPECT_GT(step.Pixel({9, 5}).R(), 100) << "slope toward the light brightens";
    // This runs on the output of the first call; with the light now from the right, the top of the
    // edge at x = 10 faces away and must darken.
    BumpMap(step, 0, 45, 5);
    EXPECT_LT(step.Pixel({10, 5}).R(), 200);
}

TEST(Relief, UserFilterIdentityBoxAndBias)
{
    Picture dot({5, 5}, colors::Black);
    dot.SetPixel({2, 2}, Rgb(90, 180, 255));
    Picture p = dot;
    UserFilter(p, {0, 0, 0, 0, 1, 0, 0, 0, 0}, 1, 0);
    EXPECT_EQ(p, dot);
    UserFilter(p, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 9, 0);
    // The box sum at (1,1) covers only the dot (2,2): 90/9 = 10, 180/9 = 20, 255/9 = 28.3,
    // truncated to 28.
    EXPECT_EQ(p.Pixel({1, 1}), Rgb(10, 20, 28));
    EXPECT_EQ(p.Pixel({0, 0}), colors::Black);
    Picture q = dot;
    // At (0,0) the black pixel gives -0, and adding the bias of 255 yields white.
    UserFilter(q, {0, 0, 0, 0, -1, 0, 0, 0, 0}, 0, 255);
    EXPECT_EQ(q.Pixel({0, 0}), colors::White) << "divisor 0 counts as 1; bias added";
}

} // namespace
} // namespace ix::gfx
