// What the tool actions store in the canvas state, read back as the tool engine reads it.
#include "actions/CanvasFixture.h"
#include "support/ActionIds.h"

#include "canvas/StateLabels.h"
#include "gfx/Gradient.h"

namespace ix::actions::test {
namespace {

using canvas::State;
using ToolState = CanvasFixture;
using namespace ix::test::action;

TEST_F(ToolState, ArtisticBrushSizesAndPressures)
{
    struct Case {
        int id;
        std::string size, pressure;
        std::string storedSize, storedPressure, tool;
    };
    const Case cases[] = {
        {33, "", "", "5", "1", "BRUSH_EYE"},                                            // the eye's defaults
        {33, "7", "30", "7", "30", "BRUSH_EYE"}, {30, "0", "", "0", "1", "BRUSH_BLUR"}, // smear: size "0" is digits
        {30, "-5", "x", "2", "1", "BRUSH_BLUR"},                                        // a sign fails the digits test
        {32, "9", "", "9", "", "BRUSH_SLEEK"},                                          // smoothing: no pressure stored
    };
    for (const Case& c : cases) {
        canvas->SetSetting(State::BrushBlurPress, "");
        ASSERT_TRUE(Exec(c.id, {"Pic", c.size, c.pressure})) << c.id;
        EXPECT_EQ(canvas->Setting(State::BrushBlurSize), c.storedSize) << c.id << " " << c.size;
        EXPECT_EQ(canvas->Setting(State::BrushBlurPress), c.storedPressure) << c.id << " " << c.pressure;
        EXPECT_EQ(canvas->Setting(State::Tools), c.tool);
    }
}

TEST_F(ToolState, GradientBrushSizesTheGradientComponent)
{
    struct Case {
        std::string size;
        int side;
        std::string style;
        gfx::GradientStyle stored;
    };
    const Case cases[] = {
        {"1", 4, "LinearV", gfx::GradientStyle::LinearV},
        {"40", 80, "Butterfly", gfx::GradientStyle::Butterfly},
        {"", 4, "RadialRect", gfx::GradientStyle::RadialRect},
        {"abc", 4, "linearv", gfx::GradientStyle::Custom},  // names are compared exactly
        {"3", 6, "Horizontal", gfx::GradientStyle::Custom}, // a fill style, not a gradient style
    };
    for (const Case& c : cases) {
        canvas->Gradient1().SetStyle(gfx::GradientStyle::Diamond); // left over from before
        ASSERT_TRUE(Exec(kCanvasBrushGR, {"Pic", c.size, "255,0,0", "0,0,255", c.style}));
        EXPECT_EQ(canvas->Gradient1().ClientSize(), (gfx::Size{c.side, c.side})) << c.size;
        EXPECT_EQ(canvas->Setting(State::BrushBlurSize), c.side == 80 ? "40" : c.side == 6 ? "3" : "2") << c.size;
        EXPECT_EQ(canvas->Gradient1().Style(), c.stored) << c.style;
        EXPECT_EQ(canvas->Gradient1().BeginColor(), gfx::Color::FromRgb(255, 0, 0));
        EXPECT_EQ(canvas->Gradient1().EndColor(), gfx::Color::FromRgb(0, 0, 255));
    }
}

} // namespace
} // namespace ix::actions::test
