// The drawing tools end to end: tool actions, then mouse gestures on the canvas, then the
// rendered picture checked pixel by pixel.
#include "blackbox/HostedCanvas.h"
#include "support/ActionIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using ixtest::HostedCanvas;
using ixtest::Rgb;
using ixtest::ScriptHost;
using namespace ix::test::action;

constexpr std::uint32_t kHostControl = 1274;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

// Fixture for canvas "R". Each test starts on a fresh 100 x 80 picture. The helpers turn point
// lists into press, move and release events and read the rendered frame back for pixel checks.
class DrawingTools : public HostedCanvas {
protected:
    void SetUp() override
    {
        HostedCanvas::SetUp();
        // 100 x 80 matches CountOf's default bounds. The third argument is the colour that shows
        // through transparent pixels, which is why erased or transparent pixels read blue in the
        // tests below.
        NewPicture("100", "80", "0,0,255");
    }
    // Presses at the first point, moves through the points in between and releases at the last
    // point. A one-point list is therefore a click, and a two-point list makes one move straight
    // to the release point. The list must hold at least one point, since front() and back() are
    // read unconditionally.
    void Stroke(std::vector<std::pair<int, int>> points, int button = IXH_BUTTON_LEFT)
    {
        host.Down("R", points.front().first, points.front().second, button);
        for (std::size_t i = 1; i < points.size(); ++i) host.Move("R", points[i].first, points[i].second);
        host.Up("R", points.back().first, points.back().second, button);
    }
    // A single-point stroke: the press and the release fall on the same pixel, with no move
    // between them.
    void Click(int x, int y) { Stroke({{x, y}}); }
    ScriptHost::Frame Frame() { return host.Render("R"); }
    std::string LayerCount()
    {
        host.Exec(kLayersGetCount, {"R", "N"});
        return host.Variable("N").value_or("<none>");
    }
    // Counts the pixels equal to c in the top-left w x h area of the frame. A picture of another
    // size needs its own bounds passed in.
    int CountOf(const ScriptHost::Frame& f, Rgb c, int w = 100, int h = 80)
    {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) n += f.At(x, y) == c;
        return n;
    }
    // Makes the whole picture one colour with the fill tool.
    void FillPicture(const std::string& colour)
    {
        // The action only arms the fill tool; the click at the centre does the filling. The fill
        // covers the region connected to (50, 40), which is the whole picture only while the
        // picture is one colour.
        ASSERT_TRUE(host.Exec(kCanvasFloodFill, {"R", colour, ""}));
        Click(50, 40);
    }
};

TEST_F(DrawingTools, PenDrawsTheLineOfTheGesture)
{
    ASSERT_TRUE(host.Exec(kCanvasPen, {"R", ""}));
    Stroke({{10, 10}, {20, 10}});
    const auto f = Frame();
    // The stroke runs from x 10 to x 20. Pixels 10 to 19 turn black, and the end point 20 is left
    // out, which gives exactly the 10 black pixels counted below.
    for (int x = 10; x < 20; ++x) EXPECT_EQ(f.At(x, 10), kBlack) << x;
    EXPECT_EQ(f.At(9, 10), kWhite);
    EXPECT_EQ(f.At(15, 11), kWhite) << "a 1-pixel pen";
    EXPECT_EQ(CountOf(f, kBlack), 10) << "the end point is not drawn, as on the raster canvas";
}

TEST_F(DrawingTools, PenColourAndBrushWidth)
{
    ASSERT_TRUE(host.Exec(kCanvasPen, {"R", "0,0,255"}));
    Stroke({{10, 10}, {30, 10}});
    EXPECT_EQ(Frame().At(15, 10), kBlue);
    ASSERT_TRUE(host.Exec(kCanvasBrush, {"R", "255,0,0", "not a number"})); // width 2
    Stroke({{10, 40}, {30, 40}});
    const auto f = Frame();
    EXPECT_EQ(f.At(20, 40), kRed);
    // A one-pixel line from x 10 to x 30 would leave 20 red pixels, so any count above 20 shows
    // the brush drew wider than one pixel.
    EXPECT_GT(CountOf(f, kRed), 20) << "wider than one pixel";
}

TEST_F(DrawingTools, RightButtonDrawsNothingAndStartsNoGesture)
{
    ASSERT_TRUE(host.Exec(kCanvasPen, {"R", ""}));
    const auto before = Frame();
    host.Down("R", 10, 10, IXH_BUTTON_RIGHT);
    host.Move("R", 40, 40);
    host.Up("R", 40, 40, IXH_BUTTON_RIGHT);
    // The right button opened no gesture, so this buttonless move has nothing to continue, and the
    // frame must match the one taken before the press.
    host.Move("R", 60, 60);
    EXPECT_EQ(Frame(), before);
}

TEST_F(DrawingTools, LineShowsOnlyTheBandToThePointerThenTheFinalLine)
{
    ASSERT_TRUE(host.Exec(kCanvasLine, {"R", "", "Solid", "1"}));
    host.Down("R", 10, 30);
    host.Move("R", 60, 30);
    EXPECT_EQ(Frame().At(40, 30), kBlack) << "the band";
    // Moving on removes the old band before the new one is drawn: (40, 30) lay on the band to (60,
    // 30) and must turn white again.
    host.Move("R", 60, 60);
    auto f = Frame();
    EXPECT_EQ(f.At(40, 30), kWhite) << "the previous band is gone";
    // On the band from (10, 30) to (60, 60), y grows 30 over 50 in x. At x 35 that is 30 + 25 ·
    // 0.6 = 45, so (35, 45) lies on the line.
    EXPECT_EQ(f.At(35, 45), kBlack) << "the band to the pointer";
    host.Up("R", 60, 60);
    f = Frame();
    EXPECT_EQ(f.At(35, 45), kBlack) << "the final line, in copy mode";
    EXPECT_EQ(f.At(40, 30), kWhite);
    EXPECT_EQ(f.At(10, 30), kBlack);
}

