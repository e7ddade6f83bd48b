/*
 * Tests a Form's MouseRouter: hit testing over overlapping and nested panels, translation into
 * each control's client coordinates, capture during drags, the rules for clicks, skipping of
 * disabled or hidden subtrees, handlers that remove controls or throw, and wheel bubbling. The
 * fixture builds a 200x200 form with back at (10,10) and front at (50,50), both 100x100. Front is
 * added later and is hit first where they overlap. Inner sits in front at client (10,10), which is
 * form (60,60)..(79,79). Recorder attaches to every control and logs strings, so the expected
 * event sequences compare directly.
 */
#include "ui/MouseRouter.h"
#include "ui/Form.h"
#include "ui/Panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ix::ui;

namespace {

// Records every event as "name:kind:x,y".
struct Recorder {
    std::vector<std::string> log;
    void Attach(Control& c)
    {
        // kind points to a string literal, which lives for the whole program, so the returned
        // handler may keep the pointer.
        auto mouse = [this](const char* kind) {
            return [this, kind](Control& s, const MouseEvent& e) {
                log.push_back(s.Name() + ":" + kind + ":" + std::to_string(e.x) + "," + std::to_string(e.y));
            };
        };
        c.onMouseDown = mouse("down");
        c.onMouseMove = mouse("move");
        c.onMouseUp = mouse("up");
        c.onClick = [this](Control& s) { log.push_back(s.Name() + ":click"); };
    }
};

struct RouterTest : ::testing::Test {
    Form form{"form"};
    Recorder rec;
    Panel* back = nullptr;
    Panel* front = nullptr;
    Panel* inner = nullptr;
    RouterTest()
    {
        form.SetClientSize({200, 200});
        back = &form.Add<Panel>("back");
        back->SetBounds(10, 10, 100, 100);
        front = &form.Add<Panel>("front");
        front->SetBounds(50, 50, 100, 100);
        inner = &front->Add<Panel>("inner");
        inner->SetBounds(10, 10, 20, 20);
        // Attaching after all three panels exist gives every control, the form included, a logging
        // handler.
        for (Control* c : form.Subtree()) rec.Attach(*c);
    }
};

TEST_F(RouterTest, HitTestFindsTheTopmostDeepestControl)
{
    struct Case {
        int x, y;
        const char* expected;
    };
    // The points are in form coordinates. (79,79) is inner's last pixel and (80,80) falls back to
    // front. (149,149) is front's last pixel. At (150,150) neither panel covers the point (back
    // ends at 109), so the form is hit.
    const Case cases[] = {{5, 5, "form"},    {20, 20, "back"},  {55, 55, "front"},   {60, 60, "inner"},
                          {79, 79, "inner"}, {80, 80, "front"}, {149, 149, "front"}, {150, 150, "form"}};
    for (const Case& c : cases) {
        Control* hit = form.Router().HitTest({c.x, c.y});
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->Name(), c.expected) << c.x << "," << c.y;
    }
    // Points outside the form's 0..199 client area hit nothing.
    EXPECT_EQ(form.Router().HitTest({-1, 0}), nullptr);
    EXPECT_EQ(form.Router().HitTest({200, 0}), nullptr);
}

TEST_F(RouterTest, BringToFrontChangesWhoIsHit)
{
    EXPECT_EQ(form.Router().HitTest({55, 55})->Name(), "front");
    back->BringToFront();
    EXPECT_EQ(form.Router().HitTest({55, 55})->Name(), "back");
    // Once back is in front, it covers 10..109, including inner's area at 60..79, so back wins
    // there as well.
    EXPECT_EQ(form.Router().HitTest({65, 65})->Name(), "back"); // covers inner now too
}

TEST_F(RouterTest, EventsArriveInClientCoordinatesAndClickNeedsReleaseOverTheControl)
{
    form.Router().Down(MouseButton::Left, {65, 66});
    form.Router().Up(MouseButton::Left, {70, 71});
    // Inner's form origin is (60,60), so the press at (65,66) reads 5,6 and the release at (70,71)
    // reads 10,11. The release is still over inner, so a click follows.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"inner:down:5,6", "inner:up:10,11", "inner:click"}));
    rec.log.clear();
    form.Router().Down(MouseButton::Left, {65, 66});
    form.Router().Up(MouseButton::Left, {140, 140}); // released outside: no click
    // The release is delivered to inner even though (140,140) is outside it, in inner's client
    // coordinates (80,80), and no click is raised.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"inner:down:5,6", "inner:up:80,80"}));
    rec.log.clear();
    form.Router().Down(MouseButton::Right, {65, 66});
    form.Router().Up(MouseButton::Right, {65, 66}); // only the left button clicks
    EXPECT_EQ(rec.log, (std::vector<std::string>{"inner:down:5,6", "inner:up:5,6"}));
}

