// The layer actions, ids 96 to 107, end to end: counts and indexes reported to the host,
// and the composed picture as the canvas shows it. Black-and-white pictures under
// everything that composes onto them (merges, the merged save, masks, brushes) take the
// colours drawn onto them instead of refusing them.
#include "blackbox/HostedCanvas.h"
#include "support/ActionIds.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using ixtest::HostedCanvas;
using ixtest::Rgb;
using ixtest::ScriptHost;
using namespace ix::test::action;

// Colours compared against rendered pixels; kBlue is the solid background that SetUp paints around
// the 100 × 80 picture, so it shows wherever the picture ends.
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kBlack{0, 0, 0};

// Each test starts from a blank white 100 × 80 picture with one layer, on a blue canvas, with
// current-layer reports going to the host variable "L".
class LayerActions : public HostedCanvas {
protected:
    void SetUp() override
    {
        HostedCanvas::SetUp();
        NewPicture("100", "80", "0,0,255");
        ASSERT_TRUE(host.Exec(kLayersCurrent, {"R", "L"}));
    }
    // The layer count as the host sees it, as text.
    std::string Count()
    {
        host.variables.erase("N");
        EXPECT_TRUE(host.Exec(kLayersGetCount, {"R", "N"}));
        return host.Variable("N").value_or("<none>");
    }
    // The current layer's index as a click on the canvas reports it, with the mouse off.
    std::string CurrentLayer()
    {
        // Cancelling first takes the mouse away from layer grips and selections, so the click at
        // 250,190 (inside the 300 × 200 rectangle but outside the 100 × 80 picture) only triggers
        // the report set up in SetUp.
        EXPECT_TRUE(host.Exec(kCanvasSelectCancel, {"R"}));
        host.variables.erase("L");
        host.Down("R", 250, 190);
        host.Up("R", 250, 190);
        return host.Variable("L").value_or("<none>");
    }
    // Layer 0 red, then a white layer over it.
    void RedUnderWhite()
    {
        // The fill lands on layer 0 before the add, so the new white layer covers it completely;
        // tests expect kRed again only once that white layer is deleted, hidden, made transparent
        // or blended.
        ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "255,0,0"}));
        ASSERT_TRUE(host.Exec(kLayersAdd, {"R"}));
    }
    // The default point 50,40 is the middle of the 100 × 80 picture.
    Rgb Shown(int x = 50, int y = 40) { return host.Render("R").At(x, y); }
};

TEST_F(LayerActions, EveryActionOnAMissingCanvasFails)
{
    // Clearing the records first means setVarCalls can only hold writes made by the loop below.
    host.ClearRecords();
    // Every id in the range is tried with the same three parameters; an unknown rectangle name
    // must fail whatever the action, and none of them may write a variable.
    for (int id = kLayersAdd; id <= kLayersTransparent; ++id) EXPECT_FALSE(host.Exec(id, {"Nope", "1", "0"})) << id;
    EXPECT_TRUE(host.setVarCalls.empty());
}

TEST_F(LayerActions, AddAppendsAWhiteCurrentLayerOfTheSameSize)
{
    // A new picture starts with exactly one layer, and it is current.
    EXPECT_EQ(Count(), "1");
    EXPECT_EQ(CurrentLayer(), "0");
    ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "255,0,0"}));
    ASSERT_TRUE(host.Exec(kLayersAdd, {"R"}));
    EXPECT_EQ(Count(), "2");
    EXPECT_EQ(CurrentLayer(), "1");
    // The new layer must fill the picture exactly: 99,79 is its last pixel and is white, while
    // 100,40 is just outside and still shows the blue background.
    const auto f = host.Render("R");
    EXPECT_EQ(f.At(0, 0), kWhite);
    EXPECT_EQ(f.At(99, 79), kWhite);
    EXPECT_EQ(f.At(100, 40), kBlue) << "no larger than the picture";
}

TEST_F(LayerActions, CurrentReportsOnClicksOnlyAndAnEmptyNameStopsIt)
{
    host.ClearRecords();
    // Registering a name and triggering a report are separate steps: only a later click on the
    // canvas writes the index.
    ASSERT_TRUE(host.Exec(kLayersCurrent, {"R", "Index"}));
    EXPECT_TRUE(host.setVarCalls.empty()) << "the action itself writes nothing";
    host.Down("R", 5, 5);
    host.Up("R", 5, 5);
    EXPECT_EQ(host.Variable("Index"), "0");
    // An empty name turns the reports off; the records are cleared after it so only the click
    // below could add one.
    ASSERT_TRUE(host.Exec(kLayersCurrent, {"R", ""}));
    host.ClearRecords();
    host.Down("R", 5, 5);
    host.Up("R", 5, 5);
    EXPECT_TRUE(host.setVarCalls.empty());
}