TEST_F(DrawingTools, LineKeywordsAndDashDotDot)
{
    ASSERT_TRUE(host.Exec(kCanvasLine, {"R", "", "DashDotDot", ""}));
    Stroke({{10, 20}, {90, 20}});
    // The line runs from x 10 to x 89, which is 80 pixels. A solid result confirms that the line
    // tool does not take the DashDotDot keyword.
    EXPECT_EQ(CountOf(Frame(), kBlack), 80) << "DashDotDot is no line style: solid";
    ASSERT_TRUE(host.Exec(kCanvasLine, {"R", "", "Dot", ""}));
    Stroke({{10, 50}, {90, 50}});
    // The first line's 80 pixels are still in the frame, so they are subtracted to count only the
    // dotted line. That line must have some pixels, and fewer than a solid 80.
    const int dotted = CountOf(Frame(), kBlack) - 80;
    EXPECT_GT(dotted, 0);
    EXPECT_LT(dotted, 80);
}

TEST_F(DrawingTools, RectangleClearAndSolid)
{
    // The parameters read as pen width, pen colour, pen style, brush style and brush colour, as
    // the other rectangle and ellipse calls here use them.
    ASSERT_TRUE(host.Exec(kCanvasRectangle, {"R", "1", "0,0,0", "", "Clear", ""}));
    // The gesture passes (30, 25) before the release at (40, 30). The figure keeps the end-point
    // rule, so it spans (10, 10) to (39, 29), and the band drawn at (30, 25) must leave no trace.
    Stroke({{10, 10}, {30, 25}, {40, 30}});
    auto f = Frame();
    EXPECT_EQ(f.At(10, 10), kBlack);
    EXPECT_EQ(f.At(39, 29), kBlack);
    EXPECT_EQ(f.At(25, 20), kWhite) << "only the outline";
    EXPECT_EQ(f.At(30, 25), kWhite) << "the band's corner was taken back";
    ASSERT_TRUE(host.Exec(kCanvasRectangle, {"R", "1", "0,0,0", "", "Solid", "255,0,0"}));
    Stroke({{50, 10}, {70, 30}});
    f = Frame();
    EXPECT_EQ(f.At(60, 20), kRed) << "filled";
    EXPECT_EQ(f.At(50, 10), kBlack);
    // A flood fill with an empty style resets the brush to solid.
    ASSERT_TRUE(host.Exec(kCanvasFloodFill, {"R", "0,0,255", ""}));
    // The clear rectangle's black outline bounds the fill, so the click inside it colours only the
    // interior.
    Click(25, 20);
    EXPECT_EQ(Frame().At(25, 20), kBlue);
}

TEST_F(DrawingTools, RectangleAndEllipseDrawDashDotDotOutlines)
{
    for (const int tool : {kCanvasRectangle, kCanvasEllipse}) {
        // Each run starts on a blank picture, so the solid count does not include the dashed
        // figure's pixels.
        ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "100", "80", ""}));
        ASSERT_TRUE(host.Exec(tool, {"R", "1", "0,0,0", "DashDotDot", "Clear", ""}));
        Stroke({{10, 10}, {90, 70}});
        const int dashed = CountOf(Frame(), kBlack);
        ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "100", "80", ""}));
        ASSERT_TRUE(host.Exec(tool, {"R", "1", "0,0,0", "Solid", "Clear", ""}));
        Stroke({{10, 10}, {90, 70}});
        const int solid = CountOf(Frame(), kBlack);
        // The dashed outline must have more than a third of the solid outline's pixels, so that it
        // really was drawn, but fewer than the solid one.
        EXPECT_GT(dashed, solid / 3) << tool << ": an outline is drawn";
        EXPECT_LT(dashed, solid) << tool << ": with gaps, unlike the line tool's solid DashDotDot";
    }
}

TEST_F(DrawingTools, EllipseIsFilledInside)
{
    ASSERT_TRUE(host.Exec(kCanvasEllipse, {"R", "1", "0,0,0", "Solid", "Solid", "255,0,0"}));
    Stroke({{10, 10}, {50, 50}});
    const auto f = Frame();
    EXPECT_EQ(f.At(30, 30), kRed);
    // (11, 11) lies inside the bounding box (10, 10) to (50, 50), but outside the ellipse
    // inscribed in it.
    EXPECT_EQ(f.At(11, 11), kWhite) << "the corner of the box lies outside the ellipse";
}

TEST_F(DrawingTools, PixelToolSetsOnePixelPerPress)
{
    ASSERT_TRUE(host.Exec(kCanvasPixel, {"R", "255,0,0"}));
    // Only the press sets a pixel. The release at (30, 30) adds nothing, leaving exactly one red
    // pixel.
    Stroke({{20, 20}, {30, 30}});
    auto f = Frame();
    EXPECT_EQ(f.At(20, 20), kRed);
    EXPECT_EQ(CountOf(f, kRed), 1);
    ASSERT_TRUE(host.Exec(kCanvasPixel, {"R", ""})); // stores 0,0,0
    Click(5, 5);
    EXPECT_EQ(Frame().At(5, 5), kBlack);
    ASSERT_TRUE(host.Exec(kCanvasPixel, {"R", "bad"}));
    Click(6, 6);
    EXPECT_EQ(Frame().At(6, 6), kWhite) << "an unreadable colour sets no pixel";
}

TEST_F(DrawingTools, PipetteReportsAndRunsItsSubroutine)
{
    ASSERT_TRUE(host.Exec(kCanvasPixel, {"R", "255,0,0"}));
    Click(20, 20);
    ASSERT_TRUE(host.Exec(kCanvasPipette, {"R", "C", "Picked"}));
    // The records are cleared after the pixel tool's own events, so the checks see only this
    // click's variable writes and script lines.
    host.ClearRecords();
    Click(20, 20);
    EXPECT_EQ(host.Variable("C"), "255,0,0");
    EXPECT_EQ(host.scriptLines, std::vector<std::string>{"GoSub \"Picked\""});
    // With an empty variable name the pipette neither reports nor runs its subroutine, even though
    // a subroutine name is given.
    ASSERT_TRUE(host.Exec(kCanvasPipette, {"R", "", "Picked"}));
    host.ClearRecords();
    Click(20, 20);
    EXPECT_TRUE(host.setVarCalls.empty());
    EXPECT_TRUE(host.scriptLines.empty()) << "no report, no subroutine";
    ASSERT_TRUE(host.Exec(kCanvasPipette, {"R", "C", ""}));
    // No records are cleared before this click; the previous click recorded nothing. (21, 20) was
    // never painted, so white is reported and no subroutine line appears.
    Click(21, 20);
    EXPECT_EQ(host.Variable("C"), "255,255,255");
    EXPECT_TRUE(host.scriptLines.empty());
}

