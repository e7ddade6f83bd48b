// Equalization spreads the tones of the selected pixels.
#include "gfx/ops/Equalize.h"
#include "gfx/ops/OpTestSupport.h"

#include <gtest/gtest.h>

namespace ix::gfx {
namespace {

using namespace optest;

TEST(ColourEffects, EqualizeSpreadsTheTonesOfTheSelection)
{
    // Sixteen greys 100..115, one tone per pixel, for the luminance histogram to spread over
    // 0..255.
    Picture p({16, 1});
    for (int x = 0; x < 16; ++x) p.SetPixel({x, 0}, Rgb(100 + x, 100 + x, 100 + x));
    // Copied before equalizing so the per-channel mode starts from the same greys.
    Picture each = p;
    Equalize(p, EqualizeMode::Luminance);
    EXPECT_EQ(p.Pixel({0, 0}), Rgb(0, 0, 0));
    EXPECT_EQ(p.Pixel({15, 0}), Rgb(255, 255, 255));
    Equalize(each, EqualizeMode::EachChannel);
    EXPECT_EQ(each.Pixel({15, 0}), Rgb(255, 255, 255));
    Picture flat({4, 4}, Rgb(60, 70, 80));
    const Picture before = flat;
    Equalize(flat, EqualizeMode::EachChannel);
    EXPECT_EQ(flat, before) << "one tone has nothing to spread";
    // Only the selected half changes, and its own histogram counts.
    Picture half({16, 1});
    for (int x = 0; x < 16; ++x) half.SetPixel({x, 0}, Rgb(100 + x, 100 + x, 100 + x));
    const Selection s = Box({16, 1}, {8, 0, 16, 1});
    Equalize(half, EqualizeMode::Luminance, SelectedArea(s, {}));
    // Pixel 7 lies outside the box and keeps 107; pixel 8 holds 108, the darkest selected tone, so
    // it turns black.
    EXPECT_EQ(half.Pixel({7, 0}), Rgb(107, 107, 107));
    EXPECT_EQ(half.Pixel({8, 0}), Rgb(0, 0, 0));
}

} // namespace
} // namespace ix::gfx
