// KernelRow: one output row of a 3 × 3 convolution with small integer weights, the inner
// loop of the user filter.
//
// The weights' magnitudes add up to at most kMaxWeight, so every sum of 8-bit values
// fits 16 bits: the taps are multiplied and added in 16-bit vector lanes (SSE2, AVX2 when
// the processor has it), and only the final step widens to 32 bits for the divisor and
// the bias. The quotient is the single-precision one truncated toward 0, exactly as the
// scalar formulation computes it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ix::gfx {

struct KernelTaps {
    static constexpr int kMaxWeight = 128; // 128 · 255 < 2^15

    std::array<const std::uint8_t*, 9> at{}; // each tap's source bytes, aligned with the output
    std::array<std::int16_t, 9> weight{};
    int count = 0; // taps in use (non-zero weights)
};

// out[i] = clamp(trunc(Σ weight·at[i] / divisor) + bias, 0, 255) for i < n; a divisor of 1
// skips the division. |bias| may be up to 2^25.
void KernelRow(const KernelTaps& taps, int divisor, int bias, std::uint8_t* out, std::size_t n);

} // namespace ix::gfx