TEST_F(DrawingTools, PipetteBesideThePicturePicksNothing)
{
    ASSERT_TRUE(host.Exec(kCanvasPipette, {"R", "C", "Picked"}));
    host.ClearRecords();
    // The picture covers x 0 to 99 and y 0 to 79. Each point lies past one edge, and (100, 40) is
    // just one column past the last.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{150, 20}, {20, 120}, {299, 199}, {100, 40}}) {
        Click(x, y);
        EXPECT_TRUE(host.setVarCalls.empty()) << x << "," << y << " lies beside the 100 x 80 picture";
        EXPECT_TRUE(host.scriptLines.empty()) << x << "," << y;
    }
    Click(99, 79);
    EXPECT_EQ(host.Variable("C"), "255,255,255") << "the last pixel still picks";
}

TEST_F(DrawingTools, AirbrushDotCounts)
{
    struct Case {
        std::string intensity, radius;
        int maxDots;
        int minDots;
    };
    const Case cases[] = {
        {"0", "5", 1, 1},      // one dot per event
        {"-1", "5", 0, 0},     // none
        {"3", "0", 1, 1},      // radius 0: every dot on the pointer pixel
        {"abc", "xyz", 11, 1}, // not integers: the defaults, 11 dots within 30 pixels
    };
    for (const auto& c : cases) {
        // Each case starts on a blank picture, so the red count holds only that case's dots.
        ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "100", "80", ""}));
        ASSERT_TRUE(host.Exec(kCanvasAirbrush, {"R", "255,0,0", c.radius, c.intensity}));
        // A click is one press and one release with no move. The bounds limit how many dots those
        // events may leave.
        Click(50, 40);
        const auto f = Frame();
        const int dots = CountOf(f, kRed);
        EXPECT_LE(dots, c.maxDots) << c.intensity << " " << c.radius;
        EXPECT_GE(dots, c.minDots) << c.intensity << " " << c.radius;
        // With radius 0 every dot lands on the pointer pixel, so that pixel must be red whenever
        // any dot was drawn.
        if (c.radius == "0") {
            EXPECT_EQ(f.At(50, 40), kRed);
        }
    }
    ASSERT_TRUE(host.Exec(kCanvasAirbrush, {"R", "", "", ""})); // black, 30, 10
    Click(50, 40);
    EXPECT_GE(CountOf(Frame(), kBlack), 1);
}

// IX_RANDOM_SEED fixes the spray's generator at a canvas's creation, so that the gallery's
// picture of the airbrush is the same on every run: two canvases made under the same seed
// spray the same dots for the same gesture.
TEST_F(DrawingTools, AirbrushSpraysAlikeUnderAFixedSeed)
{
    // The seed must be set before the canvases exist, because the generator is fixed when a canvas
    // is created.
    ASSERT_EQ(setenv("IX_RANDOM_SEED", "7", 1), 0);
    std::vector<ScriptHost::Frame> frames;
    for (const char* name : {"S1", "S2"}) {
        // Each canvas gets its own host rectangle, and both receive the identical press, moves and
        // release.
        host.AddRectangle(name, 300, 200);
        ASSERT_TRUE(host.Exec(kCanvasCreate, {name}));
        ASSERT_TRUE(host.Exec(kCanvasCreateFile, {name, "100", "80", ""}));
        ASSERT_TRUE(host.Exec(kCanvasAirbrush, {name, "255,0,0", "20", "8"}));
        host.Down(name, 30, 30, IXH_BUTTON_LEFT);
        host.Move(name, 50, 40);
        host.Move(name, 70, 30);
        host.Up(name, 70, 30, IXH_BUTTON_LEFT);
        frames.push_back(host.Render(name));
    }
    // Unset so that the seed does not carry into later tests run in the same process.
    unsetenv("IX_RANDOM_SEED");
    EXPECT_GE(CountOf(frames[0], kRed), 10) << "the spray left its dots";
    int differ = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) differ += !(frames[0].At(x, y) == frames[1].At(x, y));
    EXPECT_EQ(differ, 0);
}

TEST_F(DrawingTools, EraserMakesEveryEraserColouredPixelTransparent)
{
    // This grey pixel matches the colour the eraser works on, since the test expects it to turn
    // transparent. It lies far from the stroke.
    ASSERT_TRUE(host.Exec(kCanvasPixel, {"R", "224,224,224"}));
    Click(90, 70); // far from the stroke
    ASSERT_TRUE(host.Exec(kCanvasEraser, {"R", "3", ""}));
    Stroke({{10, 10}, {40, 10}});
    const auto f = Frame();
    EXPECT_EQ(f.At(20, 10), kBlue) << "the stroke shows the background";
    // Transparency goes to every pixel of the eraser's colour, not only to those under the stroke.
    EXPECT_EQ(f.At(90, 70), kBlue) << "also where it did not paint";
    EXPECT_EQ(f.At(60, 40), kWhite);
}

