// Contrast: spreading from middle grey, or flattening towards it.
#include "gfx/ops/Contrast.h"
#include "gfx/ops/OpTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ix::gfx;
using namespace ix::gfx::optest;

TEST(Effects, ContrastSpreadsFromMiddleGreyOrFlattens)
{
    struct Case {
        int amount;
        Color in, out;
    };
    const std::vector<Case> cases = {
        {0, kRgb(100, 150, 200), kRgb(100, 150, 200)},    {100, kRgb(100, 150, 200), kRgb(0, 255, 255)},
        {-100, kRgb(100, 150, 200), kRgb(128, 128, 128)}, {-50, kRgb(0, 128, 255), kRgb(64, 128, 192)},
        {500, kRgb(127, 129, 0), kRgb(0, 255, 0)}, // beyond 100 counts as 100
    };
    for (const Case& c : cases) {
        Picture p({1, 1}, c.in);
        Contrast(p, c.amount);
        EXPECT_EQ(p.Pixel({0, 0}), c.out) << c.amount;
    }
}
