#include "gfx/ops/Morphology.h"

#include "gfx/BandBorders.h"
#include "gfx/Parallel.h"
#include "gfx/SimdKernels.h"
#include "gfx/ops/ThroughSelection.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ix::gfx {

namespace {

// out = the largest (or smallest) of a, b and c, bytewise (out may be a): a loop the
// compiler vectorises, built for each instruction set (SimdKernels). Three at a time, so
// that a window of three rows or pixels is one pass over a row.
template <bool Maximum>
[[gnu::always_inline]] inline void PickBody(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b,
                                            const std::uint8_t* c, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = Maximum ? std::max(std::max(a[i], b[i]), c[i]) : std::min(std::min(a[i], b[i]), c[i]);
}

} // namespace

void sse2::MaxBytes(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b, const std::uint8_t* c,
                    std::size_t n)
{
    PickBody<true>(out, a, b, c, n);
}
void sse2::MinBytes(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b, const std::uint8_t* c,
                    std::size_t n)
{
    PickBody<false>(out, a, b, c, n);
}
[[gnu::target("avx2")]] void avx2::MaxBytes(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b,
                                            const std::uint8_t* c, std::size_t n)
{
    PickBody<true>(out, a, b, c, n);
}
[[gnu::target("avx2")]] void avx2::MinBytes(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b,
                                            const std::uint8_t* c, std::size_t n)
{
    PickBody<false>(out, a, b, c, n);
}

namespace {

// The window's maximum (or minimum) of every channel, in one pass down the picture: each
// row's extremes along x go into a ring of the rows the window holds, and each output row
// is the extreme of the ring's rows, a whole row at a time. Beyond the picture the edge
// pixels repeat.
template <bool Maximum>
void Extreme(Picture& p, int radius)
{
    const int w = p.Width(), h = p.Height();
    const std::size_t bytes = 3 * static_cast<std::size_t>(w), rim = 3 * static_cast<std::size_t>(radius);
    const int ringRows = 2 * radius + 1;
    PickBytesFn* const pick = Maximum ? Kernels().maxBytes : Kernels().minBytes;
    // out[k] = the extreme of s[k], s[k + 3] .. s[k + 2 rim]: the 2 radius + 1 pixels of the
    // window along a row (the radius is at least 1), two more a pass after the first three.
    const auto along = [&](std::uint8_t* out, const std::uint8_t* s, std::size_t n) {
        pick(out, s, s + 3, s + 6, n);
        for (std::size_t d = 9; d + 3 <= 2 * rim; d += 6) pick(out, out, s + d, s + d + 3, n);
    };
    // Bands of rows at the same time, at least a window high. A band reads `radius` rows
    // beyond each of its ends, which its neighbours write in place: those are kept as
    // they were before any band starts.
    const int bandRows = std::max(BandRows(h, static_cast<std::int64_t>(bytes) * (ringRows + 2 * radius)), ringRows);
    const BandBorders borders(h, bandRows, radius, bytes, [&](int y) { return p.Row(y); });
    ParallelBands(h, bandRows, [&](int first, int end) {
        // Pixels x0 .. x1 - 1 of a row whose window reaches beyond it: through a copy of
        // their windows' pixels with the edge pixels repeated. At most 4 radius pixels: a
        // row narrower than 2 radius, or radius pixels at either end of a wider one.
        std::vector<std::uint8_t> padded(4 * rim);
        const auto throughPadding = [&](const std::uint8_t* row, std::uint8_t* out, int x0, int x1) {
            for (int x = x0 - radius; x < x1 + radius; ++x)
                std::copy_n(row + 3 * static_cast<std::size_t>(std::clamp(x, 0, w - 1)), 3,
                            padded.data() + 3 * static_cast<std::size_t>(x - x0 + radius));
            along(out + 3 * static_cast<std::size_t>(x0), padded.data(), 3 * static_cast<std::size_t>(x1 - x0));
        };
        std::vector<std::uint8_t> ring(static_cast<std::size_t>(ringRows) * bytes);
        const auto slot = [&](int y) { return ring.data() + static_cast<std::size_t>(y % ringRows) * bytes; };
        const auto across = [&](int y) {
            const std::uint8_t* row = borders.Row(y, first, end, p.Row(y));
            std::uint8_t* out = slot(y);
            if (w < 2 * radius) {
                throughPadding(row, out, 0, w);
                return;
            }
            // The pixels whose window lies inside the row straight from it.
            along(out + rim, row, bytes - 2 * rim);
            throughPadding(row, out, 0, radius);
            throughPadding(row, out, w - radius, w);
        };
        // Row y + radius is read before row y is written, so every row is read unchanged.
        for (int y = std::max(0, first - radius); y < std::min(h, first + radius); ++y) across(y);
        for (int y = first; y < end; ++y) {
            if (y + radius < h) across(y + radius);
            const int top = std::max(0, y - radius), bottom = std::min(h - 1, y + radius);
            std::uint8_t* row = p.Row(y);
            if (top == bottom) {
                std::copy_n(slot(top), bytes, row);
                continue;
            }
            // Three rows in the first pass, two in each further; a window of an even number
            // of rows (cut by the picture's edge) takes its last row twice.
            pick(row, slot(top), slot(top + 1), slot(std::min(top + 2, bottom)), bytes);
            for (int t = top + 3; t <= bottom; t += 2) pick(row, row, slot(t), slot(std::min(t + 1, bottom)), bytes);
        }
    });
}

} // namespace

void Morphology(Picture& picture, MorphOp op, int radius, const SelectedArea& area)
{
    if (picture.IsEmpty() || radius < 1) return;
    EnsureColourPicture(picture);
    const int r = std::min(radius, 50);
    // Without a selection the picture itself is filtered; with one, a copy merged back.
    Picture copy;
    if (!area.IsWhole()) copy = picture;
    Picture& out = area.IsWhole() ? picture : copy;
    switch (op) {
    case MorphOp::Dilate: Extreme<true>(out, r); break;
    case MorphOp::Erode: Extreme<false>(out, r); break;
    case MorphOp::Open:
        Extreme<false>(out, r);
        Extreme<true>(out, r);
        break;
    case MorphOp::Close:
        Extreme<true>(out, r);
        Extreme<false>(out, r);
        break;
    }
    if (!area.IsWhole()) MergeThroughSelection(picture, out, {0, 0}, area);
}

} // namespace ix::gfx
