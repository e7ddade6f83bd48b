/*
 * Tests a horizontal ruler, 300 by 40 pixels, placed in a 300 by 60 form. Each test changes the
 * ruler's settings, renders the whole form through the platform text renderer and reads pixels
 * back. Tick ink is found by its exact white, which is the font colour set in the fixture, against
 * the gray ruler background. The cases cover the defaults, tick placement from scale and scroll
 * position, label ticks and their numbers, inverted and vertical rulers, settings that must draw
 * nothing, grips and the click event.
 */
#include "ui/Ruler.h"
#include "ui/Form.h"
#include "ui/Platform.h"
#include "ui/Render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace ix::ui;
using ix::gfx::Color;
using ix::gfx::Surface;
using ix::gfx::ToArgb;

namespace {

struct RulerTest : ::testing::Test {
    Form form{"F"};
    Ruler* ruler = nullptr;
    RulerTest()
    {
        form.SetClientSize({300, 60});
        ruler = &form.Add<Ruler>("HorizRuler");
        // The ruler is 40 rows high, so row 39 is its bottom row, where every tick of a horizontal
        // ruler reaches.
        ruler->SetBounds(0, 0, 300, 40);
        Font f = ruler->Font();
        // TickColumns below matches this white exactly, so ticks must be drawn in the font colour
        // to be found.
        f.color = Color::FromRgb(255, 255, 255);
        f.height = 15;
        ruler->SetFont(f);
    }
    Surface Render() { return RenderToSurface(form, ThePlatform().Text()); }
    // The columns of the bottom row that carry tick ink.
    std::vector<int> TickColumns(const Surface& s, int row)
    {
        std::vector<int> out;
        // Only the ruler's 300 columns are scanned. The match is exact, so blended, non-white
        // label pixels are never taken for ticks.
        for (int x = 0; x < 300; ++x)
            if (s.At({x, row}) == ToArgb(Color::FromRgb(255, 255, 255))) out.push_back(x);
        return out;
    }
};

TEST_F(RulerTest, DefaultsAreTheCanvasRulerSettings)
{
    EXPECT_EQ(ruler->Color(), ix::gfx::colors::Gray);
    EXPECT_EQ(ruler->DotsPerUnit(), 1.0);
    EXPECT_EQ(ruler->TickFrequency(), 10.0);
    EXPECT_EQ(ruler->LabelFrequency(), 100.0);
    EXPECT_EQ(ruler->GripBase(), 1);
    EXPECT_EQ(ruler->MaxGripHeight(), 15);
    EXPECT_EQ(ruler->Direction(), Orientation::Horizontal);
}

TEST_F(RulerTest, TicksFollowScaleAndViewPosition)
{
    struct Case {
        double dpu, view, tick;
        std::vector<int> first; // first tick columns on the bottom row
    };
    // A tick for unit u lands at column (u - view) * dpu. For example, with dpu 2 and view 0, unit
    // 10 lands on column 20. With dpu 1 and view 5, unit 10 lands on column 5.
    const Case cases[] = {
        {1.0, 0.0, 10.0, {0, 10, 20, 30}}, {2.0, 0.0, 10.0, {0, 20, 40, 60}}, {1.0, 5.0, 10.0, {5, 15, 25, 35}},
        {8.0, 0.0, 1.0, {0, 8, 16, 24}},   {0.5, 30.0, 10.0, {0, 5, 10, 15}}, // units 30, 40, 50, ... 5 px apart
    };
    for (const Case& c : cases) {
        ruler->SetDotsPerUnit(c.dpu);
        ruler->SetViewPosition(c.view);
        ruler->SetTickFrequency(c.tick);
        const auto cols = TickColumns(Render(), 39);
        // Only a prefix is compared, so further ticks to the right may be present.
        ASSERT_GE(cols.size(), c.first.size()) << c.dpu << " " << c.view;
        for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(cols[i], c.first[i]) << c.dpu << " " << c.view;
    }
}

TEST_F(RulerTest, LabelTicksAreLongerAndCarryNumbers)
{
    const Surface s = Render();
    const int row = 40 - 40 / 2; // top of a label tick, below a minor tick's reach
    const auto longTicks = TickColumns(s, row);
    EXPECT_EQ(longTicks, (std::vector<int>{0, 100, 200}));
    int labelInk = 0;
    // The block just right of the tick at column 100 is taken as the label's place. Any non-gray
    // pixel counts, including blended glyph edges.
    for (int y = 0; y < 18; ++y)
        for (int x = 102; x < 125; ++x) labelInk += s.At({x, y}) != ToArgb(ix::gfx::colors::Gray);
    EXPECT_GT(labelInk, 10); // "100"
    EXPECT_EQ(Ruler::LabelText(100), "100");
    EXPECT_EQ(Ruler::LabelText(-20), "-20");
    EXPECT_EQ(Ruler::LabelText(2.5), "2.5");
}

TEST_F(RulerTest, InvertedTicksGrowFromTheOtherEdge)
{
    ruler->SetInverted(true);
    // Row 0 is white and row 39 gray at this column, so an inverted tick starts at the top edge
    // instead of the bottom.
    const Surface s = Render();
    // Unit 290, counted from the far end, lies on column 9.
    EXPECT_EQ(s.At({9, 0}), ToArgb(Color::FromRgb(255, 255, 255)));
    EXPECT_EQ(s.At({9, 39}), ToArgb(ix::gfx::colors::Gray));
}

TEST_F(RulerTest, InvertedScaleCountsFromTheFarEnd)
{
    const auto white = ToArgb(Color::FromRgb(255, 255, 255));
    const auto inkIn = [&](const Surface& s, int x0, int x1, int y0, int y1) {
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) ink += s.At({x, y}) != ToArgb(ix::gfx::colors::Gray);
        return ink;
    };
    ruler->SetInverted(true);
    Surface s = Render();
    // Row 15 is reached by the label ticks only (they grow 20 rows down from the top).
    EXPECT_EQ(TickColumns(s, 15), (std::vector<int>{99, 199, 299})) << "units 200, 100 and 0 from the right";
    // Label ticks now hang from the top, so the numbers sit in the lower rows, 22 to 39, and to
    // the left of their tick.
    EXPECT_GT(inkIn(s, 175, 198, 22, 40), 10) << "the number 100 left of its tick";
    EXPECT_EQ(inkIn(s, 201, 230, 22, 40), 0) << "nothing right of it";
    ruler->SetViewPosition(50);
    s = Render();
    // With view 50, unit 300 maps to 299 - 250 = 49.
    EXPECT_EQ(TickColumns(s, 15), (std::vector<int>{49, 149, 249})) << "units 300, 200 and 100 scrolled in view";

