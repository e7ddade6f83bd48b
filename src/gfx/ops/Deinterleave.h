// Deinterleave: sixteen 24-bit pixels split into their blue, green and red bytes with SSE2
// alone (the instruction set every build may assume), for the pixel loops that work on
// channels sixteen lanes at a time.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstdint>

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

} // namespace ix::gfx
#endif
