// Sampling: reading a picture between its pixels, for the operations that move pixels
// (lens, wave). Positions are in pixel units with pixel centres at integer + 0.5;
// positions beyond the edge read the nearest edge pixel. The picture must be 24-bit.
#pragma once

#include "gfx/Picture.h"

namespace ix::gfx {

Bgr SampleBilinear(const Picture& picture, double x, double y);

} // namespace ix::gfx
