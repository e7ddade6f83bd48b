// Selections drawn on an ImageView with injected mouse gestures, and the magic wand.
#include "gfx/view/ImageView.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ix::gfx;

namespace {

// Fixture with a 100 × 100 white picture, not centred, in a client area of the same size, so that
// in the tests that leave zoom and view position alone a mouse point lands on the same picture
// pixel.
struct MouseFixture : ::testing::Test {
    ImageView view;
    void SetUp() override
    {
        view.Layers().Reset(Picture({100, 100}, colors::White));
        view.SetCentered(false);
        view.SetClientSize({100, 100});
        // An 8-bit mask keeps intensities other than 255, such as 90 or 44; OneBitMaskStaysBinary
        // switches to depth 1 to see them stored as 255.
        view.SetSelectionMaskDepth(8);
    }
    // One gesture with a move halfway between the two points before the final move and release;
    // when from equals to, every event lands on the same point.
    void Drag(Point from, Point to)
    {
        view.MouseDown(MouseButton::Left, from);
        view.MouseMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
        view.MouseMove(to);
        view.MouseUp(MouseButton::Left, to);
    }
    // Counts selected pixels of any intensity over the whole picture.
    int Count() const
    {
        int n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) n += view.SelectionMask().At({x, y}) != 0;
        return n;
    }
};

} // namespace

TEST_F(MouseFixture, EmptyInteractionSetDoesNothing)
{
    EXPECT_FALSE(view.MouseDown(MouseButton::Left, {10, 10}));
    EXPECT_FALSE(view.MouseMove({30, 30}));
    EXPECT_FALSE(view.MouseUp(MouseButton::Left, {30, 30}));
    EXPECT_FALSE(view.HasSelection());
}

TEST_F(MouseFixture, RectangleSelectionWithRubberBand)
{
    view.SetMouseInteract(miSelect);
    view.MouseDown(MouseButton::Left, {10, 20});
    view.MouseMove({30, 40});
    // During a left drag with miSelect, the view reports the rectangle gesture until the release.
    EXPECT_EQ(view.Gesture(), ViewGesture::SelectRect);
    // While drawing, the bounds are the rubber band's.
    EXPECT_EQ(view.SelectedBounds(), (SelectionBounds{10, 20, 30, 40}));
    view.MouseMove({50, 60});
    view.MouseUp(MouseButton::Left, {50, 60});
    EXPECT_EQ(view.Gesture(), ViewGesture::None);
    // After the release the end point is exclusive: 10..49 by 20..59, 40 × 40 = 1600 pixels. While
    // dragging, the band showed the raw pointer point 30, 40.
    EXPECT_EQ(view.SelectedBounds(), (SelectionBounds{10, 20, 49, 59}));
    EXPECT_EQ(Count(), 1600);
}

TEST_F(MouseFixture, RectangleSelectionAtZoomAndWithIntensity)
{
    view.SetZoom(200);
    view.SetViewXY(0, 0);
    view.SetSelectionIntensity(90);
    view.SetMouseInteract(miSelect);
    // At zoom 200 with the view at the origin, client points are halved: 20 → 10, 61 → 30, 41 →
    // 20, and the exclusive ends give bounds 10..29 by 10..19.
    Drag({20, 20}, {61, 41}); // picture 10..30 × 10..20
    EXPECT_EQ(view.SelectedBounds(), (SelectionBounds{10, 10, 29, 19}));
    EXPECT_EQ(view.SelectionMask().At({10, 10}), 90);
}

TEST_F(MouseFixture, RightButtonStartsNothing)
{
    view.SetMouseInteract(miSelect);
    EXPECT_FALSE(view.MouseDown(MouseButton::Right, {10, 10}));
    view.MouseMove({40, 40});
    view.MouseUp(MouseButton::Right, {40, 40});
    EXPECT_FALSE(view.HasSelection());
}

TEST_F(MouseFixture, AClickWithoutDragLeavesNothingSelected)
{
    view.Select({5, 5, 20, 20});
    view.SetMouseInteract(miSelect);
    // A press and release on one point replaces the earlier selection with nothing, so the bounds
    // return to empty.
    Drag({30, 30}, {30, 30});
    EXPECT_FALSE(view.HasSelection());
    EXPECT_EQ(view.SelectedBounds(), SelectionBounds{});
}

TEST_F(MouseFixture, EllipseSelection)
{
    view.SetMouseInteract(miSelectCircle);
    Drag({20, 20}, {60, 40});
    EXPECT_EQ(view.SelectedBounds(), (SelectionBounds{20, 20, 59, 39}));
    EXPECT_NE(view.SelectionMask().At({40, 30}), 0);
    EXPECT_EQ(view.SelectionMask().At({20, 20}), 0);
    // A 40 × 20 box gives radii 20 and 10, so the area is about π · 200 ≈ 628, with 20 pixels
    // allowed for the outline's rounding; the box corner lies outside the ellipse.
    EXPECT_NEAR(Count(), 628, 20); // π · 20 · 10
}