TEST_F(LayerActions, DeleteRemovesTheCurrentLayerButNeverTheLast)
{
    // Deleting the only layer still succeeds but leaves the count at 1 and the white picture
    // unchanged.
    EXPECT_TRUE(host.Exec(kLayersDelete, {"R"}));
    EXPECT_EQ(Count(), "1");
    EXPECT_EQ(Shown(), kWhite);
    RedUnderWhite();
    // With two layers the current (white, top) one goes, the red layer underneath shows, and index
    // 0 becomes current.
    ASSERT_TRUE(host.Exec(kLayersDelete, {"R"}));
    EXPECT_EQ(Count(), "1");
    EXPECT_EQ(CurrentLayer(), "0");
    EXPECT_EQ(Shown(), kRed);
}

TEST_F(LayerActions, MoveChangesTheOrderWithinTheEnds)
{
    // The green fill goes onto layer 2, the current layer, so each move shifts the green layer.
    RedUnderWhite();
    ASSERT_TRUE(host.Exec(kLayersAdd, {"R"})); // layers 0 red, 1 white, 2 white; current 2
    ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "0,255,0"}));
    struct Case {
        const char* direction;
        std::string current;
    };
    // Trace: the layer starts on top at 2; "Up" stays at 2, "up" is not a direction it knows, two
    // "Down"s reach 0 and the third stays there, and the final "Up" leaves the order red, green,
    // white with current 1.
    const std::vector<Case> cases = {
        {"Up", "2"},                                 // already on top
        {"up", "2"},                                 // unknown word
        {"Down", "1"}, {"Down", "0"}, {"Down", "0"}, // already at the bottom
        {"Up", "1"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(host.Exec(kLayersMove, {"R", c.direction}));
        EXPECT_EQ(CurrentLayer(), c.current) << c.direction;
    }
    EXPECT_EQ(Shown(), kWhite) << "green now lies under the top white layer";
    EXPECT_EQ(Count(), "3");
}

TEST_F(LayerActions, VisibleEffectAndTransparencyOfTheCurrentLayer)
{
    // The white layer is current, so every case below changes it and the pixel at 50,40 shows
    // whether it covers the red layer.
    RedUnderWhite();
    struct Case {
        int id;
        const char* value;
        Rgb shown;
    };
    // Traced in order: "FALSE" hides the layer (red); "yes" leaves it hidden; "tRuE" shows it
    // again, so visibility words ignore case while effect names do not ("normal" falls back to
    // Normal). Sub gives red − white clamped to black. Transparency 0 lets red through, an empty
    // value shows the layer opaque, and −20 and 999 compose as 0 and fully opaque.
    const std::vector<Case> cases = {
        {kLayersVisible, "FALSE", kRed},     {kLayersVisible, "yes", kRed}, // neither word: unchanged
        {kLayersVisible, "tRuE", kWhite},    {kLayersEffect, "Mul", kRed},  // white × red
        {kLayersEffect, "normal", kWhite},                                  // unknown name: Normal
        {kLayersEffect, "Sub", {0, 0, 0}},                                  // red − white, clamped
        {kLayersEffect, "Normal", kWhite},   {kLayersTransparent, "0", kRed},
        {kLayersTransparent, "", kWhite},    {kLayersTransparent, "-20", kRed}, // stored unclamped, composed as 0
        {kLayersTransparent, "999", kWhite},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(host.Exec(c.id, {"R", c.value}));
        EXPECT_EQ(Shown(), c.shown) << c.id << " " << c.value;
    }
    // At 128, white over red gives r = 255 and g ≈ 255 × 128 / 255 = 128; the tolerance allows for
    // rounding.
    ASSERT_TRUE(host.Exec(kLayersTransparent, {"R", "128"}));
    const Rgb half = Shown();
    EXPECT_EQ(half.r, 255);
    EXPECT_NEAR(half.g, 128, 1);
}

