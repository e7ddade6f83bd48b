#include "gfx/ops/Sharpen.h"

#include "gfx/BoxBlur.h"
#include "gfx/ClampByte.h"
#include "gfx/Intrinsics.h"
#include "gfx/SimdKernels.h"
#include "gfx/ops/Blur.h"

#include <algorithm>

namespace ix::gfx {

namespace {

// c + (c − blurred) · amount / 10 (the quotient truncated toward 0), clamped.
inline std::uint8_t MovedAway(std::uint8_t c, std::uint8_t blurred, int amount)
{
    return ClampByte(c + (c - blurred) * amount / 10);
}

} // namespace

// The same for a run of bytes, 16 at a time with SSE2 (32 with AVX2): |c − blurred| ·
// amount fits 16 bits, and its tenth rounded down is exactly (x · 52429) >> 19 for such x.
void sse2::SharpenRun(std::uint8_t* out, const std::uint8_t* soft, int n, int amount)
{
    int j = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), a = _mm_set1_epi16(static_cast<short>(amount));
    const __m128i tenth = _mm_set1_epi16(static_cast<short>(52429));
    const auto half = [&](__m128i c, __m128i b) {
        const __m128i d = _mm_sub_epi16(c, b);
        const __m128i negative = _mm_cmplt_epi16(d, zero);
        const __m128i size = _mm_max_epi16(d, _mm_sub_epi16(zero, d));
        const __m128i q = _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(size, a), tenth), 3);
        const __m128i change = _mm_sub_epi16(_mm_xor_si128(q, negative), negative); // q or −q
        return _mm_add_epi16(c, change);
    };
    for (; j + 16 <= n; j += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + j));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(soft + j));
        const __m128i lo = half(_mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(b, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), _mm_packus_epi16(lo, hi)); // clamps to 0..255
    }
#endif
    for (; j < n; ++j) out[j] = MovedAway(out[j], soft[j], amount);
}

namespace {

// Sixteen 16-bit values moved away: q takes d's sign (0 stays 0).
[[gnu::target("avx2")]] inline __m256i MovedAwayWords(__m256i c, __m256i b, __m256i a, __m256i tenth)
{
    const __m256i d = _mm256_sub_epi16(c, b);
    const __m256i q = _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(_mm256_abs_epi16(d), a), tenth), 3);
    return _mm256_add_epi16(c, _mm256_sign_epi16(q, d));
}

} // namespace

[[gnu::target("avx2")]] void avx2::SharpenRun(std::uint8_t* out, const std::uint8_t* soft, int n, int amount)
{
    const __m256i a = _mm256_set1_epi16(static_cast<short>(amount));
    const __m256i tenth = _mm256_set1_epi16(static_cast<short>(52429));
    int j = 0;
    for (; j + 32 <= n; j += 32) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + j));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(soft + j));
        const __m256i zero = _mm256_setzero_si256();
        const __m256i lo = MovedAwayWords(_mm256_unpacklo_epi8(c, zero), _mm256_unpacklo_epi8(b, zero), a, tenth);
        const __m256i hi = MovedAwayWords(_mm256_unpackhi_epi8(c, zero), _mm256_unpackhi_epi8(b, zero), a, tenth);
        // Unpacking and packing both work within 128-bit halves, so the order comes back.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j), _mm256_packus_epi16(lo, hi));
    }
    // GCC emits no vzeroupper before this tail call: without one, the dirty upper halves
    // would make every SSE instruction the caller runs afterwards pay for the mixed state.
    _mm256_zeroupper();
    sse2::SharpenRun(out + j, soft + j, n - j, amount);
}

void Sharpen(Picture& picture, int amount, const SelectedArea& area)
{
    const int a = std::clamp(amount, 0, 100);
    if (picture.IsEmpty() || a == 0) return;
    EnsureColourPicture(picture);
    const Rect box = area.Box(picture.Dimensions());
    if (box.IsEmpty()) return;
    // The blur of radius 1 streams down the rows the box's pixels depend on (three passes
    // reach 3r); each pixel moves away from its blurred value as the blurred row comes,
    // while the picture's own row is still the original.
    const int r = BlurBoxRadius(1.0);
    const Rect region =
        Rect{box.left - 3 * r, box.top - 3 * r, box.right + 3 * r, box.bottom + 3 * r}.Intersected(picture.Bounds());
    const BoxBlurPlane plane{picture.Row(region.top) + static_cast<std::ptrdiff_t>(region.left) * 3,
                             static_cast<std::ptrdiff_t>(picture.Stride()), region.Width(), region.Height(), 3};
    SharpenRunFn* const awayRun = Kernels().sharpenRun;
    BoxBlurRows(plane, r, 3, BlurEdge::Repeat, [&](int i, const std::uint8_t* row) {
        const int y = region.top + i;
        if (y < box.top || y >= box.bottom) return;
        std::uint8_t* out = picture.Row(y);
        const std::uint8_t* soft = row - 3 * static_cast<std::ptrdiff_t>(region.left);
        ForEachSelected(
            area, {box.left, y, box.right, y + 1},
            [&](int, int x0, int x1) { awayRun(out + 3 * x0, soft + 3 * x0, 3 * (x1 - x0), a); },
            [&](int, int x, std::uint8_t m) {
                Bgr& p = reinterpret_cast<Bgr*>(out)[x];
                const Bgr s = reinterpret_cast<const Bgr*>(soft)[x];
                p = MixBgr(p, Bgr{MovedAway(p.b, s.b, a), MovedAway(p.g, s.g, a), MovedAway(p.r, s.r, a)}, m);
            });
    });
}

} // namespace ix::gfx
