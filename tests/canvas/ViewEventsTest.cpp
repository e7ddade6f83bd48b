// The canvas window's rulers, zoom report, main view click and miniatures, driven
// through the window's own mouse input and the view's zoom and scroll.
#include "HostRecorder.h"

#include "canvas/GestureState.h"
#include "canvas/RulerSpacing.h"
#include "canvas/UnitFORM.h"

#include <ixcanvas/headless.h>

#include <gtest/gtest.h>

using namespace ix::canvas;
using ix::canvas::test::HostRecorder;
using ix::gfx::Point;

namespace {

// Each test gets a new 400 × 300 TPicture and a HostRecorder that collects the variables and GoSub
// lines the form reports. By member order, host is constructed before form and destroyed after it.
class CanvasWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These two states live outside the fixture, so they are reset here to keep a drag or
        // gesture from one test out of the next.
        TheMiniatureDragState() = {};
        TheGestureState() = {};
        form.SetBounds(0, 0, 400, 300);
        // Both are aligned to the client area, so the panel and the view fill the form and the
        // view's size follows the form's 400 × 300.
        form.Panel1().SetAlign(ix::ui::Align::Client);
        form.ImageEnView1().SetAlign(ix::ui::Align::Client);
        // Layer 0 gets a 1000 × 800 picture, larger than the window, so the view has room to
        // scroll in both axes. The view is updated before any test zooms or scrolls it.
        form.MainView().Layers().At(0).picture = ix::gfx::Picture({1000, 800}, ix::gfx::colors::White);
        form.MainView().Update();
    }
    // Resetting again means a test that ends in the middle of a drag leaves no drag behind.
    void TearDown() override { TheMiniatureDragState() = {}; }

    // A point of a control in the window's client coordinates.
    Point InWindow(const ix::ui::Control& c, Point offset)
    {
        Point p = offset;
        // Each control's top-left is added on the way up to the form, whose own bounds are left
        // out. Example: offset (10, 10) in a control at (5, 20) inside a panel at (0, 30) gives
        // (15, 60).
        for (const ix::ui::Control* k = &c; k != nullptr && k != &form; k = k->Parent()) p = p + k->Bounds().TopLeft();
        return p;
    }
    // Mouse input as the window system delivers it to the canvas window (shown: hidden
    // windows take no input).
    void Inject(int button, Point p)
    {
        form.Show();
        const auto window = static_cast<ixh_window>(form.Handle());
        // A fatal assertion here only returns from this helper; the calling test goes on and is
        // still marked failed.
        ASSERT_EQ(ixh_mouse_down(window, button, p.x, p.y), 1);
        ASSERT_EQ(ixh_mouse_up(window, button, p.x, p.y), 1);
    }
    // A press and release of `button` at a point of the window.
    void Press(ix::ui::MouseButton b, Point p) { form.ClientMouseDown(b, p); }
    // Unlike Inject, Press and Release call the form's client handlers directly and never show the
    // form.
    void Release(ix::ui::MouseButton b, Point p) { form.ClientMouseUp(b, p); }
    // Raising the miniature means that of two miniatures shown in turn at one place, the later one
    // lies on top.
    void ShowMiniature(int n)
    {
        form.TMPImageEn(n).Show();
        form.TMPImageEn(n).BringToFront();
    }

    HostRecorder host;
    TPicture form;
};

// Above 400 % the fine spacing is chosen, below 400 % the coarse one, and at exactly 400 %
// whichever spacing is passed in is kept. 400.5 and 399.9 test both sides of that boundary.
TEST(RulerSpacing, AboveBelowAndAtFourHundredPercent)
{
    const RulerSpacing fine{1.0, 10.0};
    const RulerSpacing coarse{10.0, 100.0};
    EXPECT_EQ(RulerSpacingAt(800, coarse), fine);
    EXPECT_EQ(RulerSpacingAt(400.5, coarse), fine);
    EXPECT_EQ(RulerSpacingAt(50, fine), coarse);
    EXPECT_EQ(RulerSpacingAt(399.9, fine), coarse);
    EXPECT_EQ(RulerSpacingAt(400, fine), fine);
    EXPECT_EQ(RulerSpacingAt(400, coarse), coarse);
}