TEST_F(LayerActions, MergeTwoLayers)
{
    // Layers are red 0, white 1 and white 2 after the extra add, with 2 current.
    RedUnderWhite();
    ASSERT_TRUE(host.Exec(kLayersAdd, {"R"})); // three layers
    struct Case {
        const char* first;
        const char* second;
        bool ok;
        std::string count, current;
    };
    // Cases run in order on the same layers: the first four leave three layers; "2"+"1" leaves two
    // with current 1; "x" reads as 0, so 0+"1" merges the last pair into one layer with current 0.
    const std::vector<Case> cases = {
        {"", "1", true, "3", "2"},                               // empty: nothing
        {"2", "", true, "3", "2"},  {"5", "0", false, "3", "2"}, // no layer 5: failure, unchanged
        {"1", "1", true, "3", "2"},                              // with itself: unchanged
        {"2", "1", true, "2", "1"}, {"x", "1", true, "1", "0"},  // not a number counts as 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host.Exec(kLayersMerge, {"R", c.first, c.second}), c.ok) << c.first << "+" << c.second;
        EXPECT_EQ(Count(), c.count) << c.first << "+" << c.second;
        EXPECT_EQ(CurrentLayer(), c.current) << c.first << "+" << c.second;
    }
    // Both merged layers were white over red, so the single layer left shows white.
    EXPECT_EQ(Shown(), kWhite);
}

TEST_F(LayerActions, MergeAllKeepsThePictureInOneLayer)
{
    RedUnderWhite();
    // Layer 1 is made fully transparent and layer 2 (added next) is hidden, so neither should add
    // anything to the merged result.
    ASSERT_TRUE(host.Exec(kLayersTransparent, {"R", "0"}));
    ASSERT_TRUE(host.Exec(kLayersAdd, {"R"}));
    ASSERT_TRUE(host.Exec(kLayersVisible, {"R", "false"}));
    ASSERT_TRUE(host.Exec(kCanvasSelectCancel, {"R"})); // no layer grips in the pictures compared
    const auto before = host.Render("R");
    ASSERT_TRUE(host.Exec(kLayersMergeAll, {"R"}));
    EXPECT_EQ(Count(), "1");
    EXPECT_EQ(CurrentLayer(), "0");
    // Merge all must keep the picture exactly as it showed, transparent and hidden layers
    // included.
    EXPECT_EQ(host.Render("R"), before);
    EXPECT_EQ(Shown(), kRed);
}

TEST_F(LayerActions, PriorityAndRotateHandTheMouseToTheLayers)
{
    RedUnderWhite();
    // The pen is armed so that, if the drag below drew instead of moving the layer, a black line
    // would show at 50,40.
    ASSERT_TRUE(host.Exec(kCanvasPen, {"R", "0,0,0", "3"}));
    // Priority hands presses on the canvas to the layers instead of the drawing tool.
    ASSERT_TRUE(host.Exec(kLayersPriority, {"R"}));
    // Dragging the white layer by its middle moves it instead of drawing on it.
    host.Down("R", 50, 40);
    // The drag shifts the white layer 20 pixels right, so 10,40 (left of its new edge) shows the
    // red layer 0.
    host.Move("R", 60, 40);
    host.Move("R", 70, 40);
    host.Up("R", 70, 40);
    auto f = host.Render("R");
    EXPECT_EQ(f.At(10, 40), kRed) << "uncovered by the moved layer";
    EXPECT_EQ(f.At(50, 40), kWhite) << "no pen line";

    // A selection action takes the mouse back: the same drag selects.
    ASSERT_TRUE(host.Exec(kSelectRectangle, {"R"}));
    host.Down("R", 30, 30);
    host.Move("R", 40, 40);
    host.Up("R", 40, 40);
    // Variables are cleared so "A" can only come from the coordinate action; 30 is the left edge
    // of the 30,30 → 40,40 drag.
    host.variables.clear();
    ASSERT_TRUE(host.Exec(kCoordinateSelect, {"R", "A", "", "", ""}));
    EXPECT_EQ(host.Variable("A"), "30");

    // In rotate mode a drag from 90,40 must change the picture; the test accepts either a turn or
    // a move.
    ASSERT_TRUE(host.Exec(kLayersRotate, {"R"}));
    const auto beforeTurn = host.Render("R");
    host.Down("R", 90, 40);
    host.Move("R", 90, 60);
    host.Up("R", 90, 60);
    EXPECT_NE(host.Render("R"), beforeTurn) << "the layer turned or moved with the mouse";
}

