// BilinearRow: a run of pixels sampled from an opaque 24-bit picture along a straight line,
// the inner loop of a turned picture.
//
// Source coordinates are fixed point with kFraction fractional bits: pixel k of the run
// samples at (u + k·du, v + k·dv), whose four taps must all lie inside the picture (the
// caller keeps the edges for itself). The weights are the top 8 fractional bits, the sum
// is rounded once: every variant (plain, SSE2, AVX2) gives the same bytes.
#pragma once

#include "gfx/SimdKernels.h"

#include <cstddef>
#include <cstdint>

namespace ix::gfx {

class Picture;

inline constexpr int kTurnFraction = 16;
inline constexpr std::int64_t kTurnOne = std::int64_t{1} << kTurnFraction;

// The fastest variant the processor runs for these steps over this picture (SimdKernels):
// AVX2's lanes hold 32-bit coordinates and byte offsets, so a picture or step beyond them
// gets the SSE2 loop.
BilinearRowFn* PickBilinearRow(const Picture& pic, std::int64_t du, std::int64_t dv);

// The plain loop, one pixel at a time (the reference the vector variants agree with).
void BilinearRowPlain(const std::uint8_t* base, std::size_t stride, std::int64_t u, std::int64_t v, std::int64_t du,
                      std::int64_t dv, std::uint8_t* out, int count);

} // namespace ix::gfx
