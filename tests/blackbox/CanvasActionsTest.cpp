// The canvas and view actions, ids 3 to 20, through the entry points.
#include "blackbox/HostedCanvas.h"
#include "support/ActionIds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>

namespace {

using ixtest::HostedCanvas;
using ixtest::Rgb;
using ixtest::ScriptHost;
using namespace ix::test::action;

// The two colours ColourTheAreas sets, so a rendered pixel shows whether it lies outside the
// drawing area (red) or behind the picture inside it (blue).
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

class CanvasActions : public HostedCanvas {
protected:
    std::string Zoom()
    {
        host.Exec(kCanvasGetZoom, {"R", "Z"});
        return host.Variable("Z").value_or("<none>");
    }
    std::string Empty()
    {
        host.Exec(kCanvasIsEmpty, {"R", "E"});
        return host.Variable("E").value_or("<none>");
    }
    // Red around the drawing area, solid blue behind the picture inside it.
    void ColourTheAreas()
    {
        // ColorBack colours outside the drawing area and Background with "Solid" colours behind
        // the picture, which lets the checks tell the two areas apart.
        ASSERT_TRUE(host.Exec(kCanvasColorBack, {"R", "255,0,0"}));
        ASSERT_TRUE(host.Exec(kCanvasBackground, {"R", "0,0,255", "Solid"}));
    }
};

TEST_F(CanvasActions, EveryActionOnAMissingCanvasFailsAndWritesNothing)
{
    host.ClearRecords();
    // One call for each action id 3 to 20, all aimed at the canvas "Nope", which does not exist.
    const std::vector<std::pair<int, std::vector<std::string>>> calls = {
        {kCanvasCreateFile, {"Nope", "10", "10", ""}},
        {kCanvasCenter, {"Nope", "true"}},
        {kCanvasBackground, {"Nope", "1,2,3", "Solid"}},
        {kCanvasWallPaper, {"Nope", "", "Tile"}},
        {kCanvasHorizRuler, {"Nope", "", "true", "Sub"}},
        {kCanvasVertRuler, {"Nope", "", "true", "Sub"}},
        {kCanvasVRulerFont, {"Nope", "1,2,3", "true"}},
        {kCanvasHRulerFont, {"Nope", "1,2,3", "true"}},
        {kCanvasGetZoom, {"Nope", "Z"}},
        {kCanvasGrid, {"Nope", "true"}},
        {kCanvasSetZoom, {"Nope", "200"}},
        {kCanvasSetCursor, {"Nope", "Arrow"}},
        {kCanvasLoadCursor, {"Nope", "x.cur"}},
        {kCanvasCoordinates, {"Nope", "X", "Y"}},
        {kCanvasFit, {"Nope", "true"}},
        {kCanvasSetSize, {"Nope", "Width", "150"}},
        {kCanvasColorBack, {"Nope", "1,2,3"}},
        {kCanvasIsEmpty, {"Nope", "E"}},
    };
    for (const auto& [id, params] : calls) EXPECT_FALSE(host.Exec(id, params)) << "id " << id;
    // Not even the reporting actions, such as GetZoom and IsEmpty, set a variable or write a
    // script line when the canvas is missing.
    EXPECT_TRUE(host.setVarCalls.empty());
    EXPECT_TRUE(host.scriptLines.empty());
    EXPECT_EQ(Zoom(), "100") << "the canvas R was not touched";
}

TEST_F(CanvasActions, CreateFileSizesAndEmptiness)
{
    EXPECT_EQ(Empty(), "True") << "a new canvas";
    struct Case {
        std::string width, height;
        std::string empty;
    };
    // Only a 1 x 1 picture counts as empty: 2 x 1 and 1 x 2 do not; an unreadable width or empty
    // height gives 1, "$10" is read as hexadecimal and " 8" with its leading space.
    const Case cases[] = {
        {"abc", "", "True"}, // 1 × 1
        {"2", "1", "False"}, {"1", "1", "True"}, {"1", "2", "False"}, {"$10", " 8", "False"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", c.width, c.height, ""}));
        EXPECT_EQ(Empty(), c.empty) << c.width << " x " << c.height;
    }
    // The reply is false, unlike the unreadable sizes above, which still succeed.
    EXPECT_FALSE(host.Exec(kCanvasCreateFile, {"R", "-5", "10", ""})) << "a negative size is refused";
}

TEST_F(CanvasActions, CreateFileIsWhiteOrTransparentNearWhite)
{
    ColourTheAreas();
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "20", "10", ""}));
    // The 20 x 10 picture starts at the frame's top-left; (25,5) lies beside it and (250,150) far
    // off, and both show blue because the drawing area fills the canvas.
    auto frame = host.Render("R");
    EXPECT_EQ(frame.At(5, 5), (Rgb{255, 255, 255}));
    EXPECT_EQ(frame.At(25, 5), kBlue) << "the background beside the picture";
    EXPECT_EQ(frame.At(250, 150), kBlue) << "the drawing area fills the canvas";

    // The fourth parameter is the transparency: "0" lets the blue background show through.
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "20", "10", "0"}));
    frame = host.Render("R");
    EXPECT_EQ(frame.At(5, 5), kBlue) << "transparency 0 shows the background";
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "20", "10", "x"}));
    EXPECT_EQ(host.Render("R").At(5, 5), kBlue) << "a transparency that is no number gives alpha 0";
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "20", "10", "255"}));
    EXPECT_EQ(host.Render("R").At(5, 5), (Rgb{254, 254, 254}));
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "20", "10", "128"}));
    // With alpha 128 the near-white 254 blends over blue: red 254 × 128 / 255 ≈ 127, blue 127 +
    // 255 × 127 / 255 = 254.
    const Rgb half = host.Render("R").At(5, 5);
    EXPECT_NEAR(half.r, 127, 2);
    EXPECT_NEAR(half.b, 254 * 128 / 255 + 255 * 127 / 255, 2);
}

