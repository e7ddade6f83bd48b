// Relief: the bump-map and user-filter effects, which compute each selected pixel from
// its neighbourhood (edge pixels repeat beyond the picture).
//
// BumpMap lights the picture as a relief whose height is its luminance: a light from
// `azimuth` degrees (0 from the right, counter-clockwise) at `elevation` degrees above
// the picture; `depth` (1 to 20) scales the heights. Flat areas keep their colour;
// slopes facing the light brighten, those facing away darken.
//
// UserFilter convolves with a 3 × 3 kernel (rows top to bottom), divides by `divisor`
// (0 counts as 1) and adds `bias`, clamped.
//
// Soft selection edges mix the change in.
#pragma once

#include "gfx/ops/SelectedArea.h"

#include <array>

namespace ix::gfx {

void BumpMap(Picture& picture, int azimuth, int elevation, int depth, const SelectedArea& area = {});
void UserFilter(Picture& picture, const std::array<int, 9>& kernel, int divisor, int bias,
                const SelectedArea& area = {});

} // namespace ix::gfx
