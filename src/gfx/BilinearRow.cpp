#include "gfx/BilinearRow.h"

#include "gfx/Intrinsics.h"
#include "gfx/Picture.h"
#include "gfx/RowLanes.h"

#include <cstdlib>
#include <cstring>

namespace ix::gfx {

namespace {

constexpr int kWeightShift = kTurnFraction - 8; // the fraction's top 8 bits are the weight

#if defined(__SSE2__)
// The shared arithmetic of the vector variants, per 32-bit lane: the four taps arrive as
// words holding a tap's three bytes and one neighbouring byte (the right taps read from
// one byte before them, so that no word reaches past the tap's own last byte, the
// picture's last byte at its bottom-right corner). Channel c of the left tap is byte c of
// its word, of the right tap byte c + 1.
//
// Across, the pair (256 − fx, fx) weights left and right taps in one 16-bit multiply-add
// (each sum at most 255 · 256); down, top · (256 − fy) + bottom · fy is at most
// 255 · 65536 < 2^24, so single-precision floats hold every product and sum exactly: the
// same integer as the plain loop's, rounded once.
inline __m128i ChannelSse2(__m128i t00, __m128i t01, __m128i t10, __m128i t11, __m128i across, __m128 gy, __m128 fy,
                           int c)
{
    const __m128i low = _mm_set1_epi32(255), high = _mm_set1_epi32(255 << 16);
    const __m128i shift = _mm_cvtsi32_si128(8 * c);
    const __m128i toHigh = _mm_cvtsi32_si128(8 - 8 * c);
    const __m128i r0 = c == 2 ? _mm_srli_epi32(t01, 8) : _mm_sll_epi32(t01, toHigh);
    const __m128i r1 = c == 2 ? _mm_srli_epi32(t11, 8) : _mm_sll_epi32(t11, toHigh);
    const __m128i pair0 = _mm_or_si128(_mm_and_si128(_mm_srl_epi32(t00, shift), low), _mm_and_si128(r0, high));
    const __m128i pair1 = _mm_or_si128(_mm_and_si128(_mm_srl_epi32(t10, shift), low), _mm_and_si128(r1, high));
    const __m128 top = _mm_cvtepi32_ps(_mm_madd_epi16(pair0, across));
    const __m128 bottom = _mm_cvtepi32_ps(_mm_madd_epi16(pair1, across));
    const __m128i sum = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(top, gy), _mm_mul_ps(bottom, fy)));
    return _mm_sll_epi32(_mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(32768)), 16), shift);
}

inline int Word(const std::uint8_t* p)
{
    int w = 0;
    std::memcpy(&w, p, 4);
    return w;
}

#endif

} // namespace

#if defined(__SSE2__)
// Four pixels per step; the taps are loaded one word at a time (SSE2 has no gather).
void sse2::BilinearRow(const std::uint8_t* base, std::size_t stride, std::int64_t u, std::int64_t v, std::int64_t du,
                       std::int64_t dv, std::uint8_t* out, int count)
{
    const __m128i full = _mm_set1_epi32(256);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const std::uint8_t* p[4];
        int fxs[4], fys[4];
        for (int k = 0; k < 4; ++k, u += du, v += dv) {
            fxs[k] = static_cast<int>((u >> kWeightShift) & 255);
            fys[k] = static_cast<int>((v >> kWeightShift) & 255);
            p[k] = base + static_cast<std::size_t>(v >> kTurnFraction) * stride +
                   3 * static_cast<std::size_t>(u >> kTurnFraction);
        }
        const __m128i t00 = _mm_setr_epi32(Word(p[0]), Word(p[1]), Word(p[2]), Word(p[3]));
        const __m128i t01 = _mm_setr_epi32(Word(p[0] + 2), Word(p[1] + 2), Word(p[2] + 2), Word(p[3] + 2));
        const __m128i t10 =
            _mm_setr_epi32(Word(p[0] + stride), Word(p[1] + stride), Word(p[2] + stride), Word(p[3] + stride));
        const __m128i t11 = _mm_setr_epi32(Word(p[0] + stride + 2), Word(p[1] + stride + 2), Word(p[2] + stride + 2),
                                           Word(p[3] + stride + 2));
        const __m128i fx = _mm_setr_epi32(fxs[0], fxs[1], fxs[2], fxs[3]);
        const __m128i fyi = _mm_setr_epi32(fys[0], fys[1], fys[2], fys[3]);
        const __m128i across = _mm_or_si128(_mm_sub_epi32(full, fx), _mm_slli_epi32(fx, 16));
        const __m128 gy = _mm_cvtepi32_ps(_mm_sub_epi32(full, fyi)), fy = _mm_cvtepi32_ps(fyi);
        const __m128i result = _mm_or_si128(_mm_or_si128(ChannelSse2(t00, t01, t10, t11, across, gy, fy, 0),
                                                         ChannelSse2(t00, t01, t10, t11, across, gy, fy, 1)),
                                            ChannelSse2(t00, t01, t10, t11, across, gy, fy, 2));
        std::uint32_t packed[4];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(packed), result);
        std::uint8_t* o = out + 3 * i;
        for (int k = 0; k < 4; ++k) std::memcpy(o + 3 * k, &packed[k], 3);
    }
    BilinearRowPlain(base, stride, u, v, du, dv, out + 3 * i, count - i);
}
#else
void sse2::BilinearRow(const std::uint8_t* base, std::size_t stride, std::int64_t u, std::int64_t v, std::int64_t du,
                       std::int64_t dv, std::uint8_t* out, int count)
{
    BilinearRowPlain(base, stride, u, v, du, dv, out, count);
}
#endif