TEST_F(CanvasActions, BlankCreateFileAfterTransparencyOrEraserIsOpaqueWhite)
{
    ColourTheAreas();
    constexpr Rgb kWhite{255, 255, 255};
    // Transparent first, then blank: the blank picture must not keep the old alpha.
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "20", "10", "0"}));
    ASSERT_EQ(host.Render("R").At(5, 5), kBlue);
    // The blank picture must not inherit the alpha of the transparent one before it.
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "20", "10", ""}));
    EXPECT_EQ(host.Render("R").At(5, 5), kWhite);
    EXPECT_EQ(host.Render("R").At(19, 9), kWhite);
    // A larger blank picture after a transparent one: old and new area alike.
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "20", "10", "0"}));
    // (5,5) lies in the old 20 x 10 area and (35,25) only in the new one; both must be opaque
    // white.
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "40", "30", ""}));
    EXPECT_EQ(host.Render("R").At(5, 5), kWhite);
    EXPECT_EQ(host.Render("R").At(35, 25), kWhite);

    // The eraser's holes, then blank.
    ASSERT_TRUE(host.Exec(kCanvasPixel, {"R", "224,224,224"}));
    host.Down("R", 10, 10);
    host.Up("R", 10, 10);
    ASSERT_TRUE(host.Exec(kCanvasEraser, {"R", "1", ""}));
    host.Down("R", 30, 20);
    host.Up("R", 30, 20);
    ASSERT_EQ(host.Render("R").At(10, 10), kBlue) << "the eraser made a hole";
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "40", "30", ""}));
    EXPECT_EQ(host.Render("R").At(10, 10), kWhite);
}

TEST_F(CanvasActions, CreateFileWithANegativeHeightKeepsTheNewWidthAndFails)
{
    // The second call fails on its height but still takes the width 60, so the picture is 60 x 20.
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "30", "20", ""}));
    EXPECT_FALSE(host.Exec(kCanvasCreateFile, {"R", "60", "-4", ""}));
    // Fit picks the smaller ratio: 300 / 60 = 5 and 200 / 20 = 10, so the zoom becomes 500.
    ASSERT_TRUE(host.Exec(kCanvasFit, {"R", "true"})) << "fit shows the picture's aspect: 60 x 20 at 300 x 200";
    EXPECT_EQ(Zoom(), "500") << "width 60 kept, height 20 unchanged";
}

