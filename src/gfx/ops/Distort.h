// Distort: the lens and wave effects, which move the selected pixels.
//
// Lens: a round lens of `radius` percent of the picture's smaller half-side at (cx, cy)
// percent of its width and height. `strength` from -100 to 100: positive magnifies the
// middle of the lens (a bulge), negative shrinks it (a pinch); 0 changes nothing. A pixel
// at relative distance r from the centre shows the picture at r^(2^(strength / 100)).
//
// Wave: rows (horizontal waves) or columns (vertical waves) shifted sideways along a
// sine of `amplitude` pixels and `wavelength` pixels, starting at `phase` degrees.
// An amplitude of 0 changes nothing.
//
// Both read between pixels (bilinear); soft selection edges mix the change in.
#pragma once

#include "gfx/ops/SelectedArea.h"

namespace ix::gfx {

void Lens(Picture& picture, int strength, int radius, int cx, int cy, const SelectedArea& area = {});

enum class WaveDirection { Horizontal, Vertical };
void Wave(Picture& picture, int amplitude, int wavelength, int phase, WaveDirection direction,
          const SelectedArea& area = {});

} // namespace ix::gfx