// A black-and-white picture (here made by reducing to two colours) becomes a colour
// picture for the operations that need one, and stays so.
TEST_F(DrawingTools, BlackAndWhitePicturesConvertForTheEraserTransparencyAndCreateFile)
{
    // Builds a fresh picture with one black pixel at (70, 50), then reduces it to two colours. The
    // check at the end confirms the pixel survived the reduction.
    const auto blackAndWhite = [&] {
        ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "100", "80", ""}));
        ASSERT_TRUE(host.Exec(kCanvasPixel, {"R", "0,0,0"}));
        Click(70, 50);
        ASSERT_TRUE(host.Exec(kCanvasConvertTo, {"R", "2"}));
        ASSERT_EQ(Frame().At(70, 50), kBlack);
    };

    blackAndWhite();
    ASSERT_TRUE(host.Exec(kCanvasEraser, {"R", "3", ""}));
    Stroke({{10, 10}, {40, 10}});
    auto f = Frame();
    EXPECT_EQ(f.At(20, 10), kBlue) << "the eraser's stroke is a hole, not grey";
    EXPECT_EQ(f.At(60, 40), kWhite);
    // Black is not the eraser's colour, so the reduced picture's black pixel stays.
    EXPECT_EQ(f.At(70, 50), kBlack);

    blackAndWhite();
    ASSERT_TRUE(host.Exec(kSelectTransparent, {"R", "0"}));
    // The buttonless move over (70, 50) picks black as the colour to make transparent; the click
    // then applies it.
    host.Move("R", 70, 50); // picks black
    Click(70, 50);
    f = Frame();
    EXPECT_EQ(f.At(70, 50), kBlue) << "the picked black became transparent";
    EXPECT_EQ(f.At(10, 10), kWhite);

    blackAndWhite();
    // The fourth parameter is the blank picture's transparency. At 0 the new picture is fully
    // transparent, so the background shows.
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "100", "80", "0"}));
    EXPECT_EQ(Frame().At(10, 10), kBlue) << "the transparency of a blank picture on a black-and-white one";
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "100", "80", "255"}));
    EXPECT_EQ(Frame().At(10, 10), (Rgb{254, 254, 254}));
}

TEST_F(DrawingTools, PositionReportDuringEveryTool)
{
    ASSERT_TRUE(host.Exec(kCanvasCoordinates, {"R", "X", "Y"}));
    for (int tool : {kCanvasPen, kCanvasToolsCancel}) {
        ASSERT_TRUE(host.Exec(tool, {"R", ""}));
        host.Move("R", 0, 0);
        // Coordinates are reported one-based: pixel 0 reads "1", and 150 reads "151" even though
        // it lies beyond the 100-pixel-wide picture.
        EXPECT_EQ(host.Variable("X"), "1");
        host.Move("R", 150, 100);
        EXPECT_EQ(host.Variable("X"), "151") << "beyond the picture too";
    }
}

TEST_F(DrawingTools, GlowBrushAtTheCornerIsClipped)
{
    FillPicture("0,0,0");
    ASSERT_TRUE(host.Exec(kCanvasBrushGlow, {"R", "10", "100"}));
    Click(0, 0);
    const auto f = Frame();
    EXPECT_EQ(f.At(0, 0), (Rgb{200, 200, 200}));
    EXPECT_EQ(f.At(9, 9), (Rgb{200, 200, 200}));
    EXPECT_EQ(f.At(10, 0), kBlack);
    // The brush reaches past the corner. Only the part inside the picture, 10 x 10 = 100 pixels,
    // is changed.
    EXPECT_EQ(CountOf(f, Rgb{200, 200, 200}), 100) << "10 x 10 at (0, 0)";
}

TEST_F(DrawingTools, SaturationAndDarkBrushes)
{
    FillPicture("200,100,0");
    ASSERT_TRUE(host.Exec(kCanvasBrushSate, {"R", "5", "100"}));
    Click(20, 20);
    // At amount 100 each channel becomes 100, the mean of 200, 100 and 0.
    EXPECT_EQ(Frame().At(20, 20), (Rgb{100, 100, 100}));
    ASSERT_TRUE(host.Exec(kCanvasBrushSate, {"R", "5", "0"}));
    Click(60, 20);
    // Amount 0 leaves the orange untouched.
    EXPECT_EQ(Frame().At(60, 20), (Rgb{200, 100, 0}));
    ASSERT_TRUE(host.Exec(kCanvasBrushDark, {"R", "5", "50"}));
    Click(60, 60);
    // a = 100: 200 − 20000 div 255 = 122, 100 − 39 = 61.
    EXPECT_EQ(Frame().At(60, 60), (Rgb{122, 61, 0}));
}

TEST_F(DrawingTools, FlowBrushBlocks)
{
    ASSERT_TRUE(host.Exec(kCanvasPixel, {"R", "255,0,0"}));
    // The one red pixel that the flow brush's blocks copy from.
    Click(40, 40);
    ASSERT_TRUE(host.Exec(kCanvasBrushFlow, {"R", "10", "3"}));
    Click(45, 45);
    // With one-pixel blocks, every pixel keeps its own colour, so the count stays 1.
    EXPECT_EQ(CountOf(Frame(), kRed), 1) << "pressure 3: blocks of one pixel";
    ASSERT_TRUE(host.Exec(kCanvasBrushFlow, {"R", "10", "20"}));
    Click(50, 50); // region (40,40)-(60,60): the red pixel is the first block's corner
    const auto f = Frame();
    EXPECT_EQ(f.At(49, 49), kRed);
    EXPECT_EQ(f.At(50, 50), kWhite);
    // The block 40 to 49 by 40 to 49 takes its red corner's colour, which gives 10 x 10 = 100 red
    // pixels. (50, 50) begins the next block, whose corner is white.
    EXPECT_EQ(CountOf(f, kRed), 100);
}

TEST_F(DrawingTools, ArtBrushActionsStoreDigitsOnly)
{
    // A size with a sign keeps the default: the brush then works on 2-pixel squares.
    FillPicture("0,0,0");
    ASSERT_TRUE(host.Exec(kCanvasBrushGlow, {"R", "-5", "100"}));
    Click(50, 40);
    EXPECT_EQ(CountOf(Frame(), Rgb{200, 200, 200}), 16) << "S = 2: a 4 x 4 square";
}