TEST_F(CanvasActions, BackgroundFallsBackToBlackAndChessboard)
{
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "10", "10", ""}));
    // An unreadable colour falls back to black, seen at (100,100) beside the 10 x 10 picture.
    ASSERT_TRUE(host.Exec(kCanvasBackground, {"R", "not a colour", "Solid"}));
    EXPECT_EQ(host.Render("R").At(100, 100), (Rgb{0, 0, 0}));
    // "solid" in the wrong case is not the Solid style, so even a valid colour gives the
    // chessboard.
    ASSERT_TRUE(host.Exec(kCanvasBackground, {"R", "0,255,0", "solid"})) << "a wrong style keeps the chessboard";
    const auto frame = host.Render("R");
    bool twoShades = false;
    // Scans x 20..119 on row 100 for any pixel differing from the one at (20,100).
    for (int x = 20; x < 120 && !twoShades; ++x) twoShades = frame.At(x, 100) != frame.At(20, 100);
    EXPECT_TRUE(twoShades) << "a chessboard has two shades";
}

TEST_F(CanvasActions, HorizontalRulerShownTwiceShrinksTheViewOnce)
{
    ColourTheAreas();
    const auto before = host.Render("R");
    // The green strip along the top is the ruler, and (10,10) is the corner panel, which takes the
    // same colour.
    ASSERT_TRUE(host.Exec(kCanvasHorizRuler, {"R", "0,255,0", "true", "OnRuler"}));
    const auto shown = host.Render("R");
    EXPECT_EQ(shown.At(100, 10), (Rgb{0, 255, 0})) << "the ruler's colour";
    EXPECT_EQ(shown.At(10, 10), (Rgb{0, 255, 0})) << "the corner panel's colour";
    // Shown a second time with "TRUE", the ruler takes no further space, so hiding it once
    // restores the frame from before.
    ASSERT_TRUE(host.Exec(kCanvasHorizRuler, {"R", "0,255,0", "TRUE", "OnRuler"}));
    ASSERT_TRUE(host.Exec(kCanvasHorizRuler, {"R", "0,255,0", "false", "OnRuler"}));
    EXPECT_EQ(host.Render("R"), before);
    // "yes" reads as neither true nor false, so nothing changes, yet the call still succeeds.
    ASSERT_TRUE(host.Exec(kCanvasHorizRuler, {"R", "", "yes", ""})) << "other text changes nothing";
    EXPECT_EQ(host.Render("R"), before);
}

TEST_F(CanvasActions, VerticalRulerShownTwiceShrinksTheViewOnce)
{
    ColourTheAreas();
    const auto before = host.Render("R");
    ASSERT_TRUE(host.Exec(kCanvasVertRuler, {"R", "", "true", ""}));
    // The vertical ruler runs down the left, and an empty colour gives it black.
    EXPECT_EQ(host.Render("R").At(10, 100), (Rgb{0, 0, 0})) << "an empty colour gives black";
    ASSERT_TRUE(host.Exec(kCanvasVertRuler, {"R", "", "true", ""}));
    ASSERT_TRUE(host.Exec(kCanvasVertRuler, {"R", "", "False", ""}));
    EXPECT_EQ(host.Render("R"), before);
}

