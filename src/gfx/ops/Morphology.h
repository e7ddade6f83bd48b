// Morphology: the morphological filters on the selected pixels, each channel on its own
// over a square window of (2 · radius + 1) pixels (edge pixels repeat beyond the picture):
// dilation (the window's maximum: light areas grow), erosion (its minimum: dark areas
// grow), opening (erosion then dilation: small light specks go) and closing (dilation
// then erosion: small dark specks go). A radius below 1 changes nothing. Soft selection
// edges mix the change in.
#pragma once

#include "gfx/ops/SelectedArea.h"

namespace ix::gfx {

enum class MorphOp { Dilate, Erode, Open, Close };

void Morphology(Picture& picture, MorphOp op, int radius, const SelectedArea& area = {});

} // namespace ix::gfx
