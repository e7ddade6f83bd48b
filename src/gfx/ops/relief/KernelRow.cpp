#include "gfx/ops/relief/KernelRow.h"

#include "gfx/ClampByte.h"
#include "gfx/Intrinsics.h"
#include "gfx/SimdKernels.h"

#include <algorithm>

namespace ix::gfx {

namespace {

inline std::uint8_t Finish(std::int32_t sum, int divisor, float scale, int bias)
{
    const std::int32_t q = divisor == 1 ? sum : static_cast<std::int32_t>(static_cast<float>(sum) / scale);
    return ClampByte(q + bias);
}

void ScalarRow(const KernelTaps& taps, int divisor, float scale, int bias, std::uint8_t* out, std::size_t from,
               std::size_t n)
{
    for (std::size_t i = from; i < n; ++i) {
        std::int32_t sum = 0;
        for (int k = 0; k < taps.count; ++k) sum += taps.weight[static_cast<std::size_t>(k)] * taps.at[k][i];
        out[i] = Finish(sum, divisor, scale, bias);
    }
}

#if defined(__SSE2__)
// Four 16-bit sums (sign-extended) divided, truncated and moved by the bias.
inline __m128i Finish4(__m128i sums, int divisor, __m128 scale, __m128i bias)
{
    if (divisor != 1) sums = _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(sums), scale));
    return _mm_add_epi32(sums, bias);
}

#endif

} // namespace

#if defined(__SSE2__)
void sse2::KernelRow(const KernelTaps& taps, int divisor, int bias, std::uint8_t* out, std::size_t n)
{
    const float scale = static_cast<float>(divisor);
    const __m128 vscale = _mm_set1_ps(scale);
    const __m128i vbias = _mm_set1_epi32(bias), zero = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m128i lo = zero, hi = zero;
        for (int k = 0; k < taps.count; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps.at[k] + i));
            const __m128i w = _mm_set1_epi16(taps.weight[static_cast<std::size_t>(k)]);
            lo = _mm_add_epi16(lo, _mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), w));
            hi = _mm_add_epi16(hi, _mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), w));
        }
        // Sign-extended to 32 bits: the 16-bit value in the upper half, shifted down.
        const __m128i a = Finish4(_mm_srai_epi32(_mm_unpacklo_epi16(lo, lo), 16), divisor, vscale, vbias);
        const __m128i b = Finish4(_mm_srai_epi32(_mm_unpackhi_epi16(lo, lo), 16), divisor, vscale, vbias);
        const __m128i c = Finish4(_mm_srai_epi32(_mm_unpacklo_epi16(hi, hi), 16), divisor, vscale, vbias);
        const __m128i d = Finish4(_mm_srai_epi32(_mm_unpackhi_epi16(hi, hi), 16), divisor, vscale, vbias);
        // Both packs saturate, so values beyond 0..255 end at 0 or 255 as clamping would.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d)));
    }
    ScalarRow(taps, divisor, scale, bias, out, i, n);
}
#else
void sse2::KernelRow(const KernelTaps& taps, int divisor, int bias, std::uint8_t* out, std::size_t n)
{
    ScalarRow(taps, divisor, static_cast<float>(divisor), bias, out, 0, n);
}
#endif

namespace {

[[gnu::target("avx2")]] inline __m256i Finish8(__m128i sums16, int divisor, __m256 scale, __m256i bias)
{
    __m256i sums = _mm256_cvtepi16_epi32(sums16);
    if (divisor != 1) sums = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(sums), scale));
    return _mm256_add_epi32(sums, bias);
}

} // namespace

[[gnu::target("avx2")]] void avx2::KernelRow(const KernelTaps& taps, int divisor, int bias, std::uint8_t* out,
                                             std::size_t n)
{
    const float scale = static_cast<float>(divisor);
    const __m256 vscale = _mm256_set1_ps(scale);
    const __m256i vbias = _mm256_set1_epi32(bias);
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m256i acc = _mm256_setzero_si256();
        for (int k = 0; k < taps.count; ++k) {
            const __m256i v = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(taps.at[k] + i)));
            acc = _mm256_add_epi16(acc,
                                   _mm256_mullo_epi16(v, _mm256_set1_epi16(taps.weight[static_cast<std::size_t>(k)])));
        }
        const __m256i a = Finish8(_mm256_castsi256_si128(acc), divisor, vscale, vbias);
        const __m256i b = Finish8(_mm256_extracti128_si256(acc, 1), divisor, vscale, vbias);
        // The pack interleaves the 128-bit halves: put the quarters back in order.
        const __m256i words = _mm256_permute4x64_epi64(_mm256_packs_epi32(a, b), 0xD8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1)));
    }
    // GCC emits no vzeroupper before this tail call: without one, the dirty upper halves
    // would make every SSE instruction the caller runs afterwards pay for the mixed state.
    _mm256_zeroupper();
    ScalarRow(taps, divisor, scale, bias, out, i, n);
}

void KernelRow(const KernelTaps& taps, int divisor, int bias, std::uint8_t* out, std::size_t n)
{
    Kernels().kernelRow(taps, divisor, bias, out, n);
}

} // namespace ix::gfx