namespace {

// One 32-bit word per pixel from the 8-byte reads of two gathers: each read shifted right
// by `shift` bits, then its low (0x88) or high (0xDD) word, a's pixels before b's in each
// half.
template <int pick>
[[gnu::target("avx2")]] inline void Words(__m256i& out, const __m256i& a, const __m256i& b, int shift)
{
    const __m256 x = _mm256_castsi256_ps(_mm256_srli_epi64(a, shift));
    const __m256 y = _mm256_castsi256_ps(_mm256_srli_epi64(b, shift));
    out = _mm256_castps_si256(_mm256_shuffle_ps(x, y, pick));
}

} // namespace

// Eight pixels per step with AVX2: each pixel's taps read as two 8-byte words (half the
// gathered elements of one word per tap: the gathers are what the loop waits for), the
// same arithmetic as the SSE2 variant in 32-bit integers (top · 256 + (bottom − top) · fy,
// one multiply per channel), the 24 result bytes stored together (RowLanes.h).
[[gnu::target("avx2")]] void avx2::BilinearRow(const std::uint8_t* base, std::size_t stride, std::int64_t u,
                                               std::int64_t v, std::int64_t du, std::int64_t dv, std::uint8_t* out,
                                               int count)
{
    const __m256i byte = _mm256_set1_epi32(255), full = _mm256_set1_epi32(256), half = _mm256_set1_epi32(32768);
    const __m256i low = _mm256_set1_epi32(255), high = _mm256_set1_epi32(255 << 16);
    const EightAlongRow lanes(du, dv, stride, kTurnFraction);
    int i = 0;
    for (; i + 8 <= count; i += 8, u += 8 * du, v += 8 * dv) {
        __m256i U, V, offset;
        lanes.At(u, v, U, V, offset);
        const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(U, kWeightShift), byte);
        const __m256i fy = _mm256_and_si256(_mm256_srli_epi32(V, kWeightShift), byte);
        const __m256i across = _mm256_or_si256(_mm256_sub_epi32(full, fx), _mm256_slli_epi32(fx, 16));
        // Two 8-byte reads per pixel, gathered four at a time: the top taps from the left
        // tap on, the bottom ones ending at the right tap's last byte. The gathers take the
        // pixels in the order 0, 1, 4, 5 and 2, 3, 6, 7, which the shuffles of each half
        // that pick the words turn back into 0 to 7.
        const __m256i order = _mm256_permutevar8x32_epi32(offset, _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7));
        const __m128i first = _mm256_castsi256_si128(order), second = _mm256_extracti128_si256(order, 1);
        const auto* top = reinterpret_cast<const long long*>(base);
        const auto* bottom = reinterpret_cast<const long long*>(base + stride - 2);
        const __m256i top0 = _mm256_i32gather_epi64(top, first, 1), top1 = _mm256_i32gather_epi64(top, second, 1);
        const __m256i bottom0 = _mm256_i32gather_epi64(bottom, first, 1);
        const __m256i bottom1 = _mm256_i32gather_epi64(bottom, second, 1);
        __m256i t00, t01, t10, t11;
        Words<0x88>(t00, top0, top1, 0);
        Words<0x88>(t01, top0, top1, 16);
        Words<0x88>(t10, bottom0, bottom1, 16);
        Words<0xDD>(t11, bottom0, bottom1, 0);
        __m256i result = _mm256_setzero_si256();
        // Unrolled: the shift counts become constants.