// A 40 × 10 green layer over the red picture, moved to 30,35 (its centre at 50,40) and
// turned by 90° with the mouse: it stands upright over 45..55 × 20..60.
class TurnedLayer : public LayerActions {
protected:
    // Layer 0 is filled red (with a click at 10,10); the added layer's picture is then replaced
    // with a 40 × 10 one and filled green with a click at 5,5, inside it.
    void SetUp() override
    {
        LayerActions::SetUp();
        ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "255,0,0"}));
        host.Down("R", 10, 10);
        host.Up("R", 10, 10);
        ASSERT_TRUE(host.Exec(kLayersAdd, {"R"}));
        ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "40", "10", ""})); // the current layer's picture
        ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "0,160,0"}));
        host.Down("R", 5, 5);
        host.Up("R", 5, 5);
        ASSERT_TRUE(host.Exec(kLayersPriority, {"R"}));
        // Dragging the layer's centre 20,5 to 50,40 moves it by 30,35, so it covers 30..70 ×
        // 35..45.
        Drag({20, 5}, {50, 40});
        ASSERT_TRUE(host.Exec(kLayersRotate, {"R"}));
        // Pulling the top-right grip 70,35 round to 45,20 turns the layer a quarter turn about its
        // centre 50,40, so it stands over 45..55 × 20..60.
        Drag({70, 35}, {45, 20});                           // the top-right corner grip, a quarter turn
        ASSERT_TRUE(host.Exec(kCanvasSelectCancel, {"R"})); // no frames or grips in the pictures
    }
    // Down at `from`, one move to the midpoint, one to `to`, then up; from 20,5 to 50,40 the
    // midpoint is 35,22 in integer division.
    void Drag(std::pair<int, int> from, std::pair<int, int> to)
    {
        host.Down("R", from.first, from.second);
        host.Move("R", (from.first + to.first) / 2, (from.second + to.second) / 2);
        host.Move("R", to.first, to.second);
        host.Up("R", to.first, to.second);
    }
    // The four points tell the two poses apart: 50,24 and 50,56 lie in the upright strip but
    // outside the unturned 30..70 × 35..45, while 34,40 and 66,40 are the reverse.
    void ExpectTurned(const ScriptHost::Frame& f, const char* what)
    {
        EXPECT_EQ(f.At(50, 24), kGreen) << what << ": inside the turned layer";
        EXPECT_EQ(f.At(50, 56), kGreen) << what;
        EXPECT_EQ(f.At(34, 40), kRed) << what << ": where the upright layer lay";
        EXPECT_EQ(f.At(66, 40), kRed) << what;
    }
    // A green distinct from every other constant, so no other layer or background can be mistaken
    // for this layer.
    static constexpr Rgb kGreen{0, 160, 0};
};

TEST_F(TurnedLayer, ShowsTurnedAndEveryMergeKeepsTheTurn)
{
    const auto shown = host.Render("R");
    ExpectTurned(shown, "view");
    // Merging layer 1 into 0 must bake the turn into the single layer left, giving the same render
    // as before.
    ASSERT_TRUE(host.Exec(kLayersMerge, {"R", "1", "0"}));
    EXPECT_EQ(Count(), "1");
    EXPECT_EQ(host.Render("R"), shown) << "merging two layers";
}

TEST_F(TurnedLayer, MergeAllKeepsTheTurn)
{
    const auto shown = host.Render("R");
    ASSERT_TRUE(host.Exec(kLayersMergeAll, {"R"}));
    EXPECT_EQ(Count(), "1");
    EXPECT_EQ(host.Render("R"), shown);
    ExpectTurned(host.Render("R"), "merged all");
}

TEST_F(TurnedLayer, MergedSaveKeepsTheTurn)
{
    // The merged picture goes through a BMP file and a second canvas "S", so what is checked is
    // the file's content rather than the live layers.
    const std::string file = ::testing::TempDir() + "ixcanvas-turned-merged.bmp";
    ASSERT_TRUE(host.Exec(kSaveFileMergeLayers, {"R", file}));
    host.AddRectangle("S", 300, 200);
    ASSERT_TRUE(host.Exec(kCanvasCreate, {"S"}));
    ASSERT_TRUE(host.Exec(kCanvasLoadFile, {"S", file}));
    const auto saved = host.Render("S");
    ExpectTurned(saved, "saved");
    std::remove(file.c_str());
}