TEST_F(MouseFixture, LassoFollowsThePointer)
{
    view.SetMouseInteract(miSelectLasso);
    view.MouseDown(MouseButton::Left, {10, 10});
    view.MouseMove({50, 10});
    view.MouseMove({50, 50});
    // While the button is held, the bounds include the pointer's last point 50, 50; the release at
    // 10, 50 closes a 40 × 40 square, filled as 10..49.
    EXPECT_EQ(view.SelectedBounds(), (SelectionBounds{10, 10, 50, 50}));
    view.MouseUp(MouseButton::Left, {10, 50});
    EXPECT_EQ(view.SelectedBounds(), (SelectionBounds{10, 10, 49, 49}));
    EXPECT_EQ(Count(), 1600);
}

TEST_F(MouseFixture, PolygonClosesOnTheFirstPoint)
{
    view.SetMouseInteract(miSelectPolygon);
    for (Point p : {Point{10, 10}, Point{40, 10}, Point{40, 30}}) {
        view.MouseDown(MouseButton::Left, p);
        view.MouseUp(MouseButton::Left, p);
    }
    EXPECT_EQ(view.Gesture(), ViewGesture::SelectPolygon);
    // Each click adds a corner, and a move with no button held extends the band to the pointer.
    view.MouseMove({10, 30}); // the band follows without a button
    EXPECT_EQ(view.SelectedBounds(), (SelectionBounds{10, 10, 40, 30}));
    view.MouseDown(MouseButton::Left, {10, 30});
    view.MouseUp(MouseButton::Left, {10, 30});
    EXPECT_FALSE(view.HasSelection());          // still open
    // A press within a pixel of the first corner closes the shape 10,10 – 40,10 – 40,30 – 10,30:
    // 30 × 20 = 600 pixels.
    view.MouseDown(MouseButton::Left, {11, 9}); // near enough to the first corner
    EXPECT_EQ(view.Gesture(), ViewGesture::None);
    EXPECT_EQ(view.SelectedBounds(), (SelectionBounds{10, 10, 39, 29}));
    EXPECT_EQ(Count(), 600);
}

TEST_F(MouseFixture, PolygonClosesOnDoubleClick)
{
    view.SetMouseInteract(miSelectPolygon);
    view.MouseDown(MouseButton::Left, {0, 0});
    view.MouseDown(MouseButton::Left, {20, 0});
    // The double click adds the last corner and closes the triangle at once.
    view.DoubleClick(MouseButton::Left, {0, 20});
    EXPECT_EQ(view.Gesture(), ViewGesture::None);
    EXPECT_EQ(Count(), 190); // centres with x + y < 19: 19 + 18 + ... + 1
}

TEST_F(MouseFixture, DeselectDropsMaskAndBand)
{
    view.SetMouseInteract(miSelect);
    Drag({0, 0}, {10, 10});
    view.MouseDown(MouseButton::Left, {20, 20});
    view.MouseMove({30, 30});
    // Deselecting in the middle of a drag drops both the mask and the band, so the release that
    // follows has no gesture to finish.
    view.Deselect();
    EXPECT_EQ(view.Gesture(), ViewGesture::None);
    EXPECT_EQ(view.SelectedBounds(), SelectionBounds{});
    view.MouseUp(MouseButton::Left, {30, 30}); // the release after a deselect selects nothing
    EXPECT_FALSE(view.HasSelection());
}

TEST_F(MouseFixture, ProgrammaticSelectionFollowsTheSelectionBase)
{
    view.SetZoom(200);
    view.SetSelectionBase(SelectionBase::Bitmap);
    view.Select({10, 10, 20, 20});
    EXPECT_EQ(view.SelectedBounds(), (SelectionBounds{10, 10, 19, 19}));
    view.SetSelectionBase(SelectionBase::ClientArea);
    view.SetViewXY(0, 0);
    view.Select({10, 10, 20, 20});
    // With the client area as the base at zoom 200, the rectangle is halved to 5..10, and its
    // exclusive end gives 5..9.
    EXPECT_EQ(view.SelectedBounds(), (SelectionBounds{5, 5, 9, 9}));
}

