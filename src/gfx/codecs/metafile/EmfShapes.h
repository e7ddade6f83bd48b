// EmfShapes: the curved figures of a metafile as polylines.
//
// Arcs follow GDI: an arc lies on the ellipse inscribed in its box, from where the ray
// from the centre through `start` meets it to where the ray through `end` does,
// counterclockwise on the screen unless `clockwise`; equal rays make a full turn.
// Béziers are cubic, flattened on device coordinates (a Bézier's shape survives any
// affine transform), so their smoothness follows the picture's resolution.
#pragma once

#include "gfx/PolygonFill.h"

#include <vector>

namespace ix::gfx::codecs {

struct BoxF {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// Points on the arc, its two ends included; `segments` per full turn.
std::vector<PointF> ArcPoints(const BoxF& box, PointF start, PointF end, bool clockwise, int segments);
// The whole ellipse inscribed in the box, clockwise from its rightmost point.
std::vector<PointF> EllipsePoints(const BoxF& box, int segments);
// A rectangle with corners rounded by quarter ellipses of the given size.
std::vector<PointF> RoundRectPoints(const BoxF& box, double cornerWidth, double cornerHeight, int segments);
// The points after p0 of the cubic Bézier p0 .. p3, appended to `out` (p3 last).
void AppendBezier(std::vector<PointF>& out, PointF p0, PointF p1, PointF p2, PointF p3);

} // namespace ix::gfx::codecs