TEST_F(TurnedLayer, APressHitsTheLayerWhereItShows)
{
    // Priority again after SetUp's cancel; a press then reports the layer under the pointer in
    // "L", judged by where the layer shows after its turn.
    ASSERT_TRUE(host.Exec(kLayersPriority, {"R"}));
    struct Case {
        int x, y;
        std::string layer;
    };
    // Points 50,24 and 50,56 lie only in the turned layer (index 1); 34,40 and 66,40 lie only
    // where it was before turning, now red layer 0.
    const Case cases[] = {{50, 24, "1"}, {34, 40, "0"}, {50, 56, "1"}, {66, 40, "0"}};
    for (const Case& c : cases) {
        host.variables.erase("L");
        host.Down("R", c.x, c.y);
        host.Up("R", c.x, c.y);
        EXPECT_EQ(host.Variable("L").value_or("<none>"), c.layer) << c.x << "," << c.y;
    }
}

TEST_F(TurnedLayer, AddTakesTheCurrentLayersSizeAtTheOrigin)
{
    // The current layer is 40 × 10 at 30,35 (turned): the new one is 40 × 10 at 0,0.
    ASSERT_TRUE(host.Exec(kLayersAdd, {"R"}));
    // Cancelling removes grips so the sampled pixels show only the layers.
    ASSERT_TRUE(host.Exec(kCanvasSelectCancel, {"R"}));
    const auto f = host.Render("R");
    // The new layer is 40 × 10 at the origin: 39,9 is its last pixel, while 45,5 and 5,15 fall
    // just outside it and show red.
    EXPECT_EQ(f.At(5, 5), kWhite);
    EXPECT_EQ(f.At(39, 9), kWhite);
    EXPECT_EQ(f.At(45, 5), kRed) << "no wider than the current layer";
    EXPECT_EQ(f.At(5, 15), kRed) << "no higher";
    EXPECT_EQ(Count(), "3");
}

// Files made through Temp are deleted in TearDown even when a test stops early on a failed ASSERT.
class BlackWhiteLayers : public LayerActions {
protected:
    void TearDown() override
    {
        for (const std::filesystem::path& f : files) std::filesystem::remove(f);
    }
    std::filesystem::path Temp(const std::string& name)
    {
        // The process id in the name keeps separate test processes from sharing a file in the
        // common temp directory.
        files.push_back(std::filesystem::temp_directory_path() / ("ixbw_" + std::to_string(::getpid()) + "_" + name));
        return files.back();
    }
    // The canvas's picture filled with `colour` and then made black and white.
    void BlackWhitePicture(const std::string& colour)
    {
        ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", colour}));
        ASSERT_TRUE(host.Exec(kCanvasConvertTo, {"R", "2"}));
    }
    // The picture without layer grips.
    Rgb Plain(int x, int y)
    {
        // Cancelling first keeps layer grips off the sampled pixel.
        EXPECT_TRUE(host.Exec(kCanvasSelectCancel, {"R"}));
        return host.Render("R").At(x, y);
    }
    // `points` must hold at least one point: Down goes to the first, each later point is a move,
    // and Up repeats the last.
    void Stroke(std::vector<std::pair<int, int>> points)
    {
        host.Down("R", points.front().first, points.front().second);
        for (std::size_t i = 1; i < points.size(); ++i) host.Move("R", points[i].first, points[i].second);
        host.Up("R", points.back().first, points.back().second);
    }
    std::vector<std::filesystem::path> files;
};

// True only for an equal-channel grey with level 101..155; half-transparent white over black gives
// about 128, which black and white alone cannot hold.
bool IsMidGrey(Rgb c) { return c.r > 100 && c.r < 156 && c.g == c.r && c.b == c.r; }

