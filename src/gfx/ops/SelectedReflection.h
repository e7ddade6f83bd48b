// SelectedReflection: the reflection of a selected object, laid under it.
//
// Without a selection this is Reflection: the picture doubles its height and the new
// lower half holds the mirrored, fading picture. With one, the selection's box is mirrored
// upside down directly below the box, fading as Reflection fades it (the opacity of each
// mirrored row clamped to [minimum, maximum]) and shaped by the selection: a pixel's
// reflection is as opaque as its fade times its mask value. It is laid over what is there;
// when it reaches past the bottom the picture grows just enough, the new rows transparent.
// Works in 24-bit colour. Throws GfxError (picture unchanged) when the grown size is refused.
#pragma once

#include "gfx/ops/SelectedArea.h"

namespace ix::gfx {

void SelectedReflection(Picture& picture, const SelectedArea& area, int minimum, int maximum);

} // namespace ix::gfx
