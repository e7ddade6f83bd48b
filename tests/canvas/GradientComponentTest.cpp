// The canvas's gradient component renders its gradient at its own size, afresh whenever
// its colours, style or size change.
#include "canvas/GradientComponent.h"

#include <gtest/gtest.h>

namespace {

using ix::canvas::GradientComponent;
using ix::gfx::Color;
using ix::gfx::GradientStyle;
using ix::gfx::Size;

TEST(GradientComponent, RunsFromStartToEndAtItsSize)
{
    GradientComponent g("Gradient1");
    EXPECT_EQ(g.BeginColor(), ix::gfx::colors::Yellow); // the canvas's Gradient1 colours
    EXPECT_EQ(g.EndColor(), ix::gfx::colors::Fuchsia);
    g.SetBeginColor(Color::FromRgb(0, 0, 0));
    g.SetEndColor(Color::FromRgb(250, 100, 0));
    g.SetStyle(GradientStyle::LinearH);
    g.SetBounds(0, 0, 11, 3);
    EXPECT_EQ(g.Rendered().Dimensions(), (Size{11, 3}));
    EXPECT_EQ(g.Rendered().Pixel({0, 1}), Color::FromRgb(0, 0, 0));
    EXPECT_EQ(g.Rendered().Pixel({5, 1}), Color::FromRgb(125, 50, 0));
    EXPECT_EQ(g.Rendered().Pixel({10, 1}), Color::FromRgb(250, 100, 0));
    g.SetStyle(GradientStyle::LinearV);
    g.SetHeight(11);
    EXPECT_EQ(g.Rendered().Dimensions(), (Size{11, 11}));
    EXPECT_EQ(g.Rendered().Pixel({3, 0}), Color::FromRgb(0, 0, 0));
    EXPECT_EQ(g.Rendered().Pixel({3, 10}), Color::FromRgb(250, 100, 0));
}

} // namespace