TEST_F(RouterTest, CaptureKeepsADragThatLeavesTheControl)
{
    form.Router().Down(MouseButton::Left, {20, 20}); // on back
    form.Router().Move({60, 60});                    // over front
    form.Router().Move({-30, 500});                  // outside the form
    form.Router().Up(MouseButton::Left, {-30, 500});
    form.Router().Move({55, 55}); // capture gone: front gets it
    // Back's origin is (10,10). Every event stays with back while the button is held, even far
    // outside the form: (-30,500) becomes (-40,490). After the release, the move at (55,55) goes
    // to front, whose origin is (50,50).
    EXPECT_EQ(rec.log, (std::vector<std::string>{"back:down:10,10", "back:move:50,50", "back:move:-40,490",
                                                 "back:up:-40,490", "front:move:5,5"}));
    EXPECT_EQ(form.Router().Captured(), nullptr);
}

TEST_F(RouterTest, ASecondButtonDuringADragGoesToTheCapturingControl)
{
    form.Router().Down(MouseButton::Left, {20, 20});
    form.Router().Down(MouseButton::Right, {60, 60});
    form.Router().Up(MouseButton::Right, {60, 60});
    // The right-button press over front is delivered to back at (50,50). Releasing it leaves the
    // capture in place because the left button is still down.
    EXPECT_EQ(form.Router().Captured(), back);       // left still down
    form.Router().Up(MouseButton::Left, {150, 150}); // outside back: no click
    EXPECT_EQ(form.Router().Captured(), nullptr);
    EXPECT_EQ(rec.log,
              (std::vector<std::string>{"back:down:10,10", "back:down:50,50", "back:up:50,50", "back:up:140,140"}));
}

TEST_F(RouterTest, DisabledOrHiddenSubtreesReceiveNothing)
{
    front->SetEnabled(false);
    form.Router().Down(MouseButton::Left, {65, 65}); // inner is inside the disabled front,
    form.Router().Up(MouseButton::Left, {65, 65});   // and back lies beneath it there
    // With front disabled, the hit test skips front's whole subtree, inner included, and finds
    // back beneath. (65,65) minus back's origin (10,10) gives 55,55.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"back:down:55,55", "back:up:55,55", "back:click"}));
    rec.log.clear();
    // (120,120) is past back's right edge at 109, and front is disabled, so the form gets the
    // events in its own coordinates.
    form.Router().Down(MouseButton::Left, {120, 120}); // only the form lies beneath
    form.Router().Up(MouseButton::Left, {120, 120});
    EXPECT_EQ(rec.log, (std::vector<std::string>{"form:down:120,120", "form:up:120,120", "form:click"}));
    rec.log.clear();
    front->SetEnabled(true);
    front->Hide();
    // A hidden control is skipped just like a disabled one.
    EXPECT_EQ(form.Router().HitTest({65, 65})->Name(), "back");
    form.SetEnabled(false);
    form.Router().Down(MouseButton::Left, {5, 5});
    form.Router().Move({5, 5});
    form.Router().Up(MouseButton::Left, {5, 5});
    // Disabling the form itself blocks every event, including those for the form.
    EXPECT_TRUE(rec.log.empty());
}

TEST_F(RouterTest, DisablingTheCapturingControlMidDragStopsItsEvents)
{
    form.Router().Down(MouseButton::Left, {20, 20});
    back->SetEnabled(false);
    form.Router().Move({30, 30});
    form.Router().Up(MouseButton::Left, {30, 30});
    EXPECT_EQ(rec.log, (std::vector<std::string>{"back:down:10,10"}));
    // Disabling the capturing control ends the capture, so neither the move nor the release is
    // delivered.
    EXPECT_EQ(form.Router().Captured(), nullptr);
}

TEST_F(RouterTest, AHandlerThatDestroysItsControlOrThrowsIsContained)
{
    // Inner is removed by its own mouse-up handler. The router must get through the rest of Up
    // with inner already destroyed.
    inner->onMouseUp = [this](Control&, const MouseEvent&) { front->Remove(*inner); };
    form.Router().Down(MouseButton::Left, {65, 65});
    EXPECT_NO_THROW(form.Router().Up(MouseButton::Left, {65, 65}));
    EXPECT_EQ(form.Find("inner"), nullptr);
    // Back's logging down handler is replaced, so no down entry is logged for it. The throw must
    // not escape Down, and it must not stop capture from being set.
    back->onMouseDown = [](Control&, const MouseEvent&) { throw std::runtime_error("handler failed"); };
    EXPECT_NO_THROW(form.Router().Down(MouseButton::Left, {20, 20}));
    EXPECT_EQ(form.Router().Captured(), back);
    form.Router().Up(MouseButton::Left, {20, 20});
    // After the contained throw, the release over back still produces a click.
    EXPECT_EQ(rec.log.back(), "back:click");
}

TEST_F(RouterTest, ControlDestroyedWhileCapturedReleasesTheCapture)
{
    form.Router().Down(MouseButton::Left, {65, 65});
    front->Remove(*inner); // the unique_ptr dies at once
    // Destroying the captured control clears the capture at once. The next move is hit-tested
    // normally and reaches front at (5,5).
    EXPECT_EQ(form.Router().Captured(), nullptr);
    form.Router().Move({55, 55});
    EXPECT_EQ(rec.log.back(), "front:move:5,5");
}

} // namespace