// Dots per unit is the zoom over 100: 8 at 800 %, 4 at 400 %, 0.5 at 50 %. The step to 400 %
// starts from the fine spacing that 800 % chose.
TEST_F(CanvasWindow, RulersFollowTheZoom)
{
    form.MainView().SetZoom(800);
    for (ix::ui::Ruler* r : {&form.HorizRuler(), &form.VertRuler()}) {
        EXPECT_EQ(r->TickFrequency(), 1.0);
        EXPECT_EQ(r->LabelFrequency(), 10.0);
        EXPECT_EQ(r->DotsPerUnit(), 8.0);
    }
    form.MainView().SetZoom(400);
    EXPECT_EQ(form.HorizRuler().TickFrequency(), 1.0) << "400 % keeps the spacing it had";
    EXPECT_EQ(form.HorizRuler().DotsPerUnit(), 4.0);
    form.MainView().SetZoom(50);
    for (ix::ui::Ruler* r : {&form.HorizRuler(), &form.VertRuler()}) {
        EXPECT_EQ(r->TickFrequency(), 10.0);
        EXPECT_EQ(r->LabelFrequency(), 100.0);
        EXPECT_EQ(r->DotsPerUnit(), 0.5);
    }
}

TEST_F(CanvasWindow, RulersCountInPicturePixels)
{
    form.MainView().SetZoom(200);
    form.MainView().SetViewXY(300, 100);
    const double z = 2.0;
    EXPECT_DOUBLE_EQ(form.HorizRuler().ViewPosition(), form.MainView().ViewX() / z);
    EXPECT_DOUBLE_EQ(form.VertRuler().ViewPosition(), form.MainView().ViewY() / z);
    // The position must be non-zero, so the equalities above are not a trivial 0 = 0.
    EXPECT_GT(form.HorizRuler().ViewPosition(), 0.0);
}

TEST_F(CanvasWindow, RulersFollowTheWheelAndTheScrollBars)
{
    const auto follows = [&](const char* what) {
        const double z = form.MainView().Zoom() / 100.0;
        EXPECT_DOUBLE_EQ(form.HorizRuler().ViewPosition(), form.MainView().ViewX() / z) << what;
        EXPECT_DOUBLE_EQ(form.VertRuler().ViewPosition(), form.MainView().ViewY() / z) << what;
        EXPECT_DOUBLE_EQ(form.HorizRuler().DotsPerUnit(), z) << what;
    };
    // One notch of −120 scrolls down 48 pixels. With shift the scroll is horizontal, and −240 is
    // two notches, giving 96. With ctrl, +360 is three notches of ×1.25, giving 100 · 1.953125 =
    // 195.3125 %.
    form.ClientMouseWheel({100, 100}, -120, false, false);
    EXPECT_EQ(form.MainView().ViewY(), 48);
    follows("wheel");
    form.ClientMouseWheel({100, 100}, -240, true, false);
    EXPECT_EQ(form.MainView().ViewX(), 96);
    follows("shift + wheel");
    form.ClientMouseWheel({100, 100}, 360, false, true);
    EXPECT_NEAR(form.MainView().Zoom(), 100 * 1.25 * 1.25 * 1.25, 1e-9);
    follows("ctrl + wheel");
    const ix::gfx::Rect thumb = form.MainView().ScrollBars().hThumb;
    // The picture is wider than the view at this zoom, so a horizontal thumb exists; dragging it
    // 38 pixels right must raise ViewX.
    ASSERT_FALSE(thumb.IsEmpty());
    const int before = form.MainView().ViewX();
    Press(ix::ui::MouseButton::Left, {thumb.left + 2, thumb.top + 2});
    form.ClientMouseMove({thumb.left + 40, thumb.top + 2});
    Release(ix::ui::MouseButton::Left, {thumb.left + 40, thumb.top + 2});
    EXPECT_GT(form.MainView().ViewX(), before);
    follows("thumb");
}

