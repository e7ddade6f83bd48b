// Contrast: spreading from middle grey, or flattening towards it.
#include "gfx/ops/Contrast.h"
#include "gfx/ops/OpTestSupport.h"
#include "gfx/ops/RgbAdjust.h"
#include "support/ThreadCounts.h"

#include <gtest/gtest.h>

#include <initializer_list>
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

// The contrast page applies both curves in one pass: the bytes of Contrast then
// Brightness, over the whole picture, a soft selection (mixed after each curve) and a
// rectangle, and a black-and-white picture left alone when neither curve changes anything.
TEST(Effects, ContrastAndBrightnessInOnePassMatchTheTwoCalls)
{
    struct Case {
        int amount, brightness;
    };
    const Case cases[] = {{30, 10}, {0, 45}, {-60, 0}, {100, -100}, {-100, 100}, {75, -20}, {500, 300}};
    const Size size{67, 41};
    const Picture src = ixtest::RandomPicture(size, 5, false);
    const Selection soft = SoftEllipse(size, {4, 3, 60, 38}, 5);
    ASSERT_FALSE(soft.IsSolid());
    const Selection rect = Box(size, {7, 5, 50, 30});
    for (const Case& c : cases)
        for (const Selection* selection : std::initializer_list<const Selection*>{nullptr, &soft, &rect}) {
            SCOPED_TRACE(testing::Message() << c.amount << ", " << c.brightness << (selection ? ", selection" : ""));
            const SelectedArea area = selection ? SelectedArea(*selection, {}) : SelectedArea();
            Picture twice = src;
            Contrast(twice, c.amount, area);
            Brightness(twice, c.brightness, area);
            Picture once = src;
            ContrastAndBrightness(once, c.amount, c.brightness, area);
            EXPECT_TRUE(once == twice);
            EXPECT_FALSE(once == src);
        }
    Picture page({20, 9});
    page.ConvertTo(PixelFormat::BlackWhite1);
    ContrastAndBrightness(page, 0, 0);
    EXPECT_EQ(page.Format(), PixelFormat::BlackWhite1);
    ContrastAndBrightness(page, 0, 20);
    EXPECT_EQ(page.Format(), PixelFormat::Bgr24);
}
