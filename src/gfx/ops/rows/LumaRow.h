// LumaRow: the luminance (Luminance(p), rounded to the nearest level) of a run of pixels,
// sixteen at a time where the processor has SSE2.
#pragma once

#include "gfx/Color.h"

#include <cstdint>

namespace ix::gfx {

void LumaRow(const Bgr* row, int n, std::uint8_t* out);

} // namespace ix::gfx
