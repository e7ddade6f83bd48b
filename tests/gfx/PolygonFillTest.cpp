// FillPolygons: which pixels a polygon covers, the two fill rules, hatches and corners
// far outside the picture.
#include "gfx/PolygonFill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ix::gfx {
namespace {

const Color kInk = Color::FromRgb(10, 20, 30);

int Painted(const Picture& p)
{
    int n = 0;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) n += p.Pixel({x, y}) == kInk ? 1 : 0;
    return n;
}

std::vector<PointF> Square(double l, double t, double r, double b) { return {{l, t}, {r, t}, {r, b}, {l, b}}; }

TEST(PolygonFill, IntegerCornersCoverTheHalfOpenRectangle)
{
    Picture p({20, 20});
    const std::vector<std::vector<PointF>> polygons{Square(3, 4, 9, 12)};
    FillPolygons(p, polygons, FillRule::Alternate, Brush{kInk});
    EXPECT_EQ(Painted(p), 6 * 8);
    EXPECT_EQ(p.Pixel({3, 4}), kInk);
    EXPECT_EQ(p.Pixel({8, 11}), kInk);
    EXPECT_NE(p.Pixel({9, 11}), kInk);
    EXPECT_NE(p.Pixel({8, 12}), kInk);
}

// Two overlapping squares drawn the same way round: one shape with winding, a hole in
// the overlap alternately. Drawn in opposite directions, winding leaves the hole too.
TEST(PolygonFill, FillRulesDecideOverlaps)
{
    struct Case {
        FillRule rule;
        bool reversed;
        int painted;
    };
    const Case cases[] = {
        {FillRule::Winding, false, 2 * 64 - 16},
        {FillRule::Alternate, false, 2 * 64 - 2 * 16},
        {FillRule::Winding, true, 2 * 64 - 2 * 16},
    };
    for (const Case& c : cases) {
        Picture p({20, 20});
        std::vector<PointF> second = Square(4, 4, 12, 12);
        if (c.reversed) std::reverse(second.begin(), second.end());
        const std::vector<std::vector<PointF>> polygons{Square(0, 0, 8, 8), second};
        FillPolygons(p, polygons, c.rule, Brush{kInk});
        EXPECT_EQ(Painted(p), c.painted) << static_cast<int>(c.rule) << c.reversed;
        EXPECT_EQ(p.Pixel({6, 6}) == kInk, c.rule == FillRule::Winding && !c.reversed);
    }
}

TEST(PolygonFill, HatchesPaintOnlyTheirLinesAndClearPaintsNothing)
{
    Picture p({16, 16});
    const std::vector<std::vector<PointF>> polygons{Square(0, 0, 16, 16)};
    FillPolygons(p, polygons, FillRule::Alternate, Brush{kInk, BrushStyle::Clear});
    EXPECT_EQ(Painted(p), 0);
    FillPolygons(p, polygons, FillRule::Alternate, Brush{kInk, BrushStyle::Horizontal});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(p.Pixel({x, y}) == kInk, BrushCovers(BrushStyle::Horizontal, x, y)) << x << "," << y;
    EXPECT_GT(Painted(p), 0);
    EXPECT_LT(Painted(p), 256);
}

// A triangle with slanted edges: a pixel is painted when its integer coordinates lie
// inside; corners beyond any picture and NaN are clamped, never a hang or a crash.
TEST(PolygonFill, SlantedEdgesAndWildCorners)
{
    Picture p({10, 10});
    const std::vector<std::vector<PointF>> triangle{{{0, 0}, {10, 0}, {0, 10}}};
    FillPolygons(p, triangle, FillRule::Alternate, Brush{kInk});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(p.Pixel({x, y}) == kInk, x < 10 - y) << x << "," << y;

    Picture q({10, 10});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<PointF>> wild{{{-1e300, -1e300}, {1e300, -1e300}, {1e300, 1e300}, {-1e300, 1e300}},
                                                {{nan, 0}, {5, nan}, {5, 5}}};
    FillPolygons(q, wild, FillRule::Winding, Brush{kInk});
    EXPECT_EQ(q.Pixel({0, 0}), kInk);
    EXPECT_EQ(q.Pixel({9, 9}), kInk);
}

} // namespace
} // namespace ix::gfx