TEST_F(CanvasActions, RulersLeaveTheViewExactlyTheSpaceTheyDoNotTake)
{
    // A picture larger than the canvas: the view shows both scroll bars, which must show
    // whole, 16 pixels thick, along the canvas's bottom and right edges once both rulers
    // (43 pixels high, 49 wide) take their strips.
    ColourTheAreas();
    // 600 x 400 at zoom 100 is larger than the 300 x 200 frame, so both scroll bars appear.
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "600", "400", ""}));
    ASSERT_TRUE(host.Exec(kCanvasHorizRuler, {"R", "0,255,0", "true", ""}));
    ASSERT_TRUE(host.Exec(kCanvasVertRuler, {"R", "0,255,0", "true", ""}));
    const auto f = host.Render("R");
    ASSERT_EQ(f.width, 300);
    ASSERT_EQ(f.height, 200);
    constexpr Rgb kTrack{240, 240, 240};
    // A 16-pixel bar fills rows 184..199 along the bottom and columns 284..299 along the right,
    // meeting in the corner.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(f.At(200, 199 - i), kTrack) << "horizontal bar, row " << i << " from the bottom";
        EXPECT_EQ(f.At(299 - i, 100), kTrack) << "vertical bar, column " << i << " from the right";
        EXPECT_EQ(f.At(299 - i, 199 - i), kTrack) << "the corner where they meet";
    }
    // Row 183 and column 283 are the last picture pixels before the bars; (60,50) lies just past
    // the 49-wide and 43-high rulers.
    EXPECT_EQ(f.At(200, 183), (Rgb{255, 255, 255})) << "the picture above the bar";
    EXPECT_EQ(f.At(283, 100), (Rgb{255, 255, 255})) << "the picture left of the bar";
    EXPECT_EQ(f.At(60, 50), (Rgb{255, 255, 255})) << "the picture starts right below and beside the rulers";

    // Hidden again, the view gets the strips back.
    ASSERT_TRUE(host.Exec(kCanvasHorizRuler, {"R", "", "false", ""}));
    ASSERT_TRUE(host.Exec(kCanvasVertRuler, {"R", "", "false", ""}));
    const auto g = host.Render("R");
    // Without rulers the picture starts at (0,0), and the bar again takes rows 184..199.
    EXPECT_EQ(g.At(0, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(g.At(200, 199), kTrack);
    EXPECT_EQ(g.At(200, 184), kTrack);
    EXPECT_EQ(g.At(200, 183), (Rgb{255, 255, 255})) << "the bar is 16 pixels thick";
}

TEST_F(CanvasActions, ZoomReadingsAndReport)
{
    struct Case {
        std::string text;
        std::string zoom;
    };
    // An empty, unreadable or fractional text gives 100, "$C8" is read as hexadecimal 200, and "0"
    // or "-50" leave the previous zoom in place.
    const Case cases[] = {
        {"200", "200"},   {"", "100"},    {"abc", "100"}, {"1.5", "100"},
        {"  150", "150"}, {"$C8", "200"}, {"0", "200"}, // ignored by the view: stays at the previous zoom
        {"-50", "200"},
    };
    std::string previous = "100";
    for (const auto& c : cases) {
        // previous follows every reading except the two the view ignores, so after "0" and "-50"
        // it stays at 200 from "$C8".
        if (c.text != "0" && c.text != "-50") previous = c.zoom;
        ASSERT_TRUE(host.Exec(kCanvasSetZoom, {"R", c.text}));
        EXPECT_EQ(Zoom(), previous) << '"' << c.text << '"';
    }
    // The report goes out at once, even to an empty variable name.
    host.ClearRecords();
    // Even with an empty name, exactly one SetVar call goes out, naming "".
    ASSERT_TRUE(host.Exec(kCanvasGetZoom, {"R", ""}));
    ASSERT_EQ(host.setVarCalls.size(), 1u);
    EXPECT_EQ(host.setVarCalls[0].first, "");
}

TEST_F(CanvasActions, ZoomChangesAreReportedOnceAVariableIsNamed)
{
    // Once GetZoom has named Z, each later SetZoom updates Z without another GetZoom.
    ASSERT_TRUE(host.Exec(kCanvasGetZoom, {"R", "Z"}));
    host.ClearRecords();
    ASSERT_TRUE(host.Exec(kCanvasSetZoom, {"R", "250"}));
    EXPECT_EQ(host.Variable("Z"), "250");
    ASSERT_TRUE(host.Exec(kCanvasSetZoom, {"R", "75"}));
    EXPECT_EQ(host.Variable("Z"), "75");
}

TEST_F(CanvasActions, CursorNames)
{
    ASSERT_TRUE(host.Exec(kCanvasSetCursor, {"R", "HandPoint"}));
    EXPECT_EQ(ixh_current_cursor(), -21);
    // Cursor names are compared case-sensitively, so "handpoint" keeps the HandPoint cursor.
    ASSERT_TRUE(host.Exec(kCanvasSetCursor, {"R", "handpoint"}));
    EXPECT_EQ(ixh_current_cursor(), -21) << "a name in the wrong case changes nothing";
    // Each name with the id ixh_current_cursor must report after it is set.
    const std::pair<std::string, int> cases[] = {
        {"AppStart", -19},  {"Arrow", -2},    {"Cross", -3},    {"Default", 0},     {"Help", -20},
        {"HourGlass", -11}, {"HSplit", -14},  {"IBeam", -4},    {"MultiDrag", -16}, {"No", -18},
        {"NoDrop", -13},    {"SizeAll", -22}, {"SizeNESW", -6}, {"SizeNS", -7},     {"SizeNWSE", -8},
        {"SizeWE", -9},     {"SQLWait", -17}, {"UpArrow", -10}, {"VSplit", -15},    {"Pixel", 1785},
    };
    for (const auto& [name, id] : cases) {
        ASSERT_TRUE(host.Exec(kCanvasSetCursor, {"R", name}));
        EXPECT_EQ(ixh_current_cursor(), id) << name;
    }
}

TEST_F(CanvasActions, LoadCursorOfAMissingOrUnreadableFileFailsAndKeepsTheCursor)
{
    const std::string cur = ::testing::TempDir() + "ixcanvas-blackbox.cur";
    const std::string notCursor = ::testing::TempDir() + "ixcanvas-blackbox-not.cur";
    // One small binary file the loader accepts and one plain text file it cannot read.
    std::ofstream(cur, std::ios::binary) << std::string("\0\0\2\0\1\0", 6) << std::string(40, '\0');
    std::ofstream(notCursor, std::ios::binary) << "no cursor in here";
    // The cursor the view shows under the pointer.
    const auto shown = [&] {
        host.Move("R", 50, 50);
        return ixh_current_cursor();
    };
    ASSERT_TRUE(host.Exec(kCanvasSetCursor, {"R", "HandPoint"}));
    ASSERT_EQ(shown(), -21);
    // A missing path and a text file both fail, and HandPoint stays.
    for (const std::string& file : {std::string("/no/such/file.cur"), notCursor}) {
        EXPECT_FALSE(host.Exec(kCanvasLoadCursor, {"R", file})) << file;
        EXPECT_EQ(shown(), -21) << "the view keeps its cursor: " << file;
    }
    ASSERT_TRUE(host.Exec(kCanvasLoadCursor, {"R", cur}));
    // After a successful load the view shows id 1, and a later failed load keeps it.
    EXPECT_EQ(shown(), 1) << "the loaded cursor, slot 1";
    EXPECT_FALSE(host.Exec(kCanvasLoadCursor, {"R", "/no/such/file.cur"}));
    EXPECT_EQ(shown(), 1) << "a failed load keeps the loaded one";
    // The temporary files are removed once the checks are done.
    std::remove(cur.c_str());
    std::remove(notCursor.c_str());
}

TEST_F(CanvasActions, CoordinatesReportOneBasedPositions)
{
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "50", "40", ""}));
    ASSERT_TRUE(host.Exec(kCanvasCoordinates, {"R", "X", "Y"}));
    // Positions are 1-based: pointer (0,0) reports 1,1.
    host.Move("R", 0, 0);
    EXPECT_EQ(host.Variable("X"), "1");
    EXPECT_EQ(host.Variable("Y"), "1");
    // Positions beyond the 50 x 40 picture are still reported, not limited to it: 120 gives 121.
    host.Move("R", 120, 7); // beyond the picture
    EXPECT_EQ(host.Variable("X"), "121");
    EXPECT_EQ(host.Variable("Y"), "8");
    // With X left empty, only Y is set on the next move: 4 gives 5.
    ASSERT_TRUE(host.Exec(kCanvasCoordinates, {"R", "", "Y"}));
    host.ClearRecords();
    host.Move("R", 3, 4);
    EXPECT_EQ(host.setVarCalls, (std::vector<std::pair<std::string, std::string>>{{"Y", "5"}}));
}

