#include "gfx/NearestRow.h"

#include "gfx/BilinearRow.h"
#include "gfx/Intrinsics.h"
#include "gfx/Picture.h"
#include "gfx/RowLanes.h"

#include <cstdlib>
#include <cstring>

namespace ix::gfx {

namespace {

// Coordinates in 32 bits (wrapping unsigned arithmetic: every pixel of the run is inside,
// so its coordinates are below 2^32 whatever the steps did between), one word read and
// one written per pixel: the next pixel overwrites the written word's fourth byte, and the
// run's last pixel writes its three bytes only.
void CopyWords(const std::uint8_t* base, std::size_t stride, std::uint32_t u, std::uint32_t v, std::uint32_t du,
               std::uint32_t dv, std::uint8_t* out, int count)
{
    if (count <= 0) return;
    const auto at = [&] {
        return base + (v >> kTurnFraction) * stride + 3 * static_cast<std::size_t>(u >> kTurnFraction);
    };
    for (int i = 0; i < count - 1; ++i, u += du, v += dv) std::memcpy(out + 3 * i, at(), 4);
    std::memcpy(out + 3 * (count - 1), at(), 3);
}

} // namespace

#if defined(__SSE2__)
// Four pixels per step: their byte offsets computed together (SSE2 multiplies two 32-bit
// lanes at a time), then four word copies.
void sse2::NearestRow(const std::uint8_t* base, std::size_t stride, std::int64_t u, std::int64_t v, std::int64_t du,
                      std::int64_t dv, std::uint8_t* out, int count)
{
    const auto su = static_cast<std::uint32_t>(du), sv = static_cast<std::uint32_t>(dv);
    __m128i U =
        _mm_add_epi32(_mm_set1_epi32(static_cast<int>(u)),
                      _mm_setr_epi32(0, static_cast<int>(su), static_cast<int>(2 * su), static_cast<int>(3 * su)));
    __m128i V =
        _mm_add_epi32(_mm_set1_epi32(static_cast<int>(v)),
                      _mm_setr_epi32(0, static_cast<int>(sv), static_cast<int>(2 * sv), static_cast<int>(3 * sv)));
    const __m128i fourU = _mm_set1_epi32(static_cast<int>(4 * su)), fourV = _mm_set1_epi32(static_cast<int>(4 * sv));
    const __m128i vstride = _mm_set1_epi32(static_cast<int>(stride));
    alignas(16) std::uint32_t offsets[4];
    int i = 0;
    // The last pixel stays for the three-byte write.
    for (; i + 5 <= count; i += 4) {
        const __m128i py = _mm_srli_epi32(V, kTurnFraction), px = _mm_srli_epi32(U, kTurnFraction);
        const __m128i even = _mm_mul_epu32(py, vstride), odd = _mm_mul_epu32(_mm_srli_epi64(py, 32), vstride);
        const __m128i rows = _mm_unpacklo_epi32(_mm_shuffle_epi32(even, 0x08), _mm_shuffle_epi32(odd, 0x08));
        _mm_store_si128(reinterpret_cast<__m128i*>(offsets),
                        _mm_add_epi32(rows, _mm_add_epi32(px, _mm_add_epi32(px, px))));
        std::uint8_t* o = out + 3 * i;
        for (int k = 0; k < 4; ++k) std::memcpy(o + 3 * k, base + offsets[k], 4);
        U = _mm_add_epi32(U, fourU);
        V = _mm_add_epi32(V, fourV);
    }
    CopyWords(base, stride, static_cast<std::uint32_t>(u) + static_cast<std::uint32_t>(i) * su,
              static_cast<std::uint32_t>(v) + static_cast<std::uint32_t>(i) * sv, su, sv, out + 3 * i, count - i);
}
#else
void sse2::NearestRow(const std::uint8_t* base, std::size_t stride, std::int64_t u, std::int64_t v, std::int64_t du,
                      std::int64_t dv, std::uint8_t* out, int count)
{
    CopyWords(base, stride, static_cast<std::uint32_t>(u), static_cast<std::uint32_t>(v),
              static_cast<std::uint32_t>(du), static_cast<std::uint32_t>(dv), out, count);
}
#endif

// Eight pixels per step: the eight words gathered at once, their three bytes stored
// together (RowLanes.h).
[[gnu::target("avx2")]] void avx2::NearestRow(const std::uint8_t* base, std::size_t stride, std::int64_t u,
                                              std::int64_t v, std::int64_t du, std::int64_t dv, std::uint8_t* out,
                                              int count)
{
    const EightAlongRow lanes(du, dv, stride, kTurnFraction);
    int i = 0;
    for (; i + 8 <= count; i += 8, u += 8 * du, v += 8 * dv) {
        __m256i U, V, offset;
        lanes.At(u, v, U, V, offset);
        StoreThreeBytes(out + 3 * i, _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), offset, 1),
                        i + 11 <= count);
    }
    _mm256_zeroupper();
    CopyWords(base, stride, static_cast<std::uint32_t>(u), static_cast<std::uint32_t>(v),
              static_cast<std::uint32_t>(du), static_cast<std::uint32_t>(dv), out + 3 * i, count - i);
}

void NearestRowPlain(const std::uint8_t* base, std::size_t stride, std::int64_t u, std::int64_t v, std::int64_t du,
                     std::int64_t dv, std::uint8_t* out, int count)
{
    for (int i = 0; i < count; ++i, u += du, v += dv)
        std::memcpy(out + 3 * i,
                    base + static_cast<std::size_t>(v >> kTurnFraction) * stride +
                        3 * static_cast<std::size_t>(u >> kTurnFraction),
                    3);
}

NearestRowFn* PickNearestRow(const Picture& pic, std::int64_t du, std::int64_t dv)
{
    // Whole parts below 2^16 and steps within 32 bits; byte offsets below 2^31 (the
    // gather's signed lanes).
    const std::int64_t limit = std::int64_t{1} << (32 - kTurnFraction);
    const bool fits = pic.Width() < limit && pic.Height() < limit && std::llabs(du) < (std::int64_t{1} << 28) &&
                      std::llabs(dv) < (std::int64_t{1} << 28) &&
                      static_cast<std::int64_t>(pic.Stride()) * pic.Height() < (std::int64_t{1} << 31);
    return fits ? Kernels().nearestRow : NearestRowPlain;
}

} // namespace ix::gfx