namespace {

// The miniature drag: a control that moves itself by the pointer's offset from the press
// point on every move follows the mouse exactly, because capture keeps the moves coming
// in its (moving) client coordinates.
TEST(Drag, SelfMovingControlFollowsThePointer)
{
    Form form("F");
    form.SetClientSize({400, 300});
    Panel& mini = form.Add<Panel>("TMPImageEn1");
    // The press at form (60,50) lands at client (11,7). The move to (70,65) is client (21,22),
    // which shifts the panel by (10,15) to (59,58). The move to (-100,400) is client (-159,342)
    // relative to the new position, which shifts it by (-170,335) to (-111,393). In total that is
    // the pointer's overall offset of (-160,350).
    mini.SetBounds(49, 43, 228, 185);
    bool dragging = false;
    int startX = 0, startY = 0;
    mini.onMouseDown = [&](Control& c, const MouseEvent& e) {
        c.BringToFront();
        dragging = e.button == MouseButton::Left;
        startX = e.x;
        startY = e.y;
    };
    mini.onMouseMove = [&](Control& c, const MouseEvent& e) {
        // Because the panel moves by the pointer's offset from the press point, the pointer stays
        // at the same client point (startX,startY) after each move.
        if (dragging) c.SetPosition({c.Left() + e.x - startX, c.Top() + e.y - startY});
    };
    mini.onMouseUp = [&](Control&, const MouseEvent&) { dragging = false; };
    form.Router().Down(MouseButton::Left, {60, 50});
    form.Router().Move({70, 65});
    form.Router().Move({-100, 400}); // beyond the form: no bounds
    form.Router().Up(MouseButton::Left, {-100, 400});
    EXPECT_EQ(mini.Left(), 49 + (-100 - 60));
    EXPECT_EQ(mini.Top(), 43 + (400 - 50));
    form.Router().Move({0, 0});
    // After the release, dragging is false, so this move leaves the panel where the drag put it.
    EXPECT_EQ(mini.Left(), 49 - 160);
}

} // namespace

namespace {

TEST(Drag, AFormDestroyedByItsOwnHandlerIsSafe)
{
    auto form = std::make_unique<Form>("F");
    form->SetClientSize({100, 100});
    Panel& p = form->Add<Panel>("p");
    p.SetBounds(0, 0, 50, 50);
    int clicks = 0;
    p.onClick = [&](Control&) { ++clicks; };
    // Resetting the unique_ptr destroys the form and its router while Up is still running. The
    // router reference is taken beforehand because form is null afterwards.
    p.onMouseUp = [&](Control&, const MouseEvent&) { form.reset(); };
    MouseRouter& router = form->Router();
    router.Down(MouseButton::Left, {10, 10});
    router.Up(MouseButton::Left, {10, 10}); // the form, and the router, are gone inside
    EXPECT_EQ(form, nullptr);
    // No click is delivered once the form has been destroyed inside the mouse-up handler.
    EXPECT_EQ(clicks, 0);
}

} // namespace

namespace {

// A panel that takes the wheel when told to, and logs what reached it.
class WheelPanel : public Panel {
public:
    WheelPanel(std::string name, std::vector<std::string>& log, bool takes)
        : Panel(std::move(name)), log_(log), takes_(takes)
    {
    }
    // The return value says whether the panel consumed the wheel. false lets the router offer the
    // event to the parent in the parent's coordinates.
    bool HandleMouseWheel(const WheelEvent& e) override
    {
        log_.push_back(Name() + ":" + std::to_string(e.x) + "," + std::to_string(e.y) + ":" + std::to_string(e.delta) +
                       (e.shift ? ":shift" : "") + (e.ctrl ? ":ctrl" : ""));
        return takes_;
    }

private:
    std::vector<std::string>& log_;
    bool takes_;
};

} // namespace

TEST(RouterWheel, GoesUnderThePointerThenUpToTheFirstTaker)
{
    std::vector<std::string> log;
    Form form{"form"};
    form.SetClientSize({200, 200});
    auto& outer = form.Add<WheelPanel>("outer", log, true);
    outer.SetBounds(10, 10, 150, 150);
    auto& inner = outer.Add<WheelPanel>("inner", log, false);
    inner.SetBounds(20, 20, 50, 50);
    // Outer's origin is (10,10), giving client (30,30). Inner sits at outer-client (20,20), so its
    // client point is (10,10). Inner declines, and outer takes the event, which ends the search.
    form.Router().Wheel({40, 40}, -120, true, false);
    EXPECT_EQ(log, (std::vector<std::string>{"inner:10,10:-120:shift", "outer:30,30:-120:shift"}))
        << "client coordinates of each; the inner one passes it on";
    log.clear();
    form.Router().Wheel({150, 150}, 240, false, true);
    // Inner spans form 30..79, so (150,150) hits outer alone, at client (140,140).
    EXPECT_EQ(log, (std::vector<std::string>{"outer:140,140:240:ctrl"}));
    log.clear();
    outer.SetEnabled(false);
    form.Router().Wheel({40, 40}, -120, false, false);
    // Disabling outer also blocks its child inner, and the form itself logs nothing.
    EXPECT_TRUE(log.empty()) << "a disabled subtree takes no wheel";
}
