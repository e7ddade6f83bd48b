#include "gfx/ops/rows/LumaRow.h"

#include "gfx/ops/rows/Deinterleave.h"

namespace ix::gfx {

namespace {

// The division by 1000 of a weighted sum (below 2^18) is exact as ((sum >> 3) * 33555) >> 22;
// sum >> 3 fits 16 bits, so the product's high half shifted by 6 is the quotient.
constexpr std::uint32_t kDiv = 33555;

#if defined(__SSE2__)
// The luminance of eight pixels given as 16-bit channels.
__m128i Luma8(__m128i b, __m128i g, __m128i r)
{
    const __m128i wbg = _mm_set1_epi32(kLumaBlue | kLumaGreen << 16);
    const __m128i wr1 = _mm_set1_epi32(kLumaRed | 1 << 16);
    const __m128i half = _mm_set1_epi16(500);
    const __m128i lo =
        _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(b, g), wbg), _mm_madd_epi16(_mm_unpacklo_epi16(r, half), wr1));
    const __m128i hi =
        _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(b, g), wbg), _mm_madd_epi16(_mm_unpackhi_epi16(r, half), wr1));
    const __m128i eighths = _mm_packs_epi32(_mm_srli_epi32(lo, 3), _mm_srli_epi32(hi, 3));
    return _mm_srli_epi16(_mm_mulhi_epu16(eighths, _mm_set1_epi16(static_cast<short>(kDiv))), 6);
}
#endif

} // namespace

void LumaRow(const Bgr* row, int n, std::uint8_t* out)
{
    const auto* c = reinterpret_cast<const std::uint8_t*>(row);
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; x + 16 <= n; x += 16) {
        __m128i b, g, r;
        Deinterleave(c + 3 * x, b, g, r);
        const __m128i lo = Luma8(_mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(g, zero), _mm_unpacklo_epi8(r, zero));
        const __m128i hi = Luma8(_mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(g, zero), _mm_unpackhi_epi8(r, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; ++x) {
        const std::uint32_t sum = c[3 * x] * std::uint32_t{kLumaBlue} + c[3 * x + 1] * std::uint32_t{kLumaGreen} +
                                  c[3 * x + 2] * std::uint32_t{kLumaRed} + 500u;
        out[x] = static_cast<std::uint8_t>(((sum >> 3) * kDiv) >> 22);
    }
}

} // namespace ix::gfx
