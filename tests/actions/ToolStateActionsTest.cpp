// What the tool actions store in the canvas state, read back as the tool engine reads it.
#include "actions/CanvasFixture.h"

#include "canvas/StateLabels.h"

namespace ix::actions::test {
namespace {

using canvas::State;
using ToolState = CanvasFixture;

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
    const std::pair<std::string, int> cases[] = {{"1", 4}, {"40", 80}, {"", 4}, {"abc", 4}};
    for (const auto& [size, side] : cases) {
        ASSERT_TRUE(Exec(37, {"Pic", size, "255,0,0", "0,0,255", "Horizontal"}));
        EXPECT_EQ(canvas->Gradient1().ClientSize(), (gfx::Size{side, side})) << size;
        EXPECT_EQ(canvas->Setting(State::BrushBlurSize), side == 80 ? "40" : "2") << size;
    }
}

} // namespace
} // namespace ix::actions::test