TEST_F(DrawingTools, GradientStampsRepeatTheSameImage)
{
    ASSERT_TRUE(host.Exec(kCanvasBrushGR, {"R", "5", "255,0,0", "0,0,255", "LinearH"}));
    // Stamps fall at the press (20, 20) and at the move to (60, 50). Each covers 10 x 10 pixels
    // starting 5 left and 5 up: 15 to 24 by 15 to 24, and 55 to 64 by 45 to 54.
    Stroke({{20, 20}, {60, 50}});
    const auto f = Frame();
    for (int dy = 0; dy < 10; ++dy)
        for (int dx = 0; dx < 10; ++dx) ASSERT_EQ(f.At(15 + dx, 15 + dy), f.At(55 + dx, 45 + dy)) << dx << "," << dy;
    // LinearH runs left to right inside a stamp, red in its first column and blue in its tenth.
    EXPECT_EQ(f.At(15, 15), kRed);
    EXPECT_EQ(f.At(24, 15), kBlue);
}

TEST_F(DrawingTools, TransparentBrushSizeOneIsASinglePixel)
{
    // The parameters read as shape, size, a True or False antialiasing flag, transparency, blend
    // style and colour.
    ASSERT_TRUE(host.Exec(kCanvasBrushTParent, {"R", "Rectangle", "1", "True", "255", "Normal", "255,0,0"}));
    Stroke({{30, 30}, {30, 31}});
    const auto f = Frame();
    EXPECT_EQ(f.At(30, 30), kRed) << "stamped at the press";
    EXPECT_EQ(f.At(30, 31), kRed) << "and at the move";
    EXPECT_EQ(f.At(31, 30), kWhite);
    // (0, 0) is checked because a stamp there would come from the view's corner rather than from
    // the gesture.
    EXPECT_EQ(f.At(0, 0), kWhite) << "no stray stamp under the view's corner";
    EXPECT_EQ(CountOf(f, kRed), 2);
}

TEST_F(DrawingTools, TransparentBrushWithTransparencyZeroChangesNothing)
{
    const auto before = Frame();
    ASSERT_TRUE(host.Exec(kCanvasBrushTParent, {"R", "Circle", "10", "False", "0", "Normal", "255,0,0"}));
    Stroke({{30, 30}, {40, 35}, {50, 40}});
    // Transparency 0 leaves the whole three-point stroke invisible.
    EXPECT_EQ(Frame(), before);
}

TEST_F(DrawingTools, TransparentBrushCircleWithAntialiasing)
{
    ASSERT_TRUE(host.Exec(kCanvasBrushTParent, {"R", "Circle", "20", "True", "255", "Normal", "255,0,0"}));
    Stroke({{50, 40}, {50, 40}});
    const auto f = Frame();
    EXPECT_EQ(f.At(50, 40), kRed) << "the middle of the 20-pixel disc";
    // A 20-pixel disc has radius 10. (50, 25) lies 15 above the centre, so it is outside.
    EXPECT_EQ(f.At(50, 25), kWhite) << "outside its radius";
    // (41, 31) is 9 left and 9 up from the centre, about 12.7 away. That is outside the disc but
    // inside its 20 x 20 box.
    EXPECT_EQ(f.At(41, 31), kWhite) << "the corner of its box";
}

TEST_F(DrawingTools, TransparentBrushBlendStylesOtherThanNormal)
{
    // A mid-grey brush over an orange picture: every style gives its own colour, so a
    // style that was ignored (Normal's grey) shows.
    struct Case {
        const char* style;
        Rgb result;
    };
    const Case cases[] = {
        {"Normal", {128, 128, 128}}, {"Mul", {100, 50, 25}}, // 200·128/255, 100·128/255, 50·128/255
        {"MIN", {128, 100, 50}},                             // the smaller of each pair
        {"MAX", {200, 128, 128}},                            // the larger of each pair
        {"Add", {255, 228, 178}},                            // sums, saturated
        {"Sub", {72, 0, 0}},                                 // picture minus brush, not below 0
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "100", "80", ""}));
        FillPicture("200,100,50");
        ASSERT_TRUE(host.Exec(kCanvasBrushTParent, {"R", "Rectangle", "10", "False", "255", c.style, "128,128,128"}));
        Click(50, 40); // one stamp: the styles also act on earlier stamps of the same stroke
        const Rgb got = Frame().At(50, 40);
        // A tolerance of 1 absorbs the rounding in products such as 200 · 128 / 255.
        EXPECT_NEAR(got.r, c.result.r, 1) << c.style;
        EXPECT_NEAR(got.g, c.result.g, 1) << c.style;
        EXPECT_NEAR(got.b, c.result.b, 1) << c.style;
        // (10, 10) is outside the stamp, so every style must leave the filled orange there.
        EXPECT_EQ(Frame().At(10, 10), (Rgb{200, 100, 50})) << c.style << ": away from the stroke";
    }
}

TEST_F(DrawingTools, EyeBlurAndSmoothingBrushesChangeOnlyAroundTheStroke)
{
    struct Case {
        int tool;
        std::vector<std::string> params;
    };
    const Case cases[] = {
        {kCanvasBrushEye, {"R", "8", "3"}},
        {kCanvasBrushSmear, {"R", "6", "3"}},
        {kCanvasBrushSleek, {"R", "6"}},
    };
    for (const Case& c : cases) {
        // Stripes for the brushes to work on.
        ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "100", "80", ""}));
        ASSERT_TRUE(host.Exec(kCanvasLine, {"R", "0,0,0", "Solid", "1"}));
        // Black vertical lines at x 20, 23 and so on up to 77 give the brushes an edge to blur or
        // smooth.
        for (int x = 20; x < 80; x += 3) Stroke({{x, 10}, {x, 70}});
        const auto before = Frame();
        ASSERT_TRUE(host.Exec(c.tool, c.params));
        // A horizontal stroke from x 40 to x 52 along y 40.
        Stroke({{40, 40}, {44, 40}, {48, 40}, {52, 40}});
        const auto after = Frame();
        int changedNear = 0, changedFar = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) {
                if (after.At(x, y) == before.At(x, y)) continue;
                (std::abs(y - 40) <= 12 && x >= 26 && x <= 66 ? changedNear : changedFar)++;
            }
        EXPECT_GT(changedNear, 0) << c.tool << ": the brush works around the stroke";
        EXPECT_EQ(changedFar, 0) << c.tool << ": and nowhere else";
    }
}

