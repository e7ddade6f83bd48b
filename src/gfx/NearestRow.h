// NearestRow: a run of pixels copied from a 24-bit picture along a straight line, the inner
// loop of a nearest (draft) turn.
//
// Pixel k of the run takes the source pixel whose whole parts are (u + k·du, v + k·dv) in
// the fixed point of BilinearRow.h; every one of them must lie inside the picture (the
// caller finds the run's ends once per row, so no pixel is tested). The table's loops
// read each pixel as a 4-byte word, its three bytes and the one after it: the picture's
// last row stays out of their runs (NearestRowPlain takes it), so that no word reaches
// past the picture's last byte.
#pragma once

#include "gfx/SimdKernels.h"

#include <cstddef>
#include <cstdint>

namespace ix::gfx {

class Picture;

// The fastest variant the processor runs for these steps over this picture (SimdKernels),
// or NearestRowPlain where 32-bit coordinates and offsets cannot hold them.
NearestRowFn* PickNearestRow(const Picture& pic, std::int64_t du, std::int64_t dv);

// One pixel at a time, three bytes each, in 64-bit coordinates: the definition the table's
// loops agree with, and the loop for the last row and for pictures beyond 32 bits.
void NearestRowPlain(const std::uint8_t* base, std::size_t stride, std::int64_t u, std::int64_t v, std::int64_t du,
                     std::int64_t dv, std::uint8_t* out, int count);

} // namespace ix::gfx
