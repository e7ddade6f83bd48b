/*
 * Tests RenderGradient and GradientBox. Every gradient style is rendered at 21 × 11 and must show
 * the begin colour and end colour exactly at its own two points, with more than 50 pixels in
 * between. Further tests check the rounding at a linear midpoint, rendering at 1 × 1, lookup of
 * style names, and that GradientBox renders again after each setter and hands out an independent
 * copy of its image.
 */
#include "gfx/GfxError.h"
#include "gfx/GradientBox.h"

#include <gtest/gtest.h>

using namespace ix::gfx;

namespace {
const Color kBegin = Color::FromRgb(250, 10, 0);
const Color kEnd = Color::FromRgb(0, 200, 100);
} // namespace

TEST(Gradient, EveryStyleShowsItsBeginAndEndColours)
{
    struct Case {
        GradientStyle style;
        Point begin;
        Point end;
    } cases[] = {
        {GradientStyle::Custom, {0, 5}, {20, 5}},      {GradientStyle::RadialC, {10, 5}, {0, 0}},
        {GradientStyle::RadialT, {10, 0}, {0, 10}},    {GradientStyle::RadialB, {10, 10}, {20, 0}},
        {GradientStyle::RadialL, {0, 5}, {20, 0}},     {GradientStyle::RadialR, {20, 5}, {0, 10}},
        {GradientStyle::RadialTL, {0, 0}, {20, 10}},   {GradientStyle::RadialTR, {20, 0}, {0, 10}},
        {GradientStyle::RadialBL, {0, 10}, {20, 0}},   {GradientStyle::RadialBR, {20, 10}, {0, 0}},
        {GradientStyle::LinearH, {0, 3}, {20, 3}},     {GradientStyle::LinearV, {4, 0}, {4, 10}},
        {GradientStyle::ReflectedH, {20, 2}, {10, 2}}, {GradientStyle::ReflectedV, {3, 10}, {3, 5}},
        {GradientStyle::DiagonalLF, {0, 0}, {20, 10}}, {GradientStyle::DiagonalLB, {0, 10}, {20, 0}},
        {GradientStyle::DiagonalRF, {20, 0}, {0, 10}}, {GradientStyle::DiagonalRB, {20, 10}, {0, 0}},
        {GradientStyle::ArrowL, {0, 5}, {20, 0}},      {GradientStyle::ArrowR, {20, 5}, {0, 10}},
        {GradientStyle::ArrowU, {10, 0}, {0, 10}},     {GradientStyle::ArrowD, {10, 10}, {20, 0}},
        {GradientStyle::Diamond, {10, 5}, {20, 10}},   {GradientStyle::Butterfly, {10, 0}, {0, 5}},
        {GradientStyle::RadialRect, {10, 5}, {7, 0}},
    };
    // The table must list every style, so a style added without a case fails here before any
    // rendering is done.
    ASSERT_EQ(std::size(cases), static_cast<std::size_t>(kGradientStyleCount));
    for (const auto& c : cases) {
        const Picture p = RenderGradient({21, 11}, kBegin, kEnd, c.style);
        // Names are indexed by the enum's value, so their order follows the enum.
        const auto name = kGradientStyleNames[static_cast<std::size_t>(c.style)];
        EXPECT_EQ(p.Pixel(c.begin), kBegin) << name;
        EXPECT_EQ(p.Pixel(c.end), kEnd) << name;
        // Somewhere in between, neither colour.
        int between = 0;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 21; ++x) between += p.Pixel({x, y}) != kBegin && p.Pixel({x, y}) != kEnd;
        // More than 50 of the 231 pixels must be neither end colour, which rules out a picture
        // that simply splits into two solid halves.
        EXPECT_GT(between, 50) << name;
    }
}

TEST(Gradient, LinearMidpointIsTheMeanColour)
{
    const Picture p = RenderGradient({3, 1}, colors::Black, colors::White, GradientStyle::LinearH);
    // The middle of three pixels sits halfway between 0 and 255; 127.5 comes out as 128.
    EXPECT_EQ(p.Pixel({1, 0}), Color::FromRgb(128, 128, 128));
    const Picture one = RenderGradient({1, 1}, colors::Black, colors::White, GradientStyle::RadialTL);
    EXPECT_EQ(one.Dimensions(), (Size{1, 1}));
}

TEST(Gradient, StyleNames)
{
    EXPECT_EQ(GradientStyleByName("Custom"), GradientStyle::Custom);
    // Lookup is exact and case-sensitive: "linearh" finds nothing, while the right spellings map
    // to their enum values, such as 24 and 20.
    EXPECT_EQ(static_cast<int>(*GradientStyleByName("RadialRect")), 24);
    EXPECT_EQ(static_cast<int>(*GradientStyleByName("ArrowU")), 20);
    EXPECT_EQ(GradientStyleByName("linearh"), std::nullopt);
}

TEST(GradientBox, RerendersOnEveryChangeAndHandsOutCopies)
{
    GradientBox box;
    // Before any size has been set, the box holds an empty image.
    EXPECT_TRUE(box.Image().IsEmpty());
    box.SetBeginColor(kBegin);
    box.SetEndColor(kEnd);
    box.SetStyle(GradientStyle::LinearV);
    box.SetHeight(4);
    box.SetWidth(4);
    EXPECT_EQ(box.Image().Dimensions(), (Size{4, 4}));
    // LinearV runs from top to bottom, so the bottom row of a 4 × 4 box has the end colour.
    EXPECT_EQ(box.Image().Pixel({0, 3}), kEnd);
    box.SetSize({80, 80});
    EXPECT_EQ(box.Image(), RenderGradient({80, 80}, kBegin, kEnd, GradientStyle::LinearV));
    Picture copy = box.CopyImage();
    // Blackening the copy must leave the box's own image unchanged.
    copy.Fill(colors::Black);
    EXPECT_EQ(box.Image().Pixel({0, 0}), kBegin);
    // A negative size throws and keeps both the old width and the old image.
    EXPECT_THROW(box.SetSize({-1, 3}), GfxError);
    EXPECT_EQ(box.Width(), 80);
    EXPECT_EQ(box.Image().Dimensions(), (Size{80, 80}));
}