TEST_F(CanvasWindow, ZoomReportGoesToTheNamedVariable)
{
    form.MainView().SetZoom(250);
    EXPECT_TRUE(host.vars.empty()) << "no variable named yet";
    // No zoom is reported until NumberZoom names a variable. After that, 100 / 3 is written with
    // fifteen significant digits and 300 with no decimals.
    form.SetSetting(State::NumberZoom, "Z");
    form.MainView().SetZoom(100.0 / 3.0);
    EXPECT_EQ(host.Last("Z"), "33.3333333333333");
    form.MainView().SetZoom(300);
    EXPECT_EQ(host.Last("Z"), "300");
    // Clearing first means the check below sees only what the scroll wrote.
    host.Clear();
    form.MainView().SetViewXY(50, 50); // a scroll reports the unchanged zoom again
    ASSERT_FALSE(host.vars.empty());
    EXPECT_EQ(host.Last("Z"), "300");
}

TEST_F(CanvasWindow, RulerClicksRunTheirSubroutines)
{
    form.pnl1().Show();
    form.VertRuler().Show();
    // The points are turned into window coordinates because Inject delivers them as the window
    // system would.
    const Point onHoriz = InWindow(form.HorizRuler(), {30, 10});
    const Point onVert = InWindow(form.VertRuler(), {10, 30});
    const Point onCorner = InWindow(form.pnl2(), {10, 10});
    Inject(IXH_BUTTON_LEFT, onHoriz);
    Inject(IXH_BUTTON_LEFT, onVert);
    EXPECT_TRUE(host.lines.empty()) << "no subroutines set";
    form.SetSetting(State::SubHorizRuler, "Top");
    form.SetSetting(State::SubVertRuler, "Say \"hi\"");
    Inject(IXH_BUTTON_LEFT, onHoriz);
    Inject(IXH_BUTTON_LEFT, onVert);
    Inject(IXH_BUTTON_LEFT, onCorner); // the corner panel is no ruler
    // The subroutine name is put in quotes as it stands, so its own quotes are not escaped. The
    // corner click adds no line.
    EXPECT_EQ(host.lines, (std::vector<std::string>{"GoSub \"Top\"", "GoSub \"Say \"hi\"\""}));
}

TEST_F(CanvasWindow, MainViewClickReportsTheCurrentLayer)
{
    const Point inside{200, 200};
    Press(ix::ui::MouseButton::Left, inside);
    Release(ix::ui::MouseButton::Left, inside);
    // The value reported is the layer index: after Add there are two layers, and the click reports
    // 1.
    EXPECT_TRUE(host.vars.empty()) << "LayersCurrent empty: nothing written";
    form.SetSetting(State::LayersCurrent, "L");
    form.MainView().Layers().Add();
    Press(ix::ui::MouseButton::Left, inside);
    Release(ix::ui::MouseButton::Left, inside);
    EXPECT_EQ(host.Last("L"), "1");
}

// The test relies on window point (5, 5) landing on picture pixel (5, 5) at 100 % with no scroll.
// The click at (6, 6), a white pixel, applies the colour picked on the move rather than its own.
// (900, 700), far from the click, shows that the choice goes by colour.
TEST_F(CanvasWindow, TransparentToolPicksOnMoveAndAppliesOnClick)
{
    ix::gfx::Picture& picture = form.MainView().Layers().At(0).picture;
    picture.SetPixel({5, 5}, ix::gfx::Color::FromRgb(10, 20, 30));
    picture.SetPixel({900, 700}, ix::gfx::Color::FromRgb(10, 20, 30));
    form.SetSetting(State::Tools, "TRANSPARENT");
    form.SetSetting(State::TransparentNumber, "0");
    form.ClientMouseMove({5, 5});
    form.ClientMouseMove({-30, 5}); // outside the picture: the picked colour stays
    Press(ix::ui::MouseButton::Left, {6, 6});
    Release(ix::ui::MouseButton::Left, {6, 6});
    EXPECT_EQ(picture.Alpha({5, 5}), 0);
    EXPECT_EQ(picture.Alpha({900, 700}), 0) << "every pixel of that colour";
    EXPECT_EQ(picture.Alpha({6, 6}), 255);
}

