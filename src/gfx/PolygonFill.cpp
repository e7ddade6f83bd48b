/*
 * Collects every polygon's non-horizontal edges, each turned to run top to bottom with a sign for
 * its original direction, after clamping far or NaN corners. It then scans the picture rows the
 * edges reach. On each row it keeps the edges spanning that row's integer y, finds where they
 * cross it, sorts the crossings by x, and paints the spans between neighbouring crossings that the
 * fill rule counts as inside, either solid or pixel by pixel through BrushCovers.
 */
#include "gfx/PolygonFill.h"

#include <algorithm>
#include <cmath>

namespace ix::gfx {

namespace {

// Far enough outside any picture that a clamped corner changes nothing inside it.
constexpr double kFar = 1e7;

// A NaN would fail every comparison, so it becomes 0 before clamping; 3e9, for example, becomes
// 1e7.
double Clamped(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -kFar, kFar); }

struct Edge {
    double x0, y0, x1, y1; // y0 < y1
    int direction;         // +1 downwards in the polygon's order, -1 upwards
};

// One active edge's x on the current row, with its sign for the Winding count.
struct Crossing {
    double x;
    int direction;
};

} // namespace

void FillPolygons(Picture& picture, std::span<const std::vector<PointF>> polygons, FillRule rule, const Brush& brush)
{
    // Only Bgr24 pictures are painted; a clear brush, an empty picture or a 1-bit picture leaves
    // the picture unchanged.
    if (brush.style == BrushStyle::Clear || picture.IsEmpty() || picture.Format() != PixelFormat::Bgr24) return;
    std::vector<Edge> edges;
    double top = kFar, bottom = -kFar;
    for (const std::vector<PointF>& polygon : polygons) {
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const PointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            const double ax = Clamped(a.x), ay = Clamped(a.y), bx = Clamped(b.x), by = Clamped(b.y);
            if (ay == by) continue; // horizontal edges cross no row
            edges.push_back(ay < by ? Edge{ax, ay, bx, by, 1} : Edge{bx, by, ax, ay, -1});
            top = std::min({top, ay, by});
            bottom = std::max({bottom, ay, by});
        }
    }
    if (edges.empty()) return;
    // Rows whose integer y lies in [top, bottom), within the picture.
    const int firstRow = static_cast<int>(std::max(0.0, std::ceil(top)));
    // With bottom = 4.0 the last row is 3; an edge is dropped once y1 <= sample, so row 4 would
    // have no crossings anyway.
    const int endRow = static_cast<int>(std::min<double>(picture.Height(), std::ceil(bottom)));
    // Sorted by top so that the loop below admits edges in one forward pass of `next`.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    const Bgr colour = brush.color.ToBgr();
    const int width = picture.Width();
    std::vector<const Edge*> active;
    std::vector<Crossing> crossings;
    std::size_t next = 0;
    for (int y = firstRow; y < endRow; ++y) {
        const double sample = y;
        while (next < edges.size() && edges[next].y0 <= sample) active.push_back(&edges[next++]);
        // An edge ending exactly on this row is dropped, so a vertex shared by two edges gives one
        // crossing, not two.
        std::erase_if(active, [sample](const Edge* e) { return e->y1 <= sample; });
        crossings.clear();
        for (const Edge* e : active) {
            if (e->y0 > sample) continue;
            const double t = (sample - e->y0) / (e->y1 - e->y0);
            crossings.push_back({e->x0 + t * (e->x1 - e->x0), e->direction});
        }
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        Bgr* row = picture.BgrRow(y);
        int winding = 0;
        // `winding` counts crossings up to i; the span from crossing i to crossing i+1 is inside
        // when that count is odd (Alternate) or its signed sum is non-zero (Winding).
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += rule == FillRule::Alternate ? 1 : crossings[i].direction;
            const bool inside = rule == FillRule::Alternate ? (winding & 1) != 0 : winding != 0;
            if (!inside) continue;
            // Crossings at 2.3 and 5.0 give lo = 3 and hi = 5, so pixels 3 and 4 are painted.
            const int lo = static_cast<int>(std::clamp(std::ceil(crossings[i].x), 0.0, static_cast<double>(width)));
            const int hi = static_cast<int>(std::clamp(std::ceil(crossings[i + 1].x), 0.0, static_cast<double>(width)));
            if (brush.style == BrushStyle::Solid) {
                std::fill(row + lo, row + hi, colour);
                continue;
            }
            for (int x = lo; x < hi; ++x)
                if (BrushCovers(brush.style, x, y)) row[x] = colour;
        }
    }
}

} // namespace ix::gfx