TEST_F(DrawingTools, ChangingTheToolMidGestureEndsItAsAReleaseWould)
{
    // The line: ended at the last band's end, in the pen it was drawn with.
    ASSERT_TRUE(host.Exec(kCanvasLine, {"R", "", "", ""}));
    host.Down("R", 10, 60);
    host.Move("R", 90, 60);
    // Arming the pen ends the open line gesture at the last band's end point, (90, 60), drawn in
    // black.
    ASSERT_TRUE(host.Exec(kCanvasPen, {"R", "255,0,0"}));
    host.Move("R", 90, 70); // the line's move step no longer runs
    host.Up("R", 90, 70);
    auto f = Frame();
    EXPECT_EQ(f.At(50, 60), kBlack) << "the line to the last point";
    EXPECT_EQ(f.At(90, 65), kWhite) << "nothing after the change";
    EXPECT_EQ(CountOf(f, kRed), 0);
    // The pen's next full gesture draws in its own red, showing that the old gesture left no state
    // behind.
    Stroke({{10, 10}, {20, 10}});
    EXPECT_EQ(Frame().At(15, 10), kRed) << "the next gesture works";

    // A filled rectangle on blue: its rubber band (not-xor) is green, the figure red.
    FillPicture("0,0,255");
    ASSERT_TRUE(host.Exec(kCanvasRectangle, {"R", "1", "0,0,0", "Solid", "Solid", "255,0,0"}));
    host.Down("R", 20, 20);
    host.Move("R", 60, 50);
    ASSERT_EQ(Frame().At(40, 35), (Rgb{0, 255, 0})) << "the band";
    // Cancelling the tools mid-drag draws the figure the release would have drawn, filled red.
    ASSERT_TRUE(host.Exec(kCanvasToolsCancel, {"R"}));
    EXPECT_EQ(Frame().At(40, 35), kRed) << "the figure the release would have drawn";
    // The late release finds no gesture and leaves the figure as it was.
    host.Up("R", 60, 50);
    EXPECT_EQ(Frame().At(40, 35), kRed);
}

TEST_F(DrawingTools, ChangingTheToolEndsATransparentBrushStroke)
{
    ASSERT_EQ(LayerCount(), "1");
    ASSERT_TRUE(host.Exec(kCanvasBrushTParent, {"R", "Rectangle", "6", "False", "255", "Normal", "255,0,0"}));
    host.Down("R", 20, 20);
    host.Move("R", 30, 20);
    // While the transparent brush's stroke runs, it adds a layer of its own on top.
    ASSERT_EQ(LayerCount(), "2") << "the brush layer while the stroke runs";
    ASSERT_TRUE(host.Exec(kCanvasPen, {"R", "0,0,255"}));
    EXPECT_EQ(LayerCount(), "1") << "the tool change ended the stroke";
    host.Move("R", 60, 20);
    // After the tool change this move and release belong to no brush stroke, so no stamp appears
    // at (60, 20).
    host.Up("R", 60, 20);
    Stroke({{20, 60}, {80, 60}});
    const auto f = Frame();
    EXPECT_EQ(f.At(30, 20), kRed) << "what the stroke stamped stays";
    EXPECT_EQ(f.At(60, 20), kWhite) << "no brush left under the pointer";
    EXPECT_EQ(f.At(50, 60), kBlue) << "the pen draws on the picture";
}

TEST_F(DrawingTools, RemovingOrDisablingACanvasEndsTheGestureOnIt)
{
    // Two canvases with the pen; a drag on R loses its release when R goes away or is
    // disabled (by the host, not from R's own events). S, moved over with no button
    // held afterwards, must not continue it.
    host.AddRectangle("S", 300, 200);
    // Sets S up anew. The CloseAll case calls this again because closing removes S too.
    const auto prepareS = [&] {
        ASSERT_TRUE(host.Exec(kCanvasCreate, {"S"}));
        ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"S", "100", "80", ""}));
        ASSERT_TRUE(host.Exec(kCanvasPen, {"S", "255,0,0"}));
    };
    // Moves over S with no button held. S's red pen must not take over R's unfinished drag.
    const auto sIsUntouched = [&](const char* how) {
        host.Move("S", 20, 20);
        host.Move("S", 60, 40);
        EXPECT_EQ(CountOf(host.Render("S"), kRed), 0) << how;
    };
    enum class End { Delete, CloseAll, Disable };
    for (const End end : {End::Delete, End::CloseAll, End::Disable}) {
        // R is created anew each round, because the Delete and CloseAll cases remove it.
        ASSERT_TRUE(host.Exec(kCanvasCreate, {"R"}));
        ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "100", "80", ""}));
        ASSERT_TRUE(host.Exec(kCanvasPen, {"R", "0,0,255"}));
        prepareS();
        // A drag on R that is left open: a press and a move, with no release.
        host.Down("R", 10, 10);
        host.Move("R", 30, 10);
        const auto drawn = Frame();
        ASSERT_EQ(drawn.At(20, 10), kBlue);
        switch (end) {
        case End::Delete:
            ASSERT_TRUE(host.Exec(kCanvasDelete, {"R"}));
            sIsUntouched("deleted");
            break;
        case End::CloseAll:
            host.CloseAll();
            prepareS();
            sIsUntouched("closed");
            break;
        case End::Disable: {
            std::int64_t result = -1;
            // With code 7 R is disabled. The call returns 1 once the message is handled.
            ASSERT_EQ(ixh_window_send_message(host.CanvasOf("R"), kHostControl, 0, 7, &result), 1);
            host.Up("R", 30, 10); // the disabled canvas takes nothing
            sIsUntouched("disabled");
            ASSERT_EQ(ixh_window_send_message(host.CanvasOf("R"), kHostControl, 0, 8, &result), 1);
            host.Move("R", 60, 40);
            // After code 8 and a new move, R's frame must still show only the stroke drawn before
            // it was disabled.
            EXPECT_EQ(Frame(), drawn) << "R's own stroke, and nothing after it";
            break;
        }
        }
    }
}

