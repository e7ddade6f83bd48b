#include "gfx/ops/Sobel.h"

#include "gfx/Intrinsics.h"
#include "gfx/Parallel.h"
#include "gfx/SimdKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace ix::gfx {

namespace {

// round(sqrt(n)) limited to 255, exactly: a float square root, corrected to the integer
// square root k (k² <= n < (k + 1)²), then rounded up when n lies past (k + ½)², that is
// when n > k² + k (n is an integer).
inline std::uint8_t RoundedRoot(int n)
{
    if (n > 65280) return 255; // 255.5² = 65280.25
    int k = static_cast<int>(std::sqrt(static_cast<float>(n)));
    k -= k * k > n ? 1 : 0;
    k += (k + 1) * (k + 1) <= n ? 1 : 0;
    return static_cast<std::uint8_t>(k + (n > k * k + k ? 1 : 0));
}

// One output row from the three source rows, channels interleaved; bytes `from` to `to`
// (multiples of 3) have both horizontal neighbours inside the row.
void SobelRowScalar(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down, std::uint8_t* out,
                    int from, int to)
{
    for (int j = from; j < to; ++j) {
        const int gx = (up[j + 3] + 2 * mid[j + 3] + down[j + 3]) - (up[j - 3] + 2 * mid[j - 3] + down[j - 3]);
        const int gy = (down[j - 3] + 2 * down[j] + down[j + 3]) - (up[j - 3] + 2 * up[j] + up[j + 3]);
        out[j] = RoundedRoot(gx * gx + gy * gy);
    }
}

#if defined(__SSE2__)
// The vector rows work on 16-bit gradients (|g| <= 1020); gx² + gy² comes from one
// multiply-add of the interleaved pair. Its root is taken in single precision on at most
// 65281 (beyond 255.5² everything saturates): there sqrt(n) lies at least 0.25 / 511 from
// any k + ½ while the float root and the ½ added to it are each rounded by at most 2^-16,
// so truncating gives round(sqrt(n)) exactly, whatever the rounding mode.
inline __m128i RoundedRoots(__m128i sums)
{
    const __m128 n = _mm_min_ps(_mm_cvtepi32_ps(sums), _mm_set1_ps(65281.0f));
    return _mm_cvttps_epi32(_mm_add_ps(_mm_sqrt_ps(n), _mm_set1_ps(0.5f)));
}

inline __m128i Widen8(const std::uint8_t* p)
{
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
}

// Eight bytes' gradients (16-bit lanes).
inline void Gradients8(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down, int j, __m128i& gx,
                       __m128i& gy)
{
    const __m128i ul = Widen8(up + j - 3), uc = Widen8(up + j), ur = Widen8(up + j + 3);
    const __m128i ml = Widen8(mid + j - 3), mr = Widen8(mid + j + 3);
    const __m128i dl = Widen8(down + j - 3), dc = Widen8(down + j), dr = Widen8(down + j + 3);
    gx = _mm_sub_epi16(_mm_add_epi16(_mm_add_epi16(ur, dr), _mm_add_epi16(mr, mr)),
                       _mm_add_epi16(_mm_add_epi16(ul, dl), _mm_add_epi16(ml, ml)));
    gy = _mm_sub_epi16(_mm_add_epi16(_mm_add_epi16(dl, dr), _mm_add_epi16(dc, dc)),
                       _mm_add_epi16(_mm_add_epi16(ul, ur), _mm_add_epi16(uc, uc)));
}

#endif

} // namespace

void sse2::SobelRow(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down, std::uint8_t* out,
                    int from, int to)
{
#if defined(__SSE2__)
    int j = from;
    for (; j + 16 <= to; j += 16) {
        __m128i gx0, gy0, gx1, gy1;
        Gradients8(up, mid, down, j, gx0, gy0);
        Gradients8(up, mid, down, j + 8, gx1, gy1);
        const __m128i a = RoundedRoots(_mm_madd_epi16(_mm_unpacklo_epi16(gx0, gy0), _mm_unpacklo_epi16(gx0, gy0)));
        const __m128i b = RoundedRoots(_mm_madd_epi16(_mm_unpackhi_epi16(gx0, gy0), _mm_unpackhi_epi16(gx0, gy0)));
        const __m128i c = RoundedRoots(_mm_madd_epi16(_mm_unpacklo_epi16(gx1, gy1), _mm_unpacklo_epi16(gx1, gy1)));
        const __m128i d = RoundedRoots(_mm_madd_epi16(_mm_unpackhi_epi16(gx1, gy1), _mm_unpackhi_epi16(gx1, gy1)));
        // 256 (a saturated root) packs to 255.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j),
                         _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d)));
    }
    SobelRowScalar(up, mid, down, out, j, to);
#else
    SobelRowScalar(up, mid, down, out, from, to);
#endif
}

namespace {

[[gnu::target("avx2")]] inline __m256i Widen16(const std::uint8_t* p)
{
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

[[gnu::target("avx2")]] inline __m256i RoundedRoots8(__m256i sums)
{
    const __m256 n = _mm256_min_ps(_mm256_cvtepi32_ps(sums), _mm256_set1_ps(65281.0f));
    return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_sqrt_ps(n), _mm256_set1_ps(0.5f)));
}

} // namespace

