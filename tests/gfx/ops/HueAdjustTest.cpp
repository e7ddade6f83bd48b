// The colour effects: hue, saturation, lightness, value and the RGB channels.
#include "gfx/ops/HueAdjust.h"
#include "gfx/ops/OpTestSupport.h"
#include "gfx/ops/RgbAdjust.h"

#include <gtest/gtest.h>

namespace ix::gfx {
namespace {

using namespace optest;

TEST(ColourEffects, HueSaturationLightnessValueAndChannels)
{
    // One case per effect: a name for failure output, the operation, and the colour before and
    // after.
    struct Case {
        const char* what;
        void (*apply)(Picture&);
        Color in, out;
    };
    // Worked values: red's hue 0 plus 120 is green, minus 120 wraps to 240, blue, and 360 is a
    // full turn; (200,100,0) without saturation keeps HSL lightness (200+0)/2 = 100; the channel
    // case clamps 10+5, 20−30, 30+300 to 15, 0, 255.
    const Case cases[] = {
        {"hue +120", [](Picture& p) { HueAdjust(p, HueModel::Hsl, 120, 0, 0); }, Rgb(255, 0, 0), Rgb(0, 255, 0)},
        {"hue -120 hsv", [](Picture& p) { HueAdjust(p, HueModel::Hsv, -120, 0, 0); }, Rgb(255, 0, 0), Rgb(0, 0, 255)},
        {"no saturation", [](Picture& p) { HueAdjust(p, HueModel::Hsl, 0, -100, 0); }, Rgb(200, 100, 0),
         Rgb(100, 100, 100)},
        {"full lightness", [](Picture& p) { HueAdjust(p, HueModel::Hsl, 0, 0, 100); }, Rgb(20, 90, 10),
         Rgb(255, 255, 255)},
        {"no value", [](Picture& p) { HueAdjust(p, HueModel::Hsv, 0, 0, -100); }, Rgb(20, 90, 10), Rgb(0, 0, 0)},
        {"nothing", [](Picture& p) { HueAdjust(p, HueModel::Hsv, 360, 0, 0); }, Rgb(20, 90, 10), Rgb(20, 90, 10)},
        {"rgb", [](Picture& p) { RgbAdjust(p, 5, -30, 300); }, Rgb(10, 20, 30), Rgb(15, 0, 255)},
        {"brightness", [](Picture& p) { Brightness(p, 100); }, Rgb(10, 20, 30), Rgb(255, 255, 255)},
        {"darker", [](Picture& p) { Brightness(p, -10); }, Rgb(10, 20, 30), Rgb(0, 0, 5)},
    };
    for (const Case& c : cases) {
        // A uniform 2×2 picture, so pixel (1,1) stands for every pixel.
        Picture p({2, 2}, c.in);
        c.apply(p);
        EXPECT_EQ(p.Pixel({1, 1}), c.out) << c.what;
    }
}

} // namespace
} // namespace ix::gfx
