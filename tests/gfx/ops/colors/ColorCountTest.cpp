// Counting the distinct colours of a picture or of an area.
#include "gfx/ops/colors/ColorCount.h"
#include "gfx/ops/OpTestSupport.h"

#include <gtest/gtest.h>

namespace ix::gfx {
namespace {

using namespace optest;

TEST(ProcColorCount, DistinctColoursAreaAndFormats)
{
    Picture p(Size{4, 4}, colors::White);
    p.SetPixel({0, 0}, colors::Black);
    p.SetPixel({3, 3}, Color::FromRgb(1, 2, 3));
    p.SetPixel({3, 2}, Color::FromRgb(1, 2, 3));
    EXPECT_EQ(CountColors(p, p.Bounds()), 3);
    EXPECT_EQ(CountColors(p, Rect{1, 1, 3, 3}), 1);
    EXPECT_EQ(CountColors(p, Rect{-100, -100, 1, 1}), 2 - 1);
    EXPECT_EQ(CountColors(p, Rect{10, 10, 20, 20}), 0);
    EXPECT_EQ(CountColors(Picture(Size{3, 3}, colors::Black, PixelFormat::BlackWhite1), Rect{0, 0, 3, 3}), 2);
}

} // namespace
} // namespace ix::gfx
