/*
 * Computes one output row of the small-weight convolution. Each vector variant runs RowLoop over
 * as many whole registers as fit, and ScalarRow finishes the remaining tail with arithmetic that
 * gives the same results. The AVX2 variant runs 256-bit registers first, then an SSE2 pass, then
 * the scalar tail. The public KernelRow dispatches through the table that Kernels() returns.
 */
#include "gfx/ops/relief/KernelRow.h"

#include "gfx/ClampByte.h"
#include "gfx/Lanes.h"
#include "gfx/SimdKernels.h"

#include <algorithm>

namespace ix::gfx {

namespace {

inline std::uint8_t Finish(std::int32_t sum, int divisor, float scale, int bias)
{
    // A divisor of 1 skips the float division. Otherwise the cast truncates toward zero, as the
    // vector path's Truncated does: a sum of −7 with divisor 2 gives −3.5, then −3, before the
    // bias is added.
    const std::int32_t q = divisor == 1 ? sum : static_cast<std::int32_t>(static_cast<float>(sum) / scale);
    return ClampByte(q + bias);
}

void ScalarRow(const KernelTaps& taps, int divisor, float scale, int bias, std::uint8_t* out, std::size_t from,
               std::size_t n)
{
    for (std::size_t i = from; i < n; ++i) {
        std::int32_t sum = 0;
        // Weights may be negative, and the int16 × uint8 product is computed in int. Only the
        // count taps in use are read.
        for (int k = 0; k < taps.count; ++k) sum += taps.weight[static_cast<std::size_t>(k)] * taps.at[k][i];
        out[i] = Finish(sum, divisor, scale, bias);
    }
}

// A register's words of the row from i on, as many whole registers as fit; returns where
// it stopped. The sums are exact in 16 bits; widened to 32 they are divided, truncated and
// moved by the bias, and both narrowings saturate, so values beyond 0..255 end at 0 or
// 255 as clamping would.
template <class L>
std::size_t RowLoop(const KernelTaps& taps, int divisor, int bias, std::uint8_t* out, std::size_t i, std::size_t n)
{
    using V = typename L::Ints;
    typename L::Floats scale;
    // The divisor is splatted once as a float, and every lane is divided by it.
    L::Splat(scale, static_cast<float>(divisor));
    V vbias;
    L::Splat32(vbias, bias);
    // The loop runs only while a whole register of kWords outputs fits. It returns the first index
    // it did not write, so the caller can continue from there.
    for (; i + L::kWords <= n; i += L::kWords) {
        V acc;
        L::Zero(acc);
        for (int k = 0; k < taps.count; ++k) {
            V v, w;
            L::WidenBytes(v, taps.at[static_cast<std::size_t>(k)] + i);
            L::Splat16(w, taps.weight[static_cast<std::size_t>(k)]);
            L::MulLow16(v, w);
            L::Add16(acc, v);
        }
        V sums[2];
        // Each 16-bit lane sum is sign-extended into two 32-bit halves before the division and the
        // bias, whose results can exceed 16 bits.
        L::WidenWords(sums[0], sums[1], acc);
        for (V& sum : sums) {
            if (divisor != 1) {
                typename L::Floats f;
                L::ToFloats(f, sum);
                L::Div(f, scale);
                L::Truncated(sum, f);
            }
            L::Add32(sum, vbias);
        }
        V words;
        L::NarrowInts(words, sums[0], sums[1]);
        L::NarrowToBytes(out + i, words);
    }
    return i;
}

} // namespace

[[gnu::flatten]] void sse2::KernelRow(const KernelTaps& taps, int divisor, int bias, std::uint8_t* out, std::size_t n)
{
    // The SSE2 loop starts at 0, and ScalarRow covers [returned index, n).
    ScalarRow(taps, divisor, static_cast<float>(divisor), bias, out, RowLoop<Sse2Lanes>(taps, divisor, bias, out, 0, n),
              n);
}

[[gnu::target("avx2"), gnu::flatten]] void avx2::KernelRow(const KernelTaps& taps, int divisor, int bias,
                                                           std::uint8_t* out, std::size_t n)
{
    const std::size_t i = RowLoop<Avx2Lanes>(taps, divisor, bias, out, 0, n);
    // A tail shorter than an AVX2 register still gets an SSE2 pass, and only what is left after
    // that goes to the scalar loop.
    ScalarRow(taps, divisor, static_cast<float>(divisor), bias, out, RowLoop<Sse2Lanes>(taps, divisor, bias, out, i, n),
              n);
}

void KernelRow(const KernelTaps& taps, int divisor, int bias, std::uint8_t* out, std::size_t n)
{
    Kernels().kernelRow(taps, divisor, bias, out, n);
}

} // namespace ix::gfx
