// RowLanes: the AVX2 steps the loops along a turned row share (BilinearRow, NearestRow):
// eight pixels' fixed-point source coordinates, their byte offsets in a 24-bit picture,
// and eight results of three bytes each stored as 24 consecutive bytes. Vectors travel by
// reference, as in Lanes.h, and every function inlines into its AVX2 caller.
#pragma once

#include "gfx/Intrinsics.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ix::gfx {

// Eight consecutive pixels of a row: their source coordinates (U, V), fixed point with
// `fraction` bits, stepped from the first one's in 32-bit lanes (wrapping: exact wherever
// the pixel lies inside the picture), and the byte offset of each one's whole parts.
struct EightAlongRow {
    __m256i stepU, stepV, stride;
    int fraction;

    [[gnu::target("avx2")]] EightAlongRow(std::int64_t du, std::int64_t dv, std::size_t rowBytes, int fractionBits)
    {
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        stepU = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(du)));
        stepV = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(dv)));
        stride = _mm256_set1_epi32(static_cast<int>(rowBytes));
        fraction = fractionBits;
    }
    [[gnu::target("avx2")]] void At(std::int64_t u, std::int64_t v, __m256i& U, __m256i& V, __m256i& offset) const
    {
        U = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)), stepU);
        V = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v)), stepV);
        offset = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(V, fraction), stride),
                                  _mm256_mullo_epi32(_mm256_srli_epi32(U, fraction), _mm256_set1_epi32(3)));
    }
};

// Bytes 0-2 of each lane, in order, to out. With `room` (four bytes after the 24 that the
// next step overwrites) each half's 12 bytes go as one 16-byte write.
[[gnu::target("avx2")]] inline void StoreThreeBytes(std::uint8_t* out, const __m256i& lanes, bool room)
{
    const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8,
                                          9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i packed = _mm256_shuffle_epi8(lanes, pack);
    if (room) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm256_extracti128_si256(packed, 1));
        return;
    }
    // An unaligned store: the 32-bit Windows stack gives no 32-byte alignment.
    std::uint8_t bytes[32];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes), packed);
    std::memcpy(out, bytes, 12);
    std::memcpy(out + 12, bytes + 16, 12);
}

} // namespace ix::gfx
