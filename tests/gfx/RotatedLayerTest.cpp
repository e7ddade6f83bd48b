// Turned layers are the same everywhere: in the view, under the mouse (hit-testing, grips,
// the pointer's layer pixel), in every merge and in the composition a merged save writes.
#include "gfx/Compose.h"
#include "gfx/LayerStack.h"
#include "gfx/LayerTurn.h"
#include "gfx/view/ImageView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace ix::gfx;

namespace {

// A 40 × 10 layer whose every pixel has its own colour, at 30,45 on a white 100 × 100
// picture: its centre is 50,50, so turned by 90° it stands upright over 45..55 × 30..70.
Layer Marked(double rotation)
{
    Layer l;
    l.picture = Picture({40, 10});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x) l.picture.SetPixel({x, y}, Color::FromRgb(x * 6, y * 20, 200));
    l.posX = 30;
    l.posY = 45;
    l.rotation = rotation;
    return l;
}

LayerStack StackWith(double rotation)
{
    LayerStack s;
    s.Reset(Picture({100, 100}, colors::White));
    s.Add(Marked(rotation));
    return s;
}

bool Coloured(Color c) { return c != colors::White; }

// Where the turned layer shows and where the upright one would.
struct Probe {
    Point at;
    bool covered;
};
constexpr Probe kTurnedProbes[] = {
    {{50, 32}, true},  {{50, 68}, true},  {{46, 50}, true},  // inside the upright strip
    {{32, 50}, false}, {{68, 50}, false}, {{50, 25}, false}, // where the unturned layer lay
};

} // namespace

TEST(RotatedLayer, TurnedRegionAndLocalRoundTrip)
{
    const Layer l = Marked(90);
    EXPECT_EQ(TurnedRegion(l), (Rect{45, 30, 55, 70}));
    EXPECT_EQ(TurnedRegion(Marked(0)), (Rect{30, 45, 70, 55}));
    const PointF local = ToLayerLocal(l, {47.5, 33.25});
    const PointF back = FromLayerLocal(l, local);
    EXPECT_NEAR(back.x, 47.5, 1e-9);
    EXPECT_NEAR(back.y, 33.25, 1e-9);
}

TEST(RotatedLayer, MergeAllAndTheMergedSaveKeepTheTurn)
{
    for (const bool mergeAll : {false, true}) {
        LayerStack s = StackWith(90);
        const Picture composed = ComposeAll(s, colors::White);
        if (mergeAll)
            s.MergeAll(colors::White);
        else
            s.Merge(1, 0);
        ASSERT_EQ(s.Count(), 1);
        const Layer& merged = s.At(0);
        EXPECT_EQ(merged.rotation, 0.0) << "the turn is in the pixels now";
        const Rect extent = LayersExtent(s);
        for (const Probe& p : kTurnedProbes) {
            const Point in{p.at.x - merged.posX, p.at.y - merged.posY};
            EXPECT_EQ(Coloured(merged.picture.Pixel(in)), p.covered)
                << (mergeAll ? "merge all " : "merge ") << p.at.x << "," << p.at.y;
            EXPECT_EQ(Coloured(composed.Pixel(p.at)), p.covered) << "save " << p.at.x << "," << p.at.y;
        }
        EXPECT_EQ(extent, (Rect{0, 0, 100, 100}));
    }
}

TEST(RotatedLayer, ATurnedLowerLayerMergesUprightWithTheLayerAbove)
{
    LayerStack s = StackWith(90);
    Layer dot;
    dot.picture = Picture({2, 2}, colors::Black);
    dot.posX = 80;
    dot.posY = 80;
    s.Add(std::move(dot));
    s.Merge(1, 2);
    ASSERT_EQ(s.Count(), 2);
    const Layer& merged = s.At(1);
    EXPECT_EQ(merged.rotation, 0.0);
    EXPECT_EQ(merged.ShownRect(), (Rect{45, 30, 82, 82})) << "the turned region united with the dot";
    const auto at = [&](Point p) { return merged.picture.Pixel({p.x - merged.posX, p.y - merged.posY}); };
    const auto alpha = [&](Point p) { return merged.picture.Alpha({p.x - merged.posX, p.y - merged.posY}); };
    EXPECT_EQ(at({81, 81}), colors::Black);
    EXPECT_EQ(alpha({50, 32}), 255);
    EXPECT_EQ(alpha({60, 50}), 0) << "beside the turned strip nothing covers";
}