TEST_F(CanvasActions, SetSizeIsBoundedByTheSizeAtCreation)
{
    ColourTheAreas();
    // A 1 x 1 picture, so the blue area behind it shows the drawing area's size against the red
    // outside.
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "1", "1", ""}));
    struct Case {
        std::string keyword, value;
        int expectedWidth;
    };
    // Each expected width is the column of the last blue pixel: "50" shows 100, "150" 150, "5000"
    // is held to 300, "abc" shows 100, "width" in the wrong case leaves 100, and "Client" restores
    // the full 300.
    const Case cases[] = {
        {"Width", "50", 100},  {"Width", "150", 150}, {"Width", "5000", 300},
        {"Width", "abc", 100}, {"width", "150", 100}, // wrong case: unchanged
        {"Client", "", 300},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(host.Exec(kCanvasSetSize, {"R", c.keyword, c.value}));
        const auto frame = host.Render("R");
        EXPECT_EQ(frame.At(c.expectedWidth - 1, 50), kBlue) << c.keyword << " " << c.value;
        // At 300 the drawing area reaches the frame's last column, so there is no red column to
        // check beside it.
        if (c.expectedWidth < 300) {
            EXPECT_EQ(frame.At(c.expectedWidth, 50), kRed) << c.keyword << " " << c.value;
        }
    }
    // Height works the same way: row 119 is blue and row 120 red.
    ASSERT_TRUE(host.Exec(kCanvasSetSize, {"R", "Height", "120"}));
    const auto frame = host.Render("R");
    EXPECT_EQ(frame.At(50, 119), kBlue);
    EXPECT_EQ(frame.At(50, 120), kRed);
}

