// LayerTurn: a layer turned by its rotation, as the view shows it and as every merge
// and the merged save must draw it.
//
// A layer turns counter-clockwise by `rotation` degrees around the centre of its shown
// rectangle (the y axis points down). Its pixels are interpolated smoothly (Turn.h), scaled
// from the picture's size to the shown size. The functions below speak of layer-0
// (picture) coordinates; "local" coordinates run from 0 to the shown width and height on
// the unturned layer.
#pragma once

#include "gfx/Geometry.h"
#include "gfx/Layer.h"
#include "gfx/Picture.h"

namespace ix::gfx {

// The bounding box of the turned layer (its shown rectangle when it is not turned).
Rect TurnedRegion(const Layer& layer);

// A layer-0 point in the layer's local coordinates, and back.
PointF ToLayerLocal(const Layer& layer, PointF picture);
PointF FromLayerLocal(const Layer& layer, PointF local);

// The turned layer's pixels over `part` (layer-0 coordinates) into `out`, which becomes
// a picture of part's size with an alpha plane: the picture's alpha where the layer
// covers a pixel, 0 elsewhere. Transparency and blend are not applied.
void TurnLayer(const Layer& layer, const Rect& part, Picture& out);

} // namespace ix::gfx