[[gnu::target("avx2")]] void avx2::SobelRow(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down,
                                            std::uint8_t* out, int from, int to)
{
    int j = from;
    for (; j + 16 <= to; j += 16) {
        const __m256i ul = Widen16(up + j - 3), uc = Widen16(up + j), ur = Widen16(up + j + 3);
        const __m256i ml = Widen16(mid + j - 3), mr = Widen16(mid + j + 3);
        const __m256i dl = Widen16(down + j - 3), dc = Widen16(down + j), dr = Widen16(down + j + 3);
        const __m256i gx = _mm256_sub_epi16(_mm256_add_epi16(_mm256_add_epi16(ur, dr), _mm256_add_epi16(mr, mr)),
                                            _mm256_add_epi16(_mm256_add_epi16(ul, dl), _mm256_add_epi16(ml, ml)));
        const __m256i gy = _mm256_sub_epi16(_mm256_add_epi16(_mm256_add_epi16(dl, dr), _mm256_add_epi16(dc, dc)),
                                            _mm256_add_epi16(_mm256_add_epi16(ul, ur), _mm256_add_epi16(uc, uc)));
        const __m256i lo = _mm256_unpacklo_epi16(gx, gy), hi = _mm256_unpackhi_epi16(gx, gy);
        // Unpacking and packing both work within 128-bit halves, so the order comes back.
        const __m256i roots =
            _mm256_packs_epi32(RoundedRoots8(_mm256_madd_epi16(lo, lo)), RoundedRoots8(_mm256_madd_epi16(hi, hi)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j),
                         _mm_packus_epi16(_mm256_castsi256_si128(roots), _mm256_extracti128_si256(roots, 1)));
    }
    SobelRowScalar(up, mid, down, out, j, to);
}

namespace {

// One pixel at the row's ends, its missing neighbour repeated.
void SobelEdgePixel(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down, std::uint8_t* out, int x,
                    int w)
{
    const int l = std::max(x - 1, 0) * 3, c = x * 3, r = std::min(x + 1, w - 1) * 3;
    for (int ch = 0; ch < 3; ++ch) {
        const int gx = (up[r + ch] + 2 * mid[r + ch] + down[r + ch]) - (up[l + ch] + 2 * mid[l + ch] + down[l + ch]);
        const int gy = (down[l + ch] + 2 * down[c + ch] + down[r + ch]) - (up[l + ch] + 2 * up[c + ch] + up[r + ch]);
        out[c + ch] = RoundedRoot(gx * gx + gy * gy);
    }
}

} // namespace

void Sobel(Picture& picture)
{
    picture.ConvertTo(PixelFormat::Bgr24);
    if (picture.IsEmpty()) return;
    const int w = picture.Width();
    const int h = picture.Height();
    const std::size_t bytes = 3 * static_cast<std::size_t>(w);
    SobelRowFn* const sobelRow = Kernels().sobelRow;
    // Works in place, in bands of rows at the same time. Within a band the original of the
    // row above and of the current row are kept as it goes; the original rows on either
    // side of every border between bands are copied first, since the band that owns them
    // may have overwritten them by the time its neighbour reads them.
    const int bandRows = BandRows(h, static_cast<std::int64_t>(w) * 24);
    const int borders = (h - 1) / bandRows;
    std::vector<std::uint8_t> edges(2 * bytes * static_cast<std::size_t>(borders));
    for (int k = 0; k < borders; ++k) {
        const int y = (k + 1) * bandRows;
        std::uint8_t* kept = edges.data() + 2 * bytes * static_cast<std::size_t>(k);
        std::memcpy(kept, picture.Row(y - 1), bytes);
        std::memcpy(kept + bytes, picture.Row(y), bytes);
    }
    ParallelBands(h, bandRows, [&](int first, int end) {
        const int band = first / bandRows;
        std::vector<std::uint8_t> above(bytes), current(bytes);
        if (first == 0)
            std::memcpy(above.data(), picture.Row(0), bytes);
        else
            std::memcpy(above.data(), edges.data() + 2 * bytes * static_cast<std::size_t>(band - 1), bytes);
        const std::uint8_t* below =
            end < h ? edges.data() + 2 * bytes * static_cast<std::size_t>(band) + bytes : nullptr;
        for (int y = first; y < end; ++y) {
            std::memcpy(current.data(), picture.Row(y), bytes);
            const std::uint8_t* down = y + 1 < end ? picture.Row(y + 1) : (below ? below : current.data());
            std::uint8_t* out = picture.Row(y);
            sobelRow(above.data(), current.data(), down, out, 3, 3 * (w - 1));
            SobelEdgePixel(above.data(), current.data(), down, out, 0, w);
            if (w > 1) SobelEdgePixel(above.data(), current.data(), down, out, w - 1, w);
            std::swap(above, current);
        }
    });
}

} // namespace ix::gfx
