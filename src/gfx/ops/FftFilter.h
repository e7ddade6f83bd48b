// FftFilter: the selected pixels filtered in the frequency domain.
//
// Each channel is transformed with a two-dimensional fast Fourier transform (the
// picture is extended to power-of-two sides by repeating its edge pixels), its spectrum
// weighted by a Gaussian of the distance from the zero frequency, and transformed back.
// A low pass keeps frequencies below `cutoff` percent of the highest (the picture
// softens); a high pass keeps those above it (only detail remains, on middle grey).
// Soft selection edges mix the change in.
//
// Limits: the spectrum of one channel (at most 8 bytes for each pixel of the extended picture)
// and the filtered copy count against the working-memory ceiling (WorkingMemory.h); a
// picture beyond it throws GfxError, unchanged, before anything is allocated.
#pragma once

#include "gfx/ops/SelectedArea.h"

namespace ix::gfx {

enum class FftPass { LowPass, HighPass };

void FftFilter(Picture& picture, FftPass pass, int cutoff, const SelectedArea& area = {});

} // namespace ix::gfx