    // The client area grows first so that the 250-row vertical ruler fits inside the form.
    form.SetClientSize({300, 260});
    ruler->SetDirection(Orientation::Vertical);
    ruler->SetViewPosition(0);
    ruler->SetBounds(0, 0, 49, 250);
    s = Render();
    // Vertically inverted, unit u sits at row 249 - u: unit 0 at 249, 100 at 149 and 200 at 49.
    for (int y : {249, 149, 49}) EXPECT_EQ(s.At({0, y}), white) << y;
    EXPECT_NE(s.At({0, 0}), white) << "unit 0 is at the bottom";
}

TEST_F(RulerTest, VerticalRulerTicksRunDown)
{
    ruler->SetDirection(Orientation::Vertical);
    ruler->SetBounds(0, 0, 49, 60);
    const Surface s = Render();
    // Column 48 is the right edge of the 49-wide ruler. Ticks reach it every 10 rows, and row 5 in
    // between stays gray.
    for (int y : {0, 10, 20, 30}) EXPECT_EQ(s.At({48, y}), ToArgb(Color::FromRgb(255, 255, 255))) << y;
    EXPECT_EQ(s.At({48, 5}), ToArgb(ix::gfx::colors::Gray));
}

TEST_F(RulerTest, AbsurdSettingsDrawOnlyTheBackground)
{
    // The values are zero, negative, infinite, NaN and a tiny positive step. Each is tried as a
    // frequency and then as a scale, while the other setting stays valid.
    const double bad[] = {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan(""), 1e-12};
    for (double v : bad) {
        ruler->SetDotsPerUnit(1.0);
        ruler->SetTickFrequency(v);
        // The label frequency is set too; otherwise label ticks would still put ink on row 39.
        ruler->SetLabelFrequency(v);
        Surface s = Render();
        EXPECT_TRUE(TickColumns(s, 39).empty()) << v;
        ruler->SetTickFrequency(10);
        ruler->SetDotsPerUnit(v);
        s = Render();
        EXPECT_TRUE(TickColumns(s, 39).empty()) << v;
    }
    ruler->SetDotsPerUnit(1.0);
    ruler->SetViewPosition(1e300);
    // Only the absence of an exception is checked; what a view that far out draws is not.
    EXPECT_NO_THROW(Render());
}

TEST_F(RulerTest, GripsAreTrianglesAtTheirUnits)
{
    // Frequencies of zero turn off ticks and labels, so the only white left is the grip.
    ruler->SetTickFrequency(0);
    ruler->SetLabelFrequency(0);
    ruler->SetGripBase(3);
    ruler->SetMaxGripHeight(10);
    ruler->SetGrips({50});
    const Surface s = Render();
    const auto white = ToArgb(Color::FromRgb(255, 255, 255));
    EXPECT_EQ(s.At({50, 39}), white); // the point
    EXPECT_EQ(s.At({51, 39}), ToArgb(ix::gfx::colors::Gray));
    // The base runs GripBase (3) columns to each side of unit 50, on row 39 - 9 = 30.
    EXPECT_EQ(s.At({47, 30}), white); // the base, 10 rows up
    EXPECT_EQ(s.At({53, 30}), white);
    EXPECT_EQ(s.At({50, 29}), ToArgb(ix::gfx::colors::Gray));
}

TEST_F(RulerTest, ClickRaisesTheClickEvent)
{
    int clicks = 0;
    ruler->onClick = [&](Control&) { ++clicks; };
    // The press and release are a pixel apart and still count as a single click.
    form.Router().Down(MouseButton::Left, {120, 10});
    form.Router().Up(MouseButton::Left, {121, 11});
    EXPECT_EQ(clicks, 1);
}

} // namespace