TEST_F(DrawingTools, ACanvasDeletedInItsOwnEventAnswersNoControlMessage)
{
    ASSERT_TRUE(host.Exec(kCanvasPipette, {"R", "C", "Gone"}));
    // The pipette's subroutine line deletes R while R's own press event is still running.
    host.onScriptLine = [this](const std::string&) { host.Exec(kCanvasDelete, {"R"}); };
    host.Down("R", 20, 20);
    // Cleared so that no later script line deletes a canvas.
    host.onScriptLine = nullptr;
    // The handle stays valid: the canvas is kept, hidden, after the deletion.
    const ixh_window canvas = host.CanvasOf("R");
    ASSERT_NE(canvas, 0);
    ASSERT_EQ(ixh_window_is_visible(canvas), 0);
    std::int64_t result = -1;
    ASSERT_EQ(ixh_window_send_message(canvas, kHostControl, 0, 4, &result), 1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ixh_window_is_visible(canvas), 0) << "code 4 does not show it again";
    // A 300 x 200 device context. The check below expects it to still read white after code 5,
    // every byte 255.
    const ixh_dc dc = ixh_dc_create(300, 200);
    ASSERT_EQ(ixh_window_send_message(canvas, kHostControl, dc, 5, &result), 1);
    std::vector<unsigned char> rgba(300 * 200 * 4);
    ASSERT_EQ(ixh_dc_read_rgba(dc, rgba.data(), rgba.size()), 1);
    ixh_dc_destroy(dc);
    EXPECT_TRUE(std::all_of(rgba.begin(), rgba.end(), [](unsigned char b) { return b == 255; }))
        << "code 5 paints nothing: the device context stays white";
    ASSERT_EQ(ixh_window_send_message(canvas, kHostControl, 0, 8, &result), 1);
    host.Up("R", 20, 20);
    // The next action on R fails and destroys the canvas that was kept aside.
    EXPECT_FALSE(host.Exec(kCanvasPen, {"R", ""}));
    EXPECT_EQ(host.CanvasCountIn("R"), 0) << "destroyed at the next action";
}

TEST_F(DrawingTools, ADrawingToolsFirstPressLeavesTheViewsSelectionAndLayersAlone)
{
    // After a rectangle selection the pen's first press keeps the selection: the fill
    // that follows stays inside it.
    ASSERT_TRUE(host.Exec(kSelectRectangle, {"R"}));
    // A rectangle selection from (10, 10) to (40, 30).
    Stroke({{10, 10}, {40, 30}});
    ASSERT_TRUE(host.Exec(kCanvasPen, {"R", "255,0,0"}));
    Stroke({{60, 50}, {80, 50}});
    // The fill stays inside the selection kept through the pen's first press. (60, 70) lies
    // outside it.
    ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "0,255,0"}));
    auto f = Frame();
    EXPECT_EQ(f.At(20, 20), (Rgb{0, 255, 0})) << "inside the selection";
    EXPECT_EQ(f.At(60, 70), kWhite) << "outside it";
    EXPECT_EQ(f.At(70, 50), kRed) << "the pen's line";

    // After the magic wand the first press of the pen makes no wand selection.
    ASSERT_TRUE(host.Exec(kCanvasSelectCancel, {"R"}));
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "100", "80", ""}));
    ASSERT_TRUE(host.Exec(kCanvasRectangle, {"R", "1", "0,0,0", "Solid", "Solid", "0,0,0"}));
    // A black filled rectangle over the picture's left half, next to a white right half.
    Stroke({{0, 0}, {50, 80}});
    ASSERT_TRUE(host.Exec(kSelectMagicWand, {"R", "Inclusive"}));
    ASSERT_TRUE(host.Exec(kCanvasPen, {"R", "255,0,0"}));
    // The pen's first press lands on white. A magic wand selection there would limit the fill
    // below to the white region.
    Stroke({{75, 40}, {76, 40}});
    ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "0,255,0"}));
    f = Frame();
    EXPECT_EQ(f.At(25, 40), (Rgb{0, 255, 0})) << "no selection: the whole picture is filled";
    EXPECT_EQ(f.At(90, 70), (Rgb{0, 255, 0}));

    // With layers to move the first press keeps the current layer and draws on it.
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "100", "80", ""}));
    // Two added layers. After the move down, layer 1 is current with another layer above it, per
    // the comment on the next line.
    ASSERT_TRUE(host.Exec(kLayersAdd, {"R"}));
    ASSERT_TRUE(host.Exec(kLayersAdd, {"R"}));
    ASSERT_TRUE(host.Exec(kLayersMove, {"R", "Down"})); // layer 1 current, another above it
    ASSERT_TRUE(host.Exec(kLayersCurrent, {"R", "L"}));
    ASSERT_TRUE(host.Exec(kCanvasPen, {"R", "255,0,0"}));
    Click(50, 40);
    EXPECT_EQ(host.Variable("L"), "1") << "the current layer stays the current layer";
}

TEST_F(DrawingTools, LineOnAMovedLayerLiesWhereThePointerWent)
{
    // R: a second layer, moved 10 pixels right with the mouse; S: one layer. The same
    // line gesture must leave the same picture on both screens, with no stray band.
    host.AddRectangle("S", 300, 200);
    ASSERT_TRUE(host.Exec(kCanvasCreate, {"S"}));
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"S", "110", "80", ""}));
    ASSERT_TRUE(host.Exec(kLayersAdd, {"R"}));
    // This drag on R, before any drawing tool is set, is what moves the new layer 10 pixels right.
    Stroke({{50, 40}, {60, 40}});
    for (const char* canvas : {"R", "S"}) {
        ASSERT_TRUE(host.Exec(kCanvasLine, {canvas, "0,0,0", "Solid", "1"}));
        host.Down(canvas, 30, 30);
        host.Move(canvas, 45, 40);
        host.Move(canvas, 60, 50);
        // The release point differs from the last move point, and both canvases must end the line
        // alike.
        host.Up(canvas, 50, 45);
    }
    const auto r = Frame();
    const auto s = host.Render("S");
    ASSERT_EQ(r.At(30, 30), kBlack) << "the line starts at the press point";
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 110; ++x) ASSERT_EQ(r.At(x, y), s.At(x, y)) << x << "," << y;
}

