// PolygonFill: the interior of polygons in fractional pixel coordinates painted with a
// brush, the way the Windows raster canvas fills a polygon.
//
// A pixel is inside when its integer coordinates are: sampled on each row y at the
// edges' crossings, a pixel x is painted when ceil(left crossing) <= x < ceil(right
// crossing), so shared edges are painted once and a polygon on integer corners covers
// [left, right) × [top, bottom) like a filled rectangle. Every polygon is closed
// implicitly. Alternate fills where a ray crosses an odd number of edges; Winding where
// the edges' directions do not cancel out. Hatch gaps are left untouched; a fill of the
// background under them is the caller's (fill once solid, then hatched).
//
// Cost: the rows of the picture the polygons reach times the edges crossing each row;
// corners far outside the picture or NaN are clamped and cost nothing more.
#pragma once

#include "gfx/Geometry.h"
#include "gfx/Painter.h"

#include <span>
#include <vector>

namespace ix::gfx {

enum class FillRule { Alternate, Winding };

void FillPolygons(Picture& picture, std::span<const std::vector<PointF>> polygons, FillRule rule, const Brush& brush);

} // namespace ix::gfx
