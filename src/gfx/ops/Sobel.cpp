#include "gfx/ops/Sobel.h"

#include "gfx/Lanes.h"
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

// The vector rows work on 16-bit gradients (|g| <= 1020); gx² + gy² comes from one
// multiply-add of the interleaved pair. Its root is taken in single precision on at most
// 65281 (beyond 255.5² everything saturates): there sqrt(n) lies at least 0.25 / 511 from
// any k + ½ while the float root and the ½ added to it are each rounded by at most 2^-16,
// so truncating gives round(sqrt(n)) exactly, whatever the rounding mode.
template <class L>
void RoundedRoots(typename L::Ints& sums)
{
    typename L::Floats n, limit, half;
    L::Splat(limit, 65281.0f);
    L::Splat(half, 0.5f);
    L::ToFloats(n, sums);
    L::Min(n, limit);
    L::Sqrt(n);
    L::Add(n, half);
    L::Truncated(sums, n);
}

// Bytes j … up to `to` in steps of a register's words; returns where it stopped.
template <class L>
int SobelRowLoop(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down, std::uint8_t* out, int j,
                 int to)
{
    using V = typename L::Ints;
    for (; j + L::kWords <= to; j += L::kWords) {
        V ul, uc, ur, ml, mr, dl, dc, dr;
        L::WidenBytes(ul, up + j - 3);
        L::WidenBytes(uc, up + j);
        L::WidenBytes(ur, up + j + 3);
        L::WidenBytes(ml, mid + j - 3);
        L::WidenBytes(mr, mid + j + 3);
        L::WidenBytes(dl, down + j - 3);
        L::WidenBytes(dc, down + j);
        L::WidenBytes(dr, down + j + 3);
        // gx = (ur + dr + 2·mr) − (ul + dl + 2·ml), gy = (dl + dr + 2·dc) − (ul + ur + 2·uc).
        V gx = ur, left = ul, gy = dl, top = ul;
        L::Add16(gx, dr);
        L::Add16(gx, mr);
        L::Add16(gx, mr);
        L::Add16(left, dl);
        L::Add16(left, ml);
        L::Add16(left, ml);
        L::Sub16(gx, left);
        L::Add16(gy, dr);
        L::Add16(gy, dc);
        L::Add16(gy, dc);
        L::Add16(top, ur);
        L::Add16(top, uc);
        L::Add16(top, uc);
        L::Sub16(gy, top);
        // In each half: the pairs interleaved, squared and summed, rooted and packed back in
        // order; 256 (a saturated root) narrows to 255.
        V low, high, roots;
        L::UnpackLow16(low, gx, gy);
        L::UnpackHigh16(high, gx, gy);
        L::MulAddPairs16(low, low, low);
        L::MulAddPairs16(high, high, high);
        RoundedRoots<L>(low);
        RoundedRoots<L>(high);
        L::PackSigned32(roots, low, high);
        L::NarrowToBytes(out + j, roots);
    }
    return j;
}

} // namespace

[[gnu::flatten]] void sse2::SobelRow(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down,
                                     std::uint8_t* out, int from, int to)
{
    SobelRowScalar(up, mid, down, out, SobelRowLoop<Sse2Lanes>(up, mid, down, out, from, to), to);
}

[[gnu::target("avx2"), gnu::flatten]] void avx2::SobelRow(const std::uint8_t* up, const std::uint8_t* mid,
                                                          const std::uint8_t* down, std::uint8_t* out, int from, int to)
{
    const int j = SobelRowLoop<Avx2Lanes>(up, mid, down, out, from, to);
    SobelRowScalar(up, mid, down, out, SobelRowLoop<Sse2Lanes>(up, mid, down, out, j, to), to);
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
