#include "canvas/TransparentStamp.h"

#include "gfx/Painter.h"

#include <algorithm>

namespace ix::canvas {

namespace {

void DrawShape(gfx::Painter& painter, const std::string& shape, int side, gfx::Point origin)
{
    // The box reaches one pixel past the stamp on the right and bottom: the rectangle
    // covers the stamp, the ellipse is a disc of diameter side + 1 cut by the stamp.
    const gfx::Rect box{-origin.x, -origin.y, side + 1 - origin.x, side + 1 - origin.y};
    if (shape == "Rectangle")
        painter.Rectangle(box);
    else if (shape == "Circle")
        painter.Ellipse(box);
}

} // namespace

gfx::Picture TransparentStamp::Render(const gfx::Rect& part) const
{
    const gfx::Rect clipped = part.Intersected(gfx::Rect::FromSize({side, side}));
    gfx::Picture picture(clipped.IsEmpty() ? gfx::Size{} : clipped.Dimensions(), gfx::colors::White);
    picture.EnsureAlpha(0);
    if (clipped.IsEmpty()) return picture;
    gfx::Painter colour(picture);
    colour.pen.color = outline;
    colour.brush.color = fill;
    DrawShape(colour, shape, side, clipped.TopLeft());
    gfx::Painter alpha(picture, gfx::PaintPlane::Alpha);
    const int t = std::clamp(opacity, 0, 255);
    alpha.pen.color = alpha.brush.color = gfx::Color::FromRgb(t, t, t);
    DrawShape(alpha, shape, side, clipped.TopLeft());
    return picture;
}

} // namespace ix::canvas