TEST_F(DrawingTools, TransparentBrushOnABlackAndWhitePicture)
{
    // Reducing to two colours gives a black-and-white picture for the brush to work on.
    ASSERT_TRUE(host.Exec(kCanvasConvertTo, {"R", "2"}));
    ASSERT_TRUE(host.Exec(kCanvasBrushTParent, {"R", "Rectangle", "10", "False", "255", "Normal", "255,0,0"}));
    Stroke({{30, 30}, {60, 30}});
    const auto f = Frame();
    EXPECT_EQ(f.At(30, 30), kRed) << "the picture took colour first";
    EXPECT_EQ(f.At(60, 30), kRed);
    EXPECT_EQ(f.At(30, 60), kWhite);
}

TEST_F(DrawingTools, AnUnusableTransparentBrushSizePaintsNothing)
{
    ASSERT_TRUE(host.Exec(kCanvasBrushTParent, {"R", "Rectangle", "10", "False", "255", "Normal", "255,0,0"}));
    Click(20, 20);
    ASSERT_EQ(Frame().At(20, 20), kRed);
    // One size with a sign and one far too large. Both must leave the frame unchanged.
    for (const char* size : {"-5", "99999999"}) {
        ASSERT_TRUE(host.Exec(kCanvasBrushTParent, {"R", "Rectangle", size, "False", "255", "Normal", "0,0,255"}));
        const auto before = Frame();
        Stroke({{50, 40}, {70, 40}});
        EXPECT_EQ(Frame(), before) << size << ": no stamp, and none of the previous stroke";
        // No brush layer may remain after a stroke that could not stamp.
        EXPECT_EQ(LayerCount(), "1") << size << ": no brush layer left";
    }
}

TEST_F(DrawingTools, AntialiasedTransparentBrushLeavesOpacityOnlyUnderItsStamp)
{
    // A fully transparent picture over the blue background: where the brush leaves
    // opacity the picture shows, elsewhere the background does.
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "100", "80", "0"}));
    ASSERT_EQ(Frame().At(50, 40), kBlue);
    ASSERT_TRUE(host.Exec(kCanvasBrushTParent, {"R", "Rectangle", "10", "True", "255", "Normal", "255,0,0"}));
    Click(50, 40);
    const auto f = Frame();
    EXPECT_EQ(f.At(50, 40), kRed);
    int opaque = 0;
    // Scans a 40 x 40 window around the stamp. Exactly the stamp's 100 pixels may differ from the
    // background.
    for (int y = 20; y < 60; ++y)
        for (int x = 30; x < 70; ++x) opaque += f.At(x, y) != kBlue;
    EXPECT_EQ(opaque, 100) << "the 10 × 10 stamp and nothing around it";
}

TEST_F(DrawingTools, GradientStrokePressedAtAnEdgeKeepsItsWholeImage)
{
    ASSERT_TRUE(host.Exec(kCanvasBrushGR, {"R", "5", "255,0,0", "0,0,255", "LinearH"}));
    // The press at (0, 0) stamps -5 to 4 in each axis, so only 0 to 4 of it lies inside the
    // picture.
    Stroke({{0, 0}, {50, 40}});
    const auto f = Frame();
    // The later stamp, 45..54 × 35..44, shows the whole gradient, red to blue.
    EXPECT_EQ(f.At(45, 35), kRed);
    EXPECT_EQ(f.At(54, 44), kBlue);
    EXPECT_EQ(CountOf(f, kBlack), 0) << "no black where the image was cut at the press";
    // The press stamp shows the right half of the same image: the square reached 5
    // pixels beyond the picture's left and top edges.
    for (int dx = 0; dx < 5; ++dx) EXPECT_EQ(f.At(dx, 0), f.At(50 + dx, 40)) << dx;
}

TEST_F(DrawingTools, ASubroutineMayDeleteOrRecreateTheCanvasItRunsFrom)
{
    ASSERT_TRUE(host.Exec(kCanvasPipette, {"R", "C", "Gone"}));
    host.onScriptLine = [this](const std::string&) { host.Exec(kCanvasDelete, {"R"}); };
    // The subroutine deletes R in the middle of this click's events.
    Click(20, 20);
    EXPECT_EQ(host.CanvasCountIn("R"), 1) << "kept aside, hidden, until the event is over";
    EXPECT_EQ(ixh_window_is_visible(host.CanvasOf("R")), 0);
    EXPECT_FALSE(host.Exec(kCanvasPen, {"R", ""}));
    EXPECT_EQ(host.CanvasCountIn("R"), 0) << "destroyed at the next action";

    ASSERT_TRUE(host.Exec(kCanvasCreate, {"R"}));
    ASSERT_TRUE(host.Exec(kCanvasPipette, {"R", "C", "Again"}));
    // This time the subroutine creates R again while the old R's event is still running.
    host.onScriptLine = [this](const std::string&) { host.Exec(kCanvasCreate, {"R"}); };
    Click(20, 20);
    host.onScriptLine = nullptr;
    // Actions now reach the new canvas, and only one canvas remains under the name R.
    EXPECT_TRUE(host.Exec(kCanvasPen, {"R", ""})) << "the new canvas";
    EXPECT_EQ(host.CanvasCountIn("R"), 1);
}

TEST_F(DrawingTools, ToolsCancelDrawsNothing)
{
    // With no tool armed, a full drag changes nothing.
    ASSERT_TRUE(host.Exec(kCanvasToolsCancel, {"R"}));
    const auto before = Frame();
    Stroke({{10, 10}, {50, 50}});
    EXPECT_EQ(Frame(), before);
}

TEST_F(DrawingTools, ActionsOnAMissingCanvasFail)
{
    // Covers every action id from kCanvasPen to kCanvasEraser on "Nope", a canvas no test creates.
    for (int id = kCanvasPen; id <= kCanvasEraser; ++id)
        EXPECT_FALSE(host.Exec(id, {"Nope", "1", "2", "3", "4", "5", "6"})) << "id " << id;
}

} // namespace