TEST_F(CanvasWindow, RightOrMiddleClickOnAMiniatureRunsItsSubroutine)
{
    ShowMiniature(3);
    form.SetSetting(State::SubMiniature3, "Show");
    const Point on{60, 60};
    Press(ix::ui::MouseButton::Right, on);
    Release(ix::ui::MouseButton::Right, on);
    Press(ix::ui::MouseButton::Middle, on);
    Release(ix::ui::MouseButton::Middle, on);
    Press(ix::ui::MouseButton::Left, on);
    Release(ix::ui::MouseButton::Left, on);
    // Right and middle presses each add one line, while the left press adds none.
    EXPECT_EQ(host.lines, (std::vector<std::string>{"GoSub \"Show\"", "GoSub \"Show\""}));
}

TEST_F(CanvasWindow, MiniatureDragsByTheMouseMovement)
{
    ShowMiniature(2);
    ix::ui::ImageViewHost& mini = form.TMPImageEn(2);
    const Point start = mini.Bounds().TopLeft();
    // Below the miniature's label, which takes the presses on itself.
    Press(ix::ui::MouseButton::Left, {start.x + 30, start.y + 40});
    EXPECT_TRUE(TheMiniatureDragState().dragging);
    form.ClientMouseMove({start.x + 35, start.y + 42});
    // The miniature moves by the mouse's movement since the press: (35, 42) − (30, 40) = (5, 2).
    // The second move gives (−180, −70) − (30, 40) = (−210, −110).
    EXPECT_EQ(mini.Bounds().TopLeft(), (Point{start.x + 5, start.y + 2}));
    form.ClientMouseMove({start.x - 180, start.y - 70}); // no bounds apply
    EXPECT_EQ(mini.Bounds().TopLeft(), (Point{start.x - 210, start.y - 110}));
    Release(ix::ui::MouseButton::Left, {start.x - 180, start.y - 70});
    EXPECT_FALSE(TheMiniatureDragState().dragging);
    form.ClientMouseMove({start.x, start.y});
    EXPECT_EQ(mini.Bounds().TopLeft(), (Point{start.x - 210, start.y - 110})) << "moves after the release do nothing";
}

TEST_F(CanvasWindow, AnotherButtonDuringADragEndsItAndRunsTheSubroutine)
{
    ShowMiniature(1);
    form.SetSetting(State::SubMiniature1, "One");
    const Point at = form.TMPImageEn(1).Bounds().TopLeft() + Point{20, 20};
    Press(ix::ui::MouseButton::Left, at);
    // The right press alone, with no release, ends the left drag and runs the subroutine once.
    Press(ix::ui::MouseButton::Right, at);
    EXPECT_FALSE(TheMiniatureDragState().dragging);
    EXPECT_EQ(host.lines, std::vector<std::string>{"GoSub \"One\""});
}

TEST_F(CanvasWindow, PressingAMiniatureBringsItToTheFront)
{
    ShowMiniature(4);
    ShowMiniature(5); // now above 4, at the same place
    // Showing 4 again does not raise it; the check on before confirms that 4 is still below 5.
    form.TMPImageEn(4).Show();
    form.SetSetting(State::SubMiniature4, "Four");
    form.SetSetting(State::SubMiniature5, "Five");
    ix::ui::ImageViewHost& five = form.TMPImageEn(5);
    // Below the labels, which take the presses on themselves.
    const Point shared = InWindow(five, {20, 60});
    Inject(IXH_BUTTON_RIGHT, shared);
    EXPECT_EQ(host.lines, std::vector<std::string>{"GoSub \"Five\""}) << "5 lies above 4";
    // Uncover a strip of 4 by moving 5 right, then press 4 there with the left button.
    five.SetBounds(five.Bounds().left + 100, five.Bounds().top, five.Width(), five.Height());
    const int before = form.TMPImageEn(4).ZIndex();
    EXPECT_LT(before, five.ZIndex());
    Inject(IXH_BUTTON_LEFT, shared);
    EXPECT_GT(form.TMPImageEn(4).ZIndex(), five.ZIndex());
    // Where both lie, 4 now takes the press.
    host.lines.clear();
    // The point is recomputed from 5's new place, where 4 also lies; 4 now takes the press because
    // it was raised.
    Inject(IXH_BUTTON_RIGHT, InWindow(five, {20, 60}));
    EXPECT_EQ(host.lines, std::vector<std::string>{"GoSub \"Four\""});
}

} // namespace