// Turned layers are drawn smoothly: a pixel is interpolated from the four layer pixels
// around the point under it (neighbours differ by at most 20 per channel here), and the
// edges are antialiased over one pixel, so only points clearly inside or outside count.
bool Near(Color a, Color b)
{
    return std::abs(a.R() - b.R()) <= 20 && std::abs(a.G() - b.G()) <= 20 && std::abs(a.B() - b.B()) <= 20;
}

TEST(RotatedLayer, ComposedPixelIsTheLayerPixelUnderThePointer)
{
    ImageView view;
    view.SetCentered(false);
    view.SetClientSize({100, 100});
    view.Layers() = StackWith(90);
    for (const double rotation : {90.0, 30.0, -135.0}) {
        view.Layers().At(1).rotation = rotation;
        const Layer& layer = view.Layers().At(1);
        const Picture composed = ComposeAll(view.Layers(), colors::White);
        int checked = 0;
        for (int y = 20; y < 80; y += 3)
            for (int x = 20; x < 80; x += 3) {
                const PointF exact = ToLayerLocal(layer, {x + 0.5, y + 0.5});
                const double margin =
                    std::min({exact.x, exact.y, layer.picture.Width() - exact.x, layer.picture.Height() - exact.y});
                if (std::abs(margin) < 1.0) continue;
                const bool covers = Coloured(composed.Pixel({x, y}));
                const Point local = view.LayerScreenToPicture(1, {x, y});
                const bool inside = layer.picture.Bounds().Contains(local);
                EXPECT_EQ(inside, covers) << rotation << "° at " << x << "," << y;
                if (covers && inside) {
                    EXPECT_TRUE(Near(layer.picture.Pixel(local), composed.Pixel({x, y})))
                        << rotation << "° at " << x << "," << y;
                    ++checked;
                }
            }
        EXPECT_GT(checked, 10);
    }
}

TEST(RotatedLayer, HitTestingAndGripsFollowTheTurnedFrame)
{
    ImageView view;
    view.SetCentered(false);
    view.SetClientSize({100, 100});
    view.Layers() = StackWith(90);
    view.Layers().SetCurrentIndex(0);
    view.SetMouseInteract(miMoveLayers | miResizeLayers);
    for (const Probe& p : kTurnedProbes) {
        view.Layers().SetCurrentIndex(0);
        view.MouseDown(MouseButton::Left, p.at);
        view.MouseUp(MouseButton::Left, p.at);
        EXPECT_EQ(view.Layers().CurrentIndex(), p.covered ? 1 : 0) << p.at.x << "," << p.at.y;
    }
    // Turned by 90°, the layer's top-left corner lies at 45,70 and its right edge's
    // middle at 50,30.
    view.Layers().SetCurrentIndex(1);
    const std::vector<Rect> grips = view.LayerGripRects(1);
    const auto centre = [](const Rect& r) { return Point{r.left + r.Width() / 2, r.top + r.Height() / 2}; };
    EXPECT_EQ(centre(grips[0]), (Point{45, 70}));
    EXPECT_EQ(centre(grips[3]), (Point{50, 30}));
    // Dragging that grip (upward on screen, along the layer's width) widens the layer.
    const Point grip = centre(grips[3]);
    view.MouseDown(MouseButton::Left, grip);
    view.MouseMove({grip.x, grip.y - 10});
    view.MouseUp(MouseButton::Left, {grip.x, grip.y - 10});
    EXPECT_EQ(view.Layers().At(1).ShownWidth(), 50);
    EXPECT_EQ(view.Layers().At(1).ShownHeight(), 10);
}
