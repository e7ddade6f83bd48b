// Deinterleave: sixteen 24-bit pixels split into their blue, green and red bytes with SSE2
// alone (the instruction set every build may assume), and put back together, for the
// pixel loops that work on channels sixteen lanes at a time.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace ix::gfx {

// Four rounds of interleaving halves of the three vectors sort the 48 bytes at p by their
// position mod 3.
inline void Deinterleave(const std::uint8_t* p, __m128i& b, __m128i& g, __m128i& r)
{
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    __m128i z = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
    for (int i = 0; i < 4; ++i) {
        const __m128i t0 = _mm_unpacklo_epi8(x, _mm_unpackhi_epi64(y, y));
        const __m128i t1 = _mm_unpacklo_epi8(_mm_unpackhi_epi64(x, x), z);
        const __m128i t2 = _mm_unpacklo_epi8(y, _mm_unpackhi_epi64(z, z));
        x = t0, y = t1, z = t2;
    }
    b = x, g = y, r = z;
}

// The sixteen pixels of the channels b, g and r written as 48 bytes at out: widened to
// four-byte pixels, each written over the next pixel's first byte.
inline void StoreInterleaved(__m128i b, __m128i g, __m128i r, std::uint8_t* out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i bgLow = _mm_unpacklo_epi8(b, g), bgHigh = _mm_unpackhi_epi8(b, g);
    const __m128i rLow = _mm_unpacklo_epi8(r, zero), rHigh = _mm_unpackhi_epi8(r, zero);
    alignas(16) std::array<std::uint32_t, 16> pixels{};
    auto* to = reinterpret_cast<__m128i*>(pixels.data());
    _mm_store_si128(to, _mm_unpacklo_epi16(bgLow, rLow));
    _mm_store_si128(to + 1, _mm_unpackhi_epi16(bgLow, rLow));
    _mm_store_si128(to + 2, _mm_unpacklo_epi16(bgHigh, rHigh));
    _mm_store_si128(to + 3, _mm_unpackhi_epi16(bgHigh, rHigh));
    for (std::size_t k = 0; k < 15; ++k) std::memcpy(out + 3 * k, &pixels[k], 4);
    std::memcpy(out + 45, &pixels[15], 3);
}

} // namespace ix::gfx
#endif
