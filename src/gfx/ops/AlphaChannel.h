// AlphaChannel: opacity taken from the colours, and opacity merged into them.
//
// AlphaFromRed gives every pixel the opacity of its own red component (a grey mask
// picture becomes a mask: white opaque, black transparent). FlattenAlpha lays the picture
// over `background` by its opacity and drops the alpha plane; a picture without one is
// left as it is. Both work on 24-bit colour (a black-and-white picture is converted).
#pragma once

#include "gfx/Color.h"
#include "gfx/Picture.h"

namespace ix::gfx {

void AlphaFromRed(Picture& picture);
void FlattenAlpha(Picture& picture, Color background);

} // namespace ix::gfx
