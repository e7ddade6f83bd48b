// Moving, resizing and rotating layers with the mouse, and their frames on screen.
#include "gfx/view/ImageView.h"

#include <gtest/gtest.h>

using namespace ix::gfx;

namespace {

// At 100 % with no centring, screen and picture coordinates coincide. Layer 1 is a red 20 × 10 at
// (30, 40) and layer 2 a yellow 10 × 10 at (70, 70), both over a white 100 × 100 background at
// index 0.
struct LayerMouseFixture : ::testing::Test {
    ImageView view;
    void SetUp() override
    {
        view.Layers().Reset(Picture({100, 100}, colors::White));
        view.SetCentered(false);
        view.SetClientSize({100, 100});
        Layer layer;
        layer.picture = Picture({20, 10}, colors::Red);
        layer.posX = 30;
        layer.posY = 40;
        view.Layers().Add(std::move(layer));
        Layer other;
        other.picture = Picture({10, 10}, colors::Yellow);
        other.posX = 70;
        other.posY = 70;
        view.Layers().Add(std::move(other));
    }
    // A whole gesture with a single move, so each test sees only the effect of its end point.
    void Drag(Point from, Point to)
    {
        view.MouseDown(MouseButton::Left, from);
        view.MouseMove(to);
        view.MouseUp(MouseButton::Left, to);
    }
};

} // namespace

TEST_F(LayerMouseFixture, ClickingALayerMakesItCurrentAndDraggingMovesIt)
{
    view.SetMouseInteract(miMoveLayers | miResizeLayers);
    // The last layer added is current before any click.
    EXPECT_EQ(view.Layers().CurrentIndex(), 2);
    // The press at (35, 45) lands on layer 1. The move of (+10, −5) then takes its position from
    // (30, 40) to (40, 35).
    Drag({35, 45}, {45, 40});
    EXPECT_EQ(view.Layers().CurrentIndex(), 1);
    EXPECT_EQ(view.Layers().At(1).posX, 40);
    EXPECT_EQ(view.Layers().At(1).posY, 35);
    EXPECT_EQ(view.Layers().At(1).ShownWidth(), 20); // moving does not resize
}

TEST_F(LayerMouseFixture, MovingAtZoomUsesPicturePixels)
{
    view.SetZoom(200);
    view.SetViewXY(0, 0);
    view.SetMouseInteract(miMoveLayers | miRotateLayers);
    // The screen move of (+20, −20) is halved to (+10, −10) picture pixels at 200 %.
    Drag({150, 150}, {170, 130}); // on layer 2 (70..80 × 70..80 → 140..160 on screen)
    EXPECT_EQ(view.Layers().At(2).posX, 80);
    EXPECT_EQ(view.Layers().At(2).posY, 60);
}

TEST_F(LayerMouseFixture, BackgroundLayerIsSelectedButNotMoved)
{
    view.SetMouseInteract(miMoveLayers);
    // (5, 5) lies on no added layer, so the background becomes current but stays at (0, 0).
    Drag({5, 5}, {25, 25});
    EXPECT_EQ(view.Layers().CurrentIndex(), 0);
    EXPECT_EQ(view.Layers().At(0).posX, 0);
}

TEST_F(LayerMouseFixture, ResizingWithTheBottomRightGrip)
{
    view.SetMouseInteract(miMoveLayers | miResizeLayers);
    view.Layers().SetCurrentIndex(1);
    const std::vector<Rect> grips = view.LayerGripRects(1);
    ASSERT_EQ(grips.size(), 8u);
    const Rect br = grips[4];
    const Point at{(br.left + br.right) / 2, (br.top + br.bottom) / 2};
    // The fifth grip is the bottom-right one, centred on the layer's corner (30 + 20, 40 + 10).
    EXPECT_EQ(at, (Point{50, 50}));
    Drag(at, {at.x + 20, at.y + 5});
    const Layer& l = view.Layers().At(1);
    EXPECT_EQ(l.posX, 30);
    EXPECT_EQ(l.posY, 40);
    // Dragging that corner by (+20, +5) changes only the shown size, to 20 + 20 by 10 + 5.
    EXPECT_EQ(l.ShownWidth(), 40);
    EXPECT_EQ(l.ShownHeight(), 15);
    EXPECT_EQ(l.picture.Dimensions(), (Size{20, 10})); // the picture itself keeps its pixels
}

TEST_F(LayerMouseFixture, ResizingFromTheTopLeftNeverTurnsTheLayerInsideOut)
{
    view.SetMouseInteract(miResizeLayers);
    view.Layers().SetCurrentIndex(1);
    Drag({30, 40}, {90, 90});
    const Layer& l = view.Layers().At(1);
    EXPECT_EQ(l.ShownWidth(), 1);
    EXPECT_EQ(l.ShownHeight(), 1);
    // Dragged past the far corner, the size stops at 1 × 1. The position follows, so the
    // bottom-right corner stays at (50, 50).
    EXPECT_EQ(l.posX, 49);
    EXPECT_EQ(l.posY, 49);
}

TEST_F(LayerMouseFixture, RotatingAroundTheCentre)
{
    view.SetMouseInteract(miMoveLayers | miRotateLayers);
    view.Layers().SetCurrentIndex(1); // centre (40, 45)
    // From the top-right corner grip (50, 40) a quarter turn counter-clockwise on screen
    // brings the pointer to the upper left of the centre.
    view.MouseDown(MouseButton::Left, {50, 40});
    EXPECT_EQ(view.Gesture(), ViewGesture::RotateLayer);
    // Relative to the centre, the pointer goes from (10, −5) to (−5, −10). With y pointing down
    // these are about 27° and 117°, a 90° turn.
    view.MouseMove({35, 35});
    view.MouseUp(MouseButton::Left, {35, 35});
    EXPECT_NEAR(view.Layers().At(1).rotation, 90.0, 0.5);
    EXPECT_EQ(view.Layers().At(1).posX, 30); // turning does not move it
}

TEST_F(LayerMouseFixture, MovedLayerIsRedrawnAtItsNewPlace)
{
    view.SetMouseInteract(miMoveLayers);
    Surface s(view.ClientSize());
    view.Paint(s, Rect::FromSize(view.ClientSize()));
    EXPECT_EQ(FromArgb(s.At({75, 75})), colors::Yellow);
    // The move of (−60, −60) puts the yellow layer at 10..20 on both axes.
    Drag({75, 75}, {15, 15}); // to 10..20
    view.Paint(s, Rect::FromSize(view.ClientSize()));
    EXPECT_EQ(FromArgb(s.At({75, 75})), colors::White);
    EXPECT_EQ(FromArgb(s.At({15, 15})), colors::Yellow);
    // A frame marks each layer while layer interaction is on.
    EXPECT_NE(FromArgb(s.At({10, 12})), colors::Yellow);
    view.SetMouseInteract(miNone);
    view.Paint(s, Rect::FromSize(view.ClientSize()));
    EXPECT_EQ(FromArgb(s.At({10, 12})), colors::Yellow);
}

TEST_F(LayerMouseFixture, ChangingTheInteractionDropsAGesture)
{
    view.SetMouseInteract(miMoveLayers);
    view.MouseDown(MouseButton::Left, {35, 45});
    view.SetMouseInteract(miNone);
    // The pending move gesture was dropped, so the move reports nothing and the layer stays at x
    // 30.
    EXPECT_FALSE(view.MouseMove({60, 60}));
    EXPECT_EQ(view.Layers().At(1).posX, 30);
}