TEST_F(CanvasActions, ColorBackIgnoresEmptyAndUnreadableTexts)
{
    // Width 100 puts (200,50) outside the drawing area, where the ColorBack colour shows.
    ASSERT_TRUE(host.Exec(kCanvasSetSize, {"R", "Width", "100"}));
    ASSERT_TRUE(host.Exec(kCanvasColorBack, {"R", "255,0,0"}));
    EXPECT_EQ(host.Render("R").At(200, 50), kRed);
    // Neither an empty text nor "1;2;3" reads as a colour, so the red stays.
    ASSERT_TRUE(host.Exec(kCanvasColorBack, {"R", ""}));
    ASSERT_TRUE(host.Exec(kCanvasColorBack, {"R", "1;2;3"}));
    EXPECT_EQ(host.Render("R").At(200, 50), kRed);
}

TEST_F(CanvasActions, BooleanFlagsReadTrueAndFalseInAnyCaseAndReturnTrueWhateverTheText)
{
    ColourTheAreas();
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "20", "20", ""}));
    // The rulers are shown so that the ruler-font flags make a visible difference to the frame.
    ASSERT_TRUE(host.Exec(kCanvasHorizRuler, {"R", "", "true", ""}));
    ASSERT_TRUE(host.Exec(kCanvasVertRuler, {"R", "", "true", ""}));
    // Each text and what it reads as; other texts read as nothing.
    const std::pair<std::string, std::optional<bool>> texts[] = {
        {"true", true}, {"False", false}, {"TRUE", true}, {"fAlSe", false},
        {"1", {}},      {"yes", {}},      {"", {}},       {" true", {}},
    };
    // `set(text)` runs the action; a text read as nothing keeps the flag when
    // `otherTextKeeps`, else switches it off.
    const auto check = [&](const char* what, const auto& set, bool otherTextKeeps) {
        // Renders the frame with the flag off and with it on, then runs every text from both
        // starting states and expects one of those two frames.
        ASSERT_TRUE(set("false"));
        const auto off = host.Render("R");
        ASSERT_TRUE(set("true"));
        const auto on = host.Render("R");
        ASSERT_NE(on, off) << what << ": the flag shows";
        for (const auto& [text, reading] : texts)
            for (const bool start : {false, true}) {
                ASSERT_TRUE(set(start ? "true" : "false"));
                EXPECT_TRUE(set(text)) << what << " '" << text << "'";
                // For "yes" from true, centring gives false and so the off frame, while the ruler
                // fonts and the grid keep true.
                const bool expected = reading.value_or(otherTextKeeps && start);
                EXPECT_EQ(host.Render("R"), expected ? on : off) << what << " '" << text << "' from " << start;
            }
    };
    check(
        "centre",
        [&](const std::string& t) {
            return host.Exec(kCanvasCenter, {"R", t});
        },
        false);
    check(
        "vertical ruler font",
        [&](const std::string& t) {
            return host.Exec(kCanvasVRulerFont, {"R", "", t});
        },
        true);
    check(
        "horizontal ruler font",
        [&](const std::string& t) {
            return host.Exec(kCanvasHRulerFont, {"R", "9,9,9", t});
        },
        true);
    // Zoom 800 makes the grid visible, so the grid flag shows in the frame.
    ASSERT_TRUE(host.Exec(kCanvasSetZoom, {"R", "800"})); // the grid shows above 400 %
    check(
        "grid",
        [&](const std::string& t) {
            return host.Exec(kCanvasGrid, {"R", t});
        },
        true);
    ASSERT_TRUE(host.Exec(kCanvasGrid, {"R", "false"}));

    // Fit: only a true reading fits the 20 x 20 picture into the view.
    for (const auto& [text, reading] : texts) {
        ASSERT_TRUE(host.Exec(kCanvasFit, {"R", "false"}));
        ASSERT_TRUE(host.Exec(kCanvasSetZoom, {"R", "100"}));
        EXPECT_TRUE(host.Exec(kCanvasFit, {"R", text})) << text;
        EXPECT_EQ(Zoom() != "100", reading.value_or(false)) << "fit '" << text << "' gave " << Zoom();
    }
}

