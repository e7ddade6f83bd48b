// LayerPicture: a layer's picture replaced by a new one, as a load, a paste or a
// miniature brought back does it.
#pragma once

#include "gfx/Layer.h"

#include <utility>

namespace ix::actions {

// The new picture shows at its own size, not squeezed into the display size that the
// old one was given (by a resize with the mouse, for example).
inline void ReplaceLayerPicture(gfx::Layer& layer, gfx::Picture picture)
{
    layer.picture = std::move(picture);
    layer.displayWidth = 0;
    layer.displayHeight = 0;
}

} // namespace ix::actions
