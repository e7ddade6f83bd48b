#include "gfx/LayerTurn.h"

#include "gfx/Turn.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ix::gfx {

namespace {

struct Turn {
    double c = 1.0, s = 0.0;   // cosine and sine of the angle
    double w = 0.0, h = 0.0;   // shown size
    double cx = 0.0, cy = 0.0; // centre in layer-0 coordinates
};

Turn TurnOf(const Layer& layer)
{
    const double t = layer.rotation * std::numbers::pi / 180.0;
    Turn turn{
        std::cos(t), std::sin(t), static_cast<double>(layer.ShownWidth()), static_cast<double>(layer.ShownHeight()),
        0.0,         0.0};
    turn.cx = layer.posX + turn.w / 2;
    turn.cy = layer.posY + turn.h / 2;
    return turn;
}

} // namespace

Rect TurnedRegion(const Layer& layer)
{
    const Rect shown = layer.ShownRect();
    if (layer.rotation == 0.0 || shown.IsEmpty()) return shown;
    return TurnedBox(shown, layer.rotation); // the same box the turn itself covers
}

PointF ToLayerLocal(const Layer& layer, PointF picture)
{
    const Turn t = TurnOf(layer);
    const double xx = picture.x - t.cx, yy = picture.y - t.cy;
    // Undo the counter-clockwise turn (the y axis points down).
    return {xx * t.c - yy * t.s + t.w / 2, xx * t.s + yy * t.c + t.h / 2};
}

PointF FromLayerLocal(const Layer& layer, PointF local)
{
    const Turn t = TurnOf(layer);
    const double u = local.x - t.w / 2, v = local.y - t.h / 2;
    return {t.cx + u * t.c + v * t.s, t.cy - u * t.s + v * t.c};
}

void TurnLayer(const Layer& layer, const Rect& part, Picture& out)
{
    TurnInto(layer.picture, layer.ShownRect(), layer.rotation, part, TurnFilter::Smooth, out);
}

} // namespace ix::gfx