TEST_F(CanvasActions, CenterPlacesTheImageInTheMiddle)
{
    ColourTheAreas();
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "20", "20", ""}));
    ASSERT_TRUE(host.Exec(kCanvasCenter, {"R", "true"}));
    auto frame = host.Render("R");
    // (150,100) is the middle of the 300 x 200 frame, where the centred 20 x 20 picture lies, and
    // (5,5) shows blue.
    EXPECT_EQ(frame.At(150, 100), (Rgb{255, 255, 255}));
    EXPECT_EQ(frame.At(5, 5), kBlue);
    // "maybe" switches centring off, as "check" above shows, so the picture is back at the
    // top-left.
    ASSERT_TRUE(host.Exec(kCanvasCenter, {"R", "maybe"})) << "other text leaves it off";
    frame = host.Render("R");
    EXPECT_EQ(frame.At(5, 5), (Rgb{255, 255, 255}));
}

TEST_F(CanvasActions, FitZoomsTheWholePictureIntoTheView)
{
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "600", "100", ""}));
    ASSERT_TRUE(host.Exec(kCanvasFit, {"R", "true"}));
    // Fit picks the smaller ratio: 300 / 600 = 0.5 and 200 / 100 = 2, so the zoom is 50.
    EXPECT_EQ(Zoom(), "50");
    // With fit switched off, SetZoom takes effect again.
    ASSERT_TRUE(host.Exec(kCanvasFit, {"R", "false"}));
    ASSERT_TRUE(host.Exec(kCanvasSetZoom, {"R", "100"}));
    EXPECT_EQ(Zoom(), "100");
}

TEST_F(CanvasActions, WallPaperWithoutAFileKeepsTheWallpaperAndSucceeds)
{
    // A 7 x 5 white wallpaper with one red pixel, saved from the canvas itself.
    const std::string paper = ::testing::TempDir() + "ixcanvas-blackbox-paper.bmp";
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "7", "5", ""}));
    // The Pixel tool with a click at (1,1) puts the red pixel into the 7 x 5 white picture before
    // it is saved.
    ASSERT_TRUE(host.Exec(kCanvasPixel, {"R", "255,0,0"}));
    host.Down("R", 1, 1);
    host.Up("R", 1, 1);
    ASSERT_TRUE(host.Exec(kCanvasSaveFile, {"R", paper}));
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "1", "1", ""}));
    // The bare frame is taken before any wallpaper is set, to compare against.
    const auto bare = host.Render("R");

    // What each style shows with that wallpaper.
    std::map<std::string, ScriptHost::Frame> shows;
    // Each style is rendered with the wallpaper; the asserts below make the three frames differ
    // from each other and from the bare one, so a frame identifies its style.
    for (const char* style : {"Normal", "Stretch", "Tile"}) {
        ASSERT_TRUE(host.Exec(kCanvasWallPaper, {"R", paper, style}));
        shows[style] = host.Render("R");
    }
    ASSERT_NE(shows["Tile"], bare) << "the wallpaper shows";
    ASSERT_NE(shows["Tile"], shows["Stretch"]);
    ASSERT_NE(shows["Tile"], shows["Normal"]);

    // Without a file the wallpaper stays and the style is set.
    struct Case {
        std::string file, style, shown;
    };
    // An empty or missing file keeps the loaded wallpaper; a known style name applies, while an
    // unknown or wrong-case name gives Normal.
    const Case cases[] = {
        {"", "Stretch", "Stretch"},
        {"/no/such/picture.bmp", "Tile", "Tile"},
        {"", "bogus", "Normal"},
        {"/no/such/picture.bmp", "tile", "Normal"},
    };
    for (const Case& c : cases) {
        // Every case succeeds, the missing file included.
        EXPECT_TRUE(host.Exec(kCanvasWallPaper, {"R", c.file, c.style})) << c.file << " " << c.style;
        EXPECT_EQ(host.Render("R"), shows[c.shown]) << c.file << " " << c.style;
    }
    std::remove(paper.c_str());
}

} // namespace