// A half-transparent white layer over a black-and-white black picture: every way of
// merging it gives grey, which only a colour picture can hold.
TEST_F(BlackWhiteLayers, MergesComposeOntoAColourCopy)
{
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> steps;
    };
    // The size of the parameter list picks the action: three parameters mean merge of 1 into 0,
    // one means merge all.
    const Case cases[] = {
        {"merge", {{"R", "1", "0"}}},
        {"merge all", {{"R"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // After the first case's merge a single layer is left, so the loop starts again from one
        // black-and-white layer.
        BlackWhitePicture("0,0,0");
        ASSERT_TRUE(host.Exec(kLayersAdd, {"R"})); // a white layer, black and white like layer 0
        ASSERT_TRUE(host.Exec(kLayersTransparent, {"R", "128"}));
        ASSERT_EQ(Count(), "2");
        ASSERT_TRUE(host.Exec(c.steps.front().size() == 3 ? kLayersMerge : kLayersMergeAll, c.steps.front()));
        EXPECT_EQ(Count(), "1");
        // Plain cancels first, so the pixel shows the merged picture and not a grip.
        EXPECT_TRUE(IsMidGrey(Plain(50, 40)));
    }
}

TEST_F(BlackWhiteLayers, MergedSaveOfABlackWhiteBackground)
{
    BlackWhitePicture("0,0,0");
    ASSERT_TRUE(host.Exec(kLayersAdd, {"R"}));
    ASSERT_TRUE(host.Exec(kLayersTransparent, {"R", "128"}));
    // The merged save must produce grey in the file too, which a second canvas then loads.
    const std::string file = Temp("merged.bmp").string();
    ASSERT_TRUE(host.Exec(kSaveFileMergeLayers, {"R", file}));
    host.AddRectangle("S", 300, 200);
    ASSERT_TRUE(host.Exec(kCanvasCreate, {"S"}));
    ASSERT_TRUE(host.Exec(kCanvasLoadFile, {"S", file}));
    EXPECT_TRUE(IsMidGrey(host.Render("S").At(50, 40)));
}

TEST_F(BlackWhiteLayers, MaskOverABlackWhitePicture)
{
    // The mask: white on the left half, black on the right, made on a second canvas.
    host.AddRectangle("M", 300, 200);
    ASSERT_TRUE(host.Exec(kCanvasCreate, {"M"}));
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"M", "100", "80", ""}));
    const std::string mask = Temp("mask.bmp").string();
    // The drag runs past the picture's right and bottom edges, so the selection covers the whole
    // right half, x from 50, over all 80 rows.
    ASSERT_TRUE(host.Exec(kSelectRectangle, {"M"})); // the right half selected
    host.Down("M", 50, 0);
    host.Move("M", 120, 100);
    host.Up("M", 120, 100);
    ASSERT_TRUE(host.Exec(kSelectFloodFill, {"M", "0,0,0"}));
    ASSERT_TRUE(host.Exec(kCanvasSaveFile, {"M", mask}));

    BlackWhitePicture("0,0,0");
    // The mask comes from the file written above; afterwards only one layer may remain.
    EXPECT_TRUE(host.Exec(kCanvasSetMask, {"R", "", "False", mask}));
    EXPECT_EQ(Count(), "1") << "the mask layer is merged away";
    EXPECT_EQ(Plain(20, 40), kWhite) << "the mask's white";
    EXPECT_EQ(Plain(80, 40), kBlack) << "the picture under the mask's black";
}

TEST_F(BlackWhiteLayers, BrushesPaintColourOntoABlackWhitePicture)
{
    BlackWhitePicture("255,255,255");
    // The transparent brush paints full red (255) in Normal mode; a short two-point stroke is
    // enough to cover 30,30.
    ASSERT_TRUE(host.Exec(kCanvasBrushTParent, {"R", "Rectangle", "10", "False", "255", "Normal", "255,0,0"}));
    Stroke({{30, 30}, {31, 30}});
    EXPECT_EQ(host.Render("R").At(30, 30), kRed) << "the transparent brush";

    // A fresh 100 × 80 picture replaces the first one, so the gradient brush starts again from
    // black and white.
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "100", "80", ""}));
    BlackWhitePicture("255,255,255");
    ASSERT_TRUE(host.Exec(kCanvasBrushGR, {"R", "5", "255,0,0", "0,0,255", "LinearH"}));
    Stroke({{20, 20}, {60, 50}});
    const auto f = host.Render("R");
    // Both ends of the gradient must appear as pure colour, which a black-and-white picture could
    // not hold.
    EXPECT_EQ(f.At(15, 15), kRed) << "the gradient brush";
    EXPECT_EQ(f.At(24, 15), kBlue);
}

} // namespace
