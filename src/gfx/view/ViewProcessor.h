// ViewProcessor: the image processor operations the canvas window itself needs, on the
// current layer's picture of a view.
//
// Like every processor operation they work on the selected area only while the view has
// a selection (the selection is in layer-0 pixels; the layer's position is taken into
// account); a graded selection mixes the fill by the mask value. Both tell the view that
// its layers changed.
#pragma once

#include "gfx/Color.h"
#include "gfx/view/ImageView.h"

namespace ix::gfx {

// Makes the current layer's picture a 24-bit colour picture when it is black and white.
// Operations that need colour (alpha, colours other than black and white) call it first;
// the conversion stays in the picture, as every processor conversion does.
void ToColourPicture(ImageView& view);
// Every (selected) pixel := colour.
void FillImage(ImageView& view, Color colour);
// Every (selected) pixel whose red, green and blue each lie between those of `lower` and
// `upper` takes the alpha value (clamped to 0..255); the picture gets an alpha plane
// when it has none.
void SetTransparentColors(ImageView& view, Color lower, Color upper, int alpha);

} // namespace ix::gfx
