// The colour models of the colour effects: round trips and known values.
#include "gfx/ops/hue/ColorSpaces.h"
#include "gfx/ops/OpTestSupport.h"

#include <gtest/gtest.h>

namespace ix::gfx {
namespace {

using namespace optest;

TEST(ColorSpaces, RoundTripsAndKnownValues)
{
    for (const Color c :
         {Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(255, 0, 0), Rgb(12, 200, 99), Rgb(128, 64, 250), Rgb(7, 7, 8)}) {
        EXPECT_EQ(Color::FromBgr(HslToRgb(RgbToHsl(c.ToBgr()))), c) << c.Value();
        EXPECT_EQ(Color::FromBgr(HsvToRgb(RgbToHsv(c.ToBgr()))), c) << c.Value();
    }
    const HueColor green = RgbToHsl(Rgb(0, 255, 0).ToBgr());
    EXPECT_DOUBLE_EQ(green.h, 120.0);
    EXPECT_DOUBLE_EQ(green.s, 1.0);
    EXPECT_DOUBLE_EQ(green.l, 0.5);
}

} // namespace
} // namespace ix::gfx
