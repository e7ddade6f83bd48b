#include "gfx/codecs/metafile/EmfShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ix::gfx::codecs {

namespace {

constexpr double kTurn = 2 * std::numbers::pi;

struct Ellipse {
    double cx, cy, rx, ry;
    explicit Ellipse(const BoxF& b)
        : cx((b.left + b.right) / 2), cy((b.top + b.bottom) / 2), rx(std::abs(b.right - b.left) / 2),
          ry(std::abs(b.bottom - b.top) / 2)
    {
    }
    // Angles count counterclockwise on the screen (y grows downwards).
    PointF At(double angle) const { return {cx + rx * std::cos(angle), cy - ry * std::sin(angle)}; }
    double AngleOf(PointF p) const
    {
        const double ux = rx > 0 ? (p.x - cx) / rx : p.x - cx, uy = ry > 0 ? (cy - p.y) / ry : cy - p.y;
        return ux == 0 && uy == 0 ? 0.0 : std::atan2(uy, ux);
    }
};

// Points of the ellipse from angle a0 over `sweep` (signed), both ends included.
void AppendSweep(std::vector<PointF>& out, const Ellipse& e, double a0, double sweep, int segments)
{
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / kTurn * segments)));
    for (int i = 0; i <= steps; ++i) out.push_back(e.At(a0 + sweep * i / steps));
}

double Distance(PointF a, PointF b) { return std::hypot(b.x - a.x, b.y - a.y); }

} // namespace

std::vector<PointF> ArcPoints(const BoxF& box, PointF start, PointF end, bool clockwise, int segments)
{
    const Ellipse e(box);
    const double a0 = e.AngleOf(start), a1 = e.AngleOf(end);
    double sweep = clockwise ? a0 - a1 : a1 - a0;
    if (!(sweep > 0)) sweep += kTurn; // also a full turn for equal rays
    std::vector<PointF> points;
    AppendSweep(points, e, a0, clockwise ? -sweep : sweep, segments);
    return points;
}

std::vector<PointF> EllipsePoints(const BoxF& box, int segments)
{
    std::vector<PointF> points;
    AppendSweep(points, Ellipse(box), 0, -kTurn, segments);
    points.pop_back(); // the first point again
    return points;
}

std::vector<PointF> RoundRectPoints(const BoxF& box, double cornerWidth, double cornerHeight, int segments)
{
    const double l = std::min(box.left, box.right), r = std::max(box.left, box.right);
    const double t = std::min(box.top, box.bottom), b = std::max(box.top, box.bottom);
    const double w = std::min(std::abs(cornerWidth), r - l), h = std::min(std::abs(cornerHeight), b - t);
    const int quarter = std::max(1, segments / 4);
    std::vector<PointF> points;
    // Corners clockwise on the screen from the top right one: each a quarter of the
    // ellipse of the corner's size, centred inside the corner.
    const double centres[4][2] = {
        {r - w / 2, t + h / 2}, {r - w / 2, b - h / 2}, {l + w / 2, b - h / 2}, {l + w / 2, t + h / 2}};
    for (int c = 0; c < 4; ++c) {
        const Ellipse e(
            BoxF{centres[c][0] - w / 2, centres[c][1] - h / 2, centres[c][0] + w / 2, centres[c][1] + h / 2});
        AppendSweep(points, e, kTurn / 4 - c * kTurn / 4, -kTurn / 4, quarter * 4);
    }
    return points;
}

void AppendBezier(std::vector<PointF>& out, PointF p0, PointF p1, PointF p2, PointF p3)
{
    // About one step every four pixels of the control polygon, at most 64.
    const double length = Distance(p0, p1) + Distance(p1, p2) + Distance(p2, p3);
    const int steps = std::isfinite(length) ? std::clamp(static_cast<int>(length / 4), 1, 64) : 1;
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        out.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
}

} // namespace ix::gfx::codecs