#pragma GCC unroll 3
        for (int c = 0; c < 3; ++c) {
            const __m128i shift = _mm_cvtsi32_si128(8 * c);
            const __m128i toHigh = _mm_cvtsi32_si128(8 - 8 * c);
            const __m256i r0 = c == 2 ? _mm256_srli_epi32(t01, 8) : _mm256_sll_epi32(t01, toHigh);
            const __m256i r1 = c == 2 ? _mm256_srli_epi32(t11, 8) : _mm256_sll_epi32(t11, toHigh);
            const __m256i pair0 =
                _mm256_or_si256(_mm256_and_si256(_mm256_srl_epi32(t00, shift), low), _mm256_and_si256(r0, high));
            const __m256i pair1 =
                _mm256_or_si256(_mm256_and_si256(_mm256_srl_epi32(t10, shift), low), _mm256_and_si256(r1, high));
            const __m256i top = _mm256_madd_epi16(pair0, across);
            const __m256i bottom = _mm256_madd_epi16(pair1, across);
            __m256i sum =
                _mm256_add_epi32(_mm256_slli_epi32(top, 8), _mm256_mullo_epi32(_mm256_sub_epi32(bottom, top), fy));
            sum = _mm256_add_epi32(sum, half);
            result = _mm256_or_si256(result, _mm256_sll_epi32(_mm256_srli_epi32(sum, 16), shift));
        }
        StoreThreeBytes(out + 3 * i, result, i + 11 <= count);
    }
    // GCC emits no vzeroupper before this tail call: without one, the dirty upper halves
    // would make every SSE instruction the caller runs afterwards pay for the mixed state.
    _mm256_zeroupper();
    BilinearRowPlain(base, stride, u, v, du, dv, out + 3 * i, count - i);
}

void BilinearRowPlain(const std::uint8_t* base, std::size_t stride, std::int64_t u, std::int64_t v, std::int64_t du,
                      std::int64_t dv, std::uint8_t* out, int count)
{
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        const int fx = static_cast<int>((u >> kWeightShift) & 255), fy = static_cast<int>((v >> kWeightShift) & 255);
        const std::uint8_t* p0 = base + static_cast<std::size_t>(v >> kTurnFraction) * stride +
                                 3 * static_cast<std::size_t>(u >> kTurnFraction);
        const std::uint8_t* p1 = p0 + stride;
        std::uint8_t* o = out + 3 * i;
        const int w00 = (256 - fx) * (256 - fy), w01 = fx * (256 - fy), w10 = (256 - fx) * fy, w11 = fx * fy;
        for (int c = 0; c < 3; ++c)
            o[c] = static_cast<std::uint8_t>((p0[c] * w00 + p0[c + 3] * w01 + p1[c] * w10 + p1[c + 3] * w11 + 32768) >>
                                             16);
    }
}

BilinearRowFn* PickBilinearRow(const Picture& pic, std::int64_t du, std::int64_t dv)
{
    // 32-bit lanes: coordinates of the picture and eight steps, and byte offsets.
    const std::int64_t limit = std::int64_t{1} << (31 - kTurnFraction);
    const bool fits = pic.Width() < limit / 2 && pic.Height() < limit / 2 &&
                      std::llabs(du) * 8 < (std::int64_t{1} << 30) && std::llabs(dv) * 8 < (std::int64_t{1} << 30) &&
                      static_cast<std::int64_t>(pic.Stride()) * pic.Height() <
                          (std::int64_t{1} << 31) - 4 * static_cast<std::int64_t>(pic.Stride());
    return fits ? Kernels().bilinearRow : sse2::BilinearRow;
}

} // namespace ix::gfx
