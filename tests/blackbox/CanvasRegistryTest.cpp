// The canvas registry and the creation flow, through the entry points.
#include "blackbox/ScriptHost.h"
#include "support/ActionIds.h"

#include <gtest/gtest.h>

namespace {

using ixtest::ScriptHost;
using namespace ix::test::action;

// Whether an action reaches a canvas of that name (ixCanvasCoordinates changes nothing
// visible and returns False only for a missing canvas).
bool Reaches(ScriptHost& host, const std::string& name) { return host.Exec(kCanvasCoordinates, {name, "", ""}); }

// Exercises the canvas registry from outside through the action entry point, window calls on the
// canvas and the records the ScriptHost keeps. Each test adds named host rectangles, creates
// canvases with kCanvasCreate and then checks the outcome with other actions, with the host's
// recorded window queries and variable writes, and with the canvas window's bounds, visibility and
// enabled state. Reaches, which runs the coordinates action, is the probe for whether a name
// resolves to a canvas. The tests cover name folding, replacing a canvas, unusable window answers,
// lost interface access, deletion, closing all canvases and the host-control message codes.
TEST(CanvasRegistry, CreationEmbedsACanvasFillingTheRectangle)
{
    ScriptHost host;
    host.AddRectangle("Rect1", 240, 180);
    ASSERT_TRUE(host.Exec(kCanvasCreate, {"Rect1"}));
    // Creation asks the host for the rectangle's window exactly once, under the name as given.
    EXPECT_EQ(host.windowQueries, std::vector<std::string>{"Rect1"});
    const ixh_window canvas = host.CanvasOf("Rect1");
    ASSERT_NE(canvas, 0);
    int left = -1, top = -1, width = 0, height = 0;
    ASSERT_TRUE(ixh_window_bounds(canvas, &left, &top, &width, &height));
    // Bounds are relative to the rectangle: origin 0,0 and the rectangle's full 240 by 180 size.
    EXPECT_EQ((std::vector<int>{left, top, width, height}), (std::vector<int>{0, 0, 240, 180}));
    EXPECT_EQ(ixh_window_is_visible(canvas), 1);
    EXPECT_TRUE(Reaches(host, "Rect1"));
}

// Lookup ignores case only for the ASCII letters A to Z; any other difference in the bytes makes
// the name miss.
TEST(CanvasRegistry, NamesFoldOnlyAsciiLetters)
{
    ScriptHost host;
    host.AddRectangle("Rect1");
    host.AddRectangle(ixtest::kCyrillicTitle);
    ASSERT_TRUE(host.Exec(kCanvasCreate, {"Rect1"}));
    ASSERT_TRUE(host.Exec(kCanvasCreate, {ixtest::kCyrillicTitle}));
    // Each entry pairs a name with whether it should resolve. An added space or a shortened name
    // never matches, and the empty name never resolves even though no canvas has it.
    const std::pair<std::string, bool> cases[] = {
        {"Rect1", true},
        {"RECT1", true},
        {"rect1", true},
        {"rEcT1", true},
        {"Rect 1", false},
        {"Rect", false},
        {ixtest::kCyrillicTitle, true},
        {ixtest::kCyrillicUpper, false}, // Cyrillic letters are not folded
        {ixtest::kCyrillicLower, false},
        {"", false},
    };
    // Streaming the name labels a failing case with the spelling tried.
    for (const auto& [name, found] : cases) EXPECT_EQ(Reaches(host, name), found) << name;
}

TEST(CanvasRegistry, CreatingTwiceLeavesOnlyTheNewerCanvas)
{
    ScriptHost host;
    host.AddRectangle("Rect1");
    ASSERT_TRUE(host.Exec(kCanvasCreate, {"Rect1"}));
    // Turning on the position report for the first canvas gives the later move something to report
    // if that canvas were still live.
    ASSERT_TRUE(host.Exec(kCanvasCoordinates, {"Rect1", "X", "Y"}));
    // The host knows the rectangle under both spellings; the registry takes them as one.
    host.SetWindowAnswer("rect1", host.AnswerFor("Rect1"));
    // A create under another spelling of a registered name replaces the existing canvas instead of
    // adding a second one.
    ASSERT_TRUE(host.Exec(kCanvasCreate, {"rect1"}));
    EXPECT_EQ(host.CanvasCountIn("Rect1"), 1);
    // The newer canvas starts with empty settings: moves report nothing.
    host.ClearRecords();
    // Records were cleared just before, so only writes caused by this move are counted.
    host.Move("Rect1", 5, 5);
    EXPECT_TRUE(host.setVarCalls.empty());
    EXPECT_TRUE(host.Exec(kCanvasDelete, {"Rect1"}));
    EXPECT_FALSE(host.Exec(kCanvasDelete, {"Rect1"})) << "only one canvas of that name existed";
}

TEST(CanvasRegistry, ObjectWindowAnswers)
{
    struct Case {
        std::string answer;
        bool result;
        int canvases;
    };
    const Case cases[] = {
        {"0", false, 0}, // the host has no window for it: no canvas, and no success either
        {"abc", false, 0}, {"", false, 0}, {"12x", false, 0}, {"999999", false, 0}, // no such window
    };
    for (const auto& c : cases) {
        ScriptHost host;
        host.AddRectangle("Rect1");
        ASSERT_TRUE(host.Exec(kCanvasCreate, {"Rect1"}));
        // The answer is changed only after a successful first create, so the second create always
        // has an existing canvas to remove before its window lookup fails.
        host.SetWindowAnswer("Rect1", c.answer);
        EXPECT_EQ(host.Exec(kCanvasCreate, {"Rect1"}), c.result) << '"' << c.answer << '"';
        EXPECT_EQ(host.CanvasCountIn("Rect1"), c.canvases) << "the old canvas is gone in every case";
        EXPECT_FALSE(Reaches(host, "Rect1")) << '"' << c.answer << '"';
        host.ClearRecords();
        // With no canvas under the name, IsEmpty fails and writes nothing to V.
        EXPECT_FALSE(host.Exec(kCanvasIsEmpty, {"Rect1", "V"}));
        EXPECT_TRUE(host.setVarCalls.empty());
    }
}

TEST(CanvasRegistry, WithoutInterfaceAccessCreationFailsAfterRemovingTheOldCanvas)
{
    ScriptHost host;
    host.AddRectangle("Rect1");
    ASSERT_TRUE(host.Exec(kCanvasCreate, {"Rect1"}));
    // With interface access withdrawn, the next create still removes the existing canvas before it
    // fails.
    host.RegisterInterfaceAccess(false);
    EXPECT_FALSE(host.Exec(kCanvasCreate, {"Rect1"}));
    EXPECT_EQ(host.CanvasCountIn("Rect1"), 0);
    EXPECT_FALSE(Reaches(host, "Rect1"));
}

TEST(CanvasRegistry, DeleteKnownAndUnknownNames)
{
    ScriptHost host;
    host.AddRectangle("A");
    host.AddRectangle("B");
    EXPECT_FALSE(host.Exec(kCanvasDelete, {"A"})) << "no registry yet";
    ASSERT_TRUE(host.Exec(kCanvasCreate, {"A"}));
    ASSERT_TRUE(host.Exec(kCanvasCreate, {"B"}));
    EXPECT_FALSE(host.Exec(kCanvasDelete, {"C"}));
    // Deletion folds case the same way as lookup, so "a" removes A and leaves B reachable.
    EXPECT_TRUE(host.Exec(kCanvasDelete, {"a"}));
    EXPECT_EQ(host.CanvasCountIn("A"), 0);
    EXPECT_FALSE(Reaches(host, "A"));
    EXPECT_TRUE(Reaches(host, "B"));
}

// A canvas under the empty name can be created, counted and deleted, but no other action reaches
// it.
TEST(CanvasRegistry, EmptyNameIsRegisteredButUnreachable)
{
    ScriptHost host;
    host.AddRectangle("");
    ASSERT_TRUE(host.Exec(kCanvasCreate, {""}));
    EXPECT_EQ(host.CanvasCountIn(""), 1);
    EXPECT_FALSE(Reaches(host, ""));
    EXPECT_FALSE(host.Exec(kCanvasIsEmpty, {"", "V"}));
    EXPECT_TRUE(host.Exec(kCanvasDelete, {""}));
    EXPECT_EQ(host.CanvasCountIn(""), 0);
}

TEST(CanvasRegistry, CloseAllThenANewRegistry)
{
    ScriptHost host;
    host.AddRectangle("A");
    host.AddRectangle("B");
    host.CloseAll(); // before any canvas: nothing
    ASSERT_TRUE(host.Exec(kCanvasCreate, {"A"}));
    ASSERT_TRUE(host.Exec(kCanvasCreate, {"B"}));
    host.CloseAll();
    EXPECT_EQ(host.CanvasCountIn("A"), 0);
    EXPECT_EQ(host.CanvasCountIn("B"), 0);
    EXPECT_FALSE(Reaches(host, "A"));
    host.CloseAll(); // a second time: nothing
    // After CloseAll, a create starts a fresh registry; A stays gone because it was not created
    // again.
    ASSERT_TRUE(host.Exec(kCanvasCreate, {"B"}));
    EXPECT_TRUE(Reaches(host, "B"));
    EXPECT_FALSE(Reaches(host, "A"));
    qlMessage(3, 0, 0); // other codes do nothing
    // Code 3 left B registered and reachable.
    EXPECT_TRUE(Reaches(host, "B"));
}

TEST(CanvasRegistry, NullNameReadsAsEmpty)
{
    ScriptHost host;
    host.AddRectangle("");
    // The parameter array holds a single null entry in place of the name.
    char* params[] = {nullptr};
    EXPECT_TRUE(qlExecAction(kCanvasCreate, params));
    // The null name is passed on to the host's window query as an empty string.
    EXPECT_EQ(host.windowQueries, std::vector<std::string>{""});
}

// Message id for the host-control codes, which go in the fourth argument of the send while the
// third carries data such as a device context.
constexpr std::uint32_t kHostControl = 1274;

TEST(CanvasHostControl, Codes)
{
    ScriptHost host;
    const ixh_window rect = host.AddRectangle("R", 120, 90);
    ASSERT_TRUE(host.Exec(kCanvasCreate, {"R"}));
    ASSERT_TRUE(host.Exec(kCanvasColorBack, {"R", "255,0,0"})); // red around the drawing area
    // A width of 100, narrower than the rectangle, leaves a margin in the back colour to the right
    // of the drawing area.
    ASSERT_TRUE(host.Exec(kCanvasSetSize, {"R", "Width", "100"}));
    const ixh_window canvas = host.CanvasOf("R");
    std::int64_t result = -1;

    // 4: fit again after the host rectangle changed size.
    ixh_window_set_bounds(rect, 0, 0, 150, 110);
    // Code 4 refits the canvas to the rectangle's new 150 by 110 size and reports 0.
    ASSERT_TRUE(ixh_window_send_message(canvas, kHostControl, 0, 4, &result));
    EXPECT_EQ(result, 0);
    int l, t, w, h;
    ixh_window_bounds(canvas, &l, &t, &w, &h);
    EXPECT_EQ((std::vector<int>{l, t, w, h}), (std::vector<int>{0, 0, 150, 110}));

    // 5: paints into a device context; with WParam 0 nothing happens.
    result = -1;
    EXPECT_TRUE(ixh_window_send_message(canvas, kHostControl, 0, 5, &result));
    EXPECT_EQ(result, 0);
    const ixh_dc dc = ixh_dc_create(150, 110);
    ASSERT_TRUE(ixh_window_send_message(canvas, kHostControl, dc, 5, &result));
    EXPECT_EQ(result, 0);
    std::vector<unsigned char> pixels(150 * 110 * 4);
    ASSERT_TRUE(ixh_dc_read_rgba(dc, pixels.data(), pixels.size()));
    // Pixels are read row-major at 4 bytes each, so row 50, column 140 sits at (50 * 150 + 140) *
    // 4 = 30560.
    const std::size_t right = (50 * 150 + 140) * 4; // right of the 100-pixel drawing area
    EXPECT_EQ((std::vector<int>{pixels[right], pixels[right + 1], pixels[right + 2]}), (std::vector<int>{255, 0, 0}));
    ixh_dc_destroy(dc);

    // 6: result 0; 7 and 8 disable and enable.
    result = -1;
    ASSERT_TRUE(ixh_window_send_message(canvas, kHostControl, 0, 6, &result));
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(ixh_window_send_message(canvas, kHostControl, 0, 7, &result));
    EXPECT_EQ(ixh_window_is_enabled(canvas), 0);
    // The position report is on, so any move that the canvas handles writes X.
    ASSERT_TRUE(host.Exec(kCanvasCoordinates, {"R", "X", "Y"}));
    host.Move("R", 5, 5);
    EXPECT_TRUE(host.setVarCalls.empty()) << "a disabled canvas takes no mouse input";
    ASSERT_TRUE(ixh_window_send_message(canvas, kHostControl, 0, 8, &result));
    EXPECT_EQ(ixh_window_is_enabled(canvas), 1);
    host.Move("R", 5, 5);
    // The report is 1-based: client x 5 comes back as "6".
    EXPECT_EQ(host.Variable("X"), "6");
    // Codes other than those handled above still succeed and report 0.
    for (std::int64_t other : {0, 1, 3, 9, -1, 1000}) {
        result = -1;
        ASSERT_TRUE(ixh_window_send_message(canvas, kHostControl, 0, other, &result));
        EXPECT_EQ(result, 0);
    }
}

} // namespace