TEST_F(MouseFixture, IntensityAppliesToTheExistingSelection)
{
    view.Select({0, 0, 10, 10});
    // 300 − 256 = 44; the new intensity is also written into the existing mask, and pixels outside
    // the selection stay 0.
    view.SetSelectionIntensity(300); // low 8 bits: 44
    EXPECT_EQ(view.SelectionIntensity(), 44);
    EXPECT_EQ(view.SelectionMask().At({5, 5}), 44);
    EXPECT_EQ(view.SelectionMask().At({15, 5}), 0);
}

// A 12 × 8 picture: a grey ring (value 100) around a dark island, on white, plus a grey
// blob elsewhere not connected to the ring.
struct WandFixture : ::testing::Test {
    ImageView view;
    void SetUp() override
    {
        // The grey square covers 1..5 by 1..5, 25 pixels; with the island at 3, 3 that leaves 24
        // grey pixels, counting the near-grey one.
        Picture p({12, 8}, colors::White);
        for (int y = 1; y <= 5; ++y)
            for (int x = 1; x <= 5; ++x) p.SetPixel({x, y}, Color::FromRgb(100, 100, 100));
        p.SetPixel({3, 3}, Color::FromRgb(10, 10, 10));    // the island
        // Each channel is within 10 of the ring's grey, so it is kept at tolerance 15 and drops
        // out at 5.
        p.SetPixel({2, 1}, Color::FromRgb(110, 105, 95));  // within tolerance 15
        p.SetPixel({9, 6}, Color::FromRgb(100, 100, 100)); // the separate blob
        p.SetPixel({10, 6}, Color::FromRgb(100, 100, 100));
        view.Layers().Reset(std::move(p));
        view.SetCentered(false);
        view.SetClientSize({12, 8});
        view.SetSelectionMaskDepth(8);
        view.SetMouseInteract(miSelectMagicWand);
    }
    int Count() const
    {
        int n = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 12; ++x) n += view.SelectionMask().At({x, y}) != 0;
        return n;
    }
};

TEST_F(WandFixture, ModesAndTolerance)
{
    struct Case {
        MagicWandMode mode;
        int tolerance;
        int count;
        bool island;
        bool blob;
    };
    // Exclusive takes the connected ring (24), Inclusive adds the enclosed island (25), and Global
    // adds the two blob pixels (26). The counts show that each click replaces the previous
    // selection.
    const Case cases[] = {
        {MagicWandMode::Exclusive, 15, 24, false, false},
        {MagicWandMode::Inclusive, 15, 25, true, false},
        {MagicWandMode::Global, 15, 26, false, true},
        {MagicWandMode::Exclusive, 5, 23, false, false}, // the near-grey pixel drops out
    };
    for (const Case& c : cases) {
        view.SetMagicWandMode(c.mode);
        view.SetMagicWandTolerance(c.tolerance);
        EXPECT_TRUE(view.MouseDown(MouseButton::Left, {1, 1}));
        view.MouseUp(MouseButton::Left, {1, 1});
        EXPECT_EQ(Count(), c.count) << static_cast<int>(c.mode) << " tol " << c.tolerance;
        EXPECT_EQ(view.SelectionMask().At({3, 3}) != 0, c.island);
        EXPECT_EQ(view.SelectionMask().At({9, 6}) != 0, c.blob);
        EXPECT_EQ(view.SelectionMask().At({0, 0}), 0);
    }
}

TEST_F(WandFixture, DefaultToleranceAndClickOutside)
{
    // Read before any tolerance is set.
    EXPECT_EQ(view.MagicWandTolerance(), 15);
    view.Select({0, 0, 2, 2});
    // A click outside the picture clears the selection made just before it.
    view.MouseDown(MouseButton::Left, {50, 50}); // outside the picture
    EXPECT_FALSE(view.HasSelection());
}

TEST_F(MouseFixture, OneBitMaskStaysBinary)
{
    // At depth 1 the intensity of 90 is stored as 255, and feathering keeps every value at 0 or
    // 255, removing the square's corners. At depth 8 the same feathering leaves partial values
    // along the edge.
    view.SetSelectionMaskDepth(1);
    view.SetSelectionIntensity(90);
    view.Select({10, 10, 40, 40});
    EXPECT_EQ(view.SelectionMask().At({20, 20}), 255);
    view.FeatherSelection(8);
    for (int x = 0; x < 50; ++x) {
        const int v = view.SelectionMask().At({x, 25});
        EXPECT_TRUE(v == 0 || v == 255) << x;
    }
    EXPECT_EQ(view.SelectionMask().At({11, 11}), 0); // the corners are rounded off
    EXPECT_EQ(view.SelectionMask().At({25, 25}), 255);
    view.SetSelectionMaskDepth(8);
    view.FeatherSelection(8);
    EXPECT_GT(view.SelectionMask().At({10, 25}), 0);
    EXPECT_LT(view.SelectionMask().At({10, 25}), 255);
}
