// EmfMapping and EmfShapes: how logical coordinates reach the device in each map mode
// and under world transforms, and the curves the player draws, checked on points whose
// places follow from the definitions.
#include "gfx/codecs/metafile/EmfMapping.h"
#include "gfx/codecs/metafile/EmfShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ix::gfx::codecs {
namespace {

void ExpectNear(PointF got, PointF want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
}

// A reference device of 4 pixels a millimetre.
EmfMapping Device() { return EmfMapping(4, 4); }

TEST(EmfMapping, MapModesPlaceThePoint)
{
    struct Case {
        const char* what;
        int mode;
        PointF logical, device;
    };
    const Case cases[] = {
        {"text: a unit a pixel", 1, {10, 20}, {10, 20}},
        {"low metric: 0.1 mm, y up", 2, {100, 50}, {40, -20}},
        {"high metric: 0.01 mm", 3, {1000, 500}, {40, -20}},
        {"low English: 0.01 inch", 4, {100, 0}, {4 * 25.4, 0}},
        {"high English: 0.001 inch", 5, {1000, 0}, {4 * 25.4, 0}},
        {"twips: 1/1440 inch", 6, {1440, -1440}, {4 * 25.4, 4 * 25.4}},
        {"unknown mode: stays text", 9, {10, 20}, {10, 20}},
    };
    for (const Case& c : cases) {
        EmfMapping m = Device();
        m.SetMapMode(c.mode);
        ExpectNear(m.ToDevice(c.logical), c.device, c.what);
    }
}

TEST(EmfMapping, WindowAndViewportInTheScalableModes)
{
    EmfMapping m = Device();
    // Extents count only in the scalable modes.
    m.SetWindowExtent(10, 10);
    m.SetViewportExtent(100, 100);
    ExpectNear(m.ToDevice({1, 1}), {1, 1}, "text mode ignores extents");
    m.SetMapMode(8);
    m.SetWindowOrigin({10, 20});
    m.SetViewportOrigin({5, 5});
    m.SetWindowExtent(100, 50);
    m.SetViewportExtent(200, -200);
    ExpectNear(m.ToDevice({60, 30}), {5 + 50 * 2, 5 - 10 * 4}, "anisotropic");
    m.SetWindowExtent(0, 10); // refused: the extents stay
    ExpectNear(m.ToDevice({60, 30}), {5 + 50 * 2, 5 - 10 * 4}, "zero extent ignored");
    m.SetMapMode(7);
    m.SetWindowExtent(100, 50);
    m.SetViewportExtent(200, -200);
    // Isotropic: the smaller scale (2) on both axes, the signs kept.
    ExpectNear(m.ToDevice({60, 30}), {5 + 50 * 2, 5 - 10 * 2}, "isotropic");
}

TEST(EmfMapping, WorldTransformsCombine)
{
    const Xform scale{2, 0, 0, 3, 0, 0}, shift{1, 0, 0, 1, 10, 20};
    struct Case {
        const char* what;
        int mode;
        PointF device; // of the logical point (1, 1), the world first set to `scale`
    };
    const Case cases[] = {
        {"identity", 1, {1, 1}},
        {"left multiply: shift, then scale", 2, {22, 63}},
        {"right multiply: scale, then shift", 3, {12, 23}},
        {"set", 4, {11, 21}},
        {"unknown mode: unchanged", 7, {2, 3}},
    };
    for (const Case& c : cases) {
        EmfMapping m = Device();
        m.SetWorld(scale);
        m.ModifyWorld(shift, c.mode);
        ExpectNear(m.ToDevice({1, 1}), c.device, c.what);
    }
    EmfMapping m = Device();
    m.SetWorld(scale);
    m.SetWorld(Xform{1, 2, 2, 4, 0, 0}); // singular: refused
    m.SetWorld(Xform{std::numeric_limits<double>::infinity(), 0, 0, 1, 0, 0});
    ExpectNear(m.ToDevice({1, 1}), {2, 3}, "refused transforms");
    EXPECT_TRUE(m.AxisAligned());
    EXPECT_NEAR(m.LengthScale(), std::sqrt(6.0), 1e-12);
    m.SetWorld(Xform{0, 1, -1, 0, 0, 0});
    EXPECT_FALSE(m.AxisAligned());
}

TEST(EmfShapes, ArcsRunBetweenTheirRays)
{
    const BoxF box{0, 0, 100, 100};
    // From the right (0 degrees) to the top (90 degrees): a quarter counterclockwise on the
    // screen, three quarters clockwise.
    const auto ccw = ArcPoints(box, {200, 50}, {50, -100}, false, 64);
    ExpectNear(ccw.front(), {100, 50}, "start on the start ray");
    ExpectNear(ccw.back(), {50, 0}, "end on the end ray");
    for (const PointF p : ccw) EXPECT_TRUE(p.x >= 50 - 1e-9 && p.y <= 50 + 1e-9) << p.x << "," << p.y;
    const auto cw = ArcPoints(box, {200, 50}, {50, -100}, true, 64);
    ExpectNear(cw.back(), {50, 0}, "clockwise end");
    EXPECT_GT(cw.size(), 2 * ccw.size());
    // Equal rays: a full turn.
    const auto full = ArcPoints(box, {200, 50}, {200, 50}, false, 64);
    ExpectNear(full.front(), full.back(), "full turn");
    EXPECT_GE(full.size(), 64u);
}

TEST(EmfShapes, EllipsesRoundRectsAndBeziersKeepTheirCorners)
{
    for (const PointF p : EllipsePoints({0, 0, 40, 20}, 32))
        EXPECT_NEAR(std::pow((p.x - 20) / 20, 2) + std::pow((p.y - 10) / 10, 2), 1.0, 1e-9);
    const auto round = RoundRectPoints({0, 0, 100, 50}, 20, 10, 32);
    for (const PointF p : round) EXPECT_TRUE(p.x >= -1e-9 && p.x <= 100 + 1e-9 && p.y >= -1e-9 && p.y <= 50 + 1e-9);
    // The straight edges join the corners' ends: the top edge from x 10 to 90.
    ExpectNear(round.front(), {90, 0}, "top right corner starts on the top edge");
    std::vector<PointF> bezier;
    AppendBezier(bezier, {0, 0}, {0, 100}, {100, 100}, {100, 0});
    ExpectNear(bezier.back(), {100, 0}, "ends on its last point");
    EXPECT_GT(bezier.size(), 8u);
    double top = 0;
    for (const PointF p : bezier) top = std::max(top, p.y);
    EXPECT_NEAR(top, 75, 0.5); // the curve's peak, three quarters of the control height
}

} // namespace
} // namespace ix::gfx::codecs
