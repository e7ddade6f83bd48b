// The view's own scroll bars, the wheel (scroll, Shift + wheel across, Ctrl + wheel zoom
// about the pointer) and the thumbs and tracks under the mouse.
#include "gfx/view/ImageView.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ix::gfx;

namespace {

// Bar thickness: each expected viewport below loses B from the 100-pixel client on the side where
// a bar appears.
constexpr int B = kScrollBarSize;

TEST(ScrollBars, AppearWhenThePictureExceedsWhatIsLeftForIt)
{
    // Each case gives a picture extent, whether the horizontal and vertical bars should show, and
    // the viewport left after them.
    struct Case {
        Size extent;
        bool h, v;
        Size viewport;
    };
    const Case cases[] = {
        {{90, 90}, false, false, {100, 100}},        {{100, 100}, false, false, {100, 100}}, // exactly as large: no bar
        {{110, 50}, true, false, {100, 100 - B}},    {{50, 110}, false, true, {100 - B, 100}},
        {{120, 90}, true, true, {100 - B, 100 - B}}, // the horizontal bar makes the vertical one needed
        {{90, 120}, true, true, {100 - B, 100 - B}}, {{300, 300}, true, true, {100 - B, 100 - B}},
    };
    for (const Case& c : cases) {
        // A 100x100 client at scroll position 0,0.
        const ScrollBarLayout l = LayOutScrollBars({100, 100}, c.extent, {});
        EXPECT_EQ(l.horizontal, c.h) << c.extent.width << "x" << c.extent.height;
        EXPECT_EQ(l.vertical, c.v) << c.extent.width << "x" << c.extent.height;
        EXPECT_EQ(l.viewport, c.viewport) << c.extent.width << "x" << c.extent.height;
        // The corner between the bars has area only when both bars show.
        EXPECT_EQ(l.corner.IsEmpty(), !(c.h && c.v));
    }
    // The thumb is the visible share of the track, placed at the scroll position's share.
    const ScrollBarLayout l = LayOutScrollBars({100, 100}, {336, 50}, {118, 0});
    // With no vertical bar the horizontal track spans the full 100-pixel width along the bottom B
    // rows.
    EXPECT_EQ(l.hTrack, (Rect{0, 100 - B, 100, 100}));
    // Thumb width is track times viewport over extent: 100 * 100 / 336 = 29 after integer
    // division.
    EXPECT_EQ(l.hThumb.Width(), 100 * 100 / 336);
    // The scroll range is 336 - 100 = 236 and the thumb has 100 - 29 = 71 free pixels; scroll 118
    // is half the range, so the thumb sits at 71 * 118 / 236 = 35.
    EXPECT_EQ(l.hThumb.left, (100 - 29) * 118 / 236);
    // Each thumb pixel covers about 236 / 71 = 3.3 scroll units, so mapping back may miss by up to
    // 236 / 71 + 1 = 4.
    EXPECT_NEAR(ScrollForThumb(100, 29, 236, l.hThumb.left), 118, 236 / 71 + 1) << "and back, within a thumb pixel";
    // A thumb at 500 lies past the 71 free pixels and maps to the end of the range, 236.
    EXPECT_EQ(ScrollForThumb(100, 29, 236, 500), 236) << "clamped to the range";
    // 100 * 100 / 100000 would leave a thumb of 0 pixels; its width is held at kMinThumb instead.
    EXPECT_EQ(LayOutScrollBars({100, 100}, {100000, 50}, {}).hThumb.Width(), kMinThumb);
}

// A 400x300 picture in a 200x150 client exceeds it both ways, so both bars show from the start.
struct ScrollFixture : ::testing::Test {
    ImageView view;
    int changes = 0;
    void SetUp() override
    {
        view.Layers().Reset(Picture({400, 300}, colors::White));
        view.SetCentered(false);
        view.SetClientSize({200, 150});
        view.Update();
        // The handler goes in after Update, so the set-up's own view changes never reach the
        // count.
        view.SetViewChangeHandler([this] { ++changes; });
    }
};

TEST_F(ScrollFixture, WheelScrollsDownAndShiftWheelAcross)
{
    // One notch of -120 moves 48 pixels down; -240 with Shift moves 96 across, so the distance
    // scales with the delta.
    EXPECT_TRUE(view.MouseWheel({50, 50}, -120, false, false));
    EXPECT_EQ(view.ViewY(), 48);
    EXPECT_EQ(view.ViewX(), 0);
    EXPECT_EQ(changes, 1) << "a scroll is a view change";
    view.MouseWheel({50, 50}, -240, true, false);
    EXPECT_EQ(view.ViewX(), 96);
    // A positive delta goes back: 96 - 48 = 48.
    view.MouseWheel({50, 50}, 120, true, false);
    EXPECT_EQ(view.ViewX(), 48);
    // 1200 is ten notches, 480 pixels up from 48, far past the top.
    view.MouseWheel({50, 50}, 1200, false, false);
    EXPECT_EQ(view.ViewY(), 0) << "clamped at the top";
    view.MouseWheel({50, 50}, -12000, false, false);
    EXPECT_EQ(view.ViewY(), view.ScrollRange().height) << "and at the bottom";
    // The range is the picture height minus the viewport height that is left under the horizontal
    // bar.
    EXPECT_EQ(view.ScrollRange().height, 300 - (150 - B));
    // Drawing lands where the picture shows: the screen-to-picture conversion follows.
    EXPECT_EQ(view.ScreenToPicture({10, 10}), (Point{58, 10 + view.ViewY()}));
}

TEST_F(ScrollFixture, CtrlWheelZoomsAboutThePointer)
{
    // Scrolled away from the origin, so keeping the point under the pointer also needs the offset
    // to change.
    view.SetViewXY(40, 30);
    const Point pointer{70, 90};
    // Each notch multiplies the zoom by 1.25: two in, two back, one out, then three in, 1.25^3 =
    // 1.953 times.
    for (const int delta : {120, 120, -240, -120, 360}) {
        const double before = view.Zoom();
        const Point under = view.ScreenToPicture(pointer);
        EXPECT_TRUE(view.MouseWheel(pointer, delta, false, true));
        EXPECT_NEAR(view.Zoom(), before * std::pow(1.25, delta / 120.0), 1e-9);
        const Point now = view.ScreenToPicture(pointer);
        // Scroll positions are whole pixels, so the point under the pointer may drift by one.
        EXPECT_LE(std::abs(now.x - under.x), 1) << "delta " << delta;
        EXPECT_LE(std::abs(now.y - under.y), 1) << "delta " << delta;
    }
    view.SetZoom(6400);
    // A false return reports that the wheel was not used.
    EXPECT_FALSE(view.MouseWheel(pointer, 120, false, true)) << "no zoom beyond the wheel's bound";
}

TEST_F(ScrollFixture, TrackPagesAndTheThumbDrags)
{
    ScrollBarLayout bars = view.ScrollBars();
    ASSERT_TRUE(bars.vertical);
    // Four pixels into the vertical track and five below the thumb, so on the track and not on the
    // thumb.
    const Point belowThumb{bars.vTrack.left + 4, bars.vThumb.bottom + 5};
    EXPECT_TRUE(view.OnScrollBar(belowThumb));
    EXPECT_TRUE(view.MouseDown(MouseButton::Left, belowThumb));
    view.MouseUp(MouseButton::Left, belowThumb);
    // From 0 a page down is one viewport height; the range, 150 + B, is larger, so nothing clamps
    // it.
    EXPECT_EQ(view.ViewY(), bars.viewport.height) << "one viewport down";

    // The bars are read again because the thumbs move with the scroll position.
    view.SetViewXY(0, 0);
    bars = view.ScrollBars();
    const Point onThumb{bars.hThumb.left + 3, bars.hTrack.top + 3};
    view.MouseDown(MouseButton::Left, onThumb);
    EXPECT_TRUE(view.DraggingThumb());
    view.MouseMove({onThumb.x + 20, onThumb.y + 40}); // across only
    // At scroll 0 the thumb starts at the track's left edge, 0, so moving it 20 pixels across puts
    // it at 20; the 40 pixels down do nothing to a horizontal thumb.
    const int expected = ScrollForThumb(bars.hTrack.Width(), bars.hThumb.Width(), view.ScrollRange().width, 20);
    EXPECT_EQ(view.ViewX(), expected);
    EXPECT_GT(view.ViewX(), 0);
    EXPECT_EQ(view.ViewY(), 0);
    view.MouseUp(MouseButton::Left, {onThumb.x + 20, onThumb.y});
    EXPECT_FALSE(view.DraggingThumb());
    // 10,10 is in the picture area, away from both bars.
    EXPECT_FALSE(view.OnScrollBar({10, 10}));
}

TEST_F(ScrollFixture, BarsArePaintedOverTheClientEdges)
{
    view.SetZoom(100);
    // The surface starts filled with 0, so any pixel that is checked got its colour from Paint.
    Surface surface({200, 150}, 0);
    view.Paint(surface, surface.Bounds());
    const ScrollBarLayout bars = view.ScrollBars();
    // Eight rows into the horizontal track, five pixels right of the thumb's right edge is bare
    // track and five pixels inside its left edge is thumb.
    EXPECT_EQ(surface.Row(bars.hTrack.top + 8)[bars.hThumb.right + 5], 0xFFF0F0F0u) << "track";
    EXPECT_EQ(surface.Row(bars.hTrack.top + 8)[bars.hThumb.left + 5], 0xFFC2C2C2u) << "thumb";
    // Row 10, column 10 lies in the white picture, clear of both bars.
    EXPECT_EQ(surface.Row(10)[10], 0xFFFFFFFFu) << "the picture";
    // Fitted, nothing exceeds the client and no bar shows.
    view.SetAutoFit(true);
    EXPECT_FALSE(view.ScrollBars().horizontal || view.ScrollBars().vertical);
}

} // namespace
