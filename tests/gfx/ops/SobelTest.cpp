// The Sobel edge filter: flat is black, a step is bright, every thread count the same.
#include "gfx/ops/Sobel.h"
#include "gfx/ops/OpTestSupport.h"
#include "support/ThreadCounts.h"

#include <gtest/gtest.h>

namespace ix::gfx {
namespace {

using namespace optest;

TEST(ProcSobel, FlatIsBlackStepIsBright)
{
    Picture flat(Size{5, 5}, Color::FromRgb(90, 90, 90));
    Sobel(flat);
    EXPECT_EQ(flat.Pixel({2, 2}), colors::Black);
    Picture step(Size{6, 3}, colors::Black);
    for (int y = 0; y < 3; ++y)
        for (int x = 3; x < 6; ++x) step.SetPixel({x, y}, colors::White);
    Sobel(step);
    EXPECT_EQ(step.Pixel({2, 1}), colors::White);
    EXPECT_EQ(step.Pixel({0, 1}), colors::Black);
}

TEST(ProcSobel, SameBytesForEveryThreadCount)
{
    for (const Size size : {Size{41, 37}, Size{1, 9}, Size{9, 1}, Size{30, 2}}) {
        const Picture src = ixtest::RandomPicture(size, 3, false);
        ixtest::ExpectSameInPlaceForEveryThreadCount(src, [&](Picture& p) { Sobel(p); });
    }
}

} // namespace
} // namespace ix::gfx
