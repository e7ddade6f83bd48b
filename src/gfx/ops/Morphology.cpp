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

// out = the larger (or smaller) of a and b, bytewise (out may be a): a loop the compiler
// vectorises, built for each instruction set (SimdKernels).
template <bool Maximum>
[[gnu::always_inline]] inline void PickBody(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b,
                                            std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) out[i] = Maximum ? std::max(a[i], b[i]) : std::min(a[i], b[i]);
}

} // namespace

void sse2::MaxBytes(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b, std::size_t n)
{
    PickBody<true>(out, a, b, n);
}
void sse2::MinBytes(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b, std::size_t n)
{
    PickBody<false>(out, a, b, n);
}
[[gnu::target("avx2")]] void avx2::MaxBytes(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b,
                                            std::size_t n)
{
    PickBody<true>(out, a, b, n);
}
[[gnu::target("avx2")]] void avx2::MinBytes(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b,
                                            std::size_t n)
{
    PickBody<false>(out, a, b, n);
}

namespace {

// The window's maximum (or minimum) of every channel, in one pass down the picture: each
// row's extremes along x (on a copy padded by its edge pixels) go into a ring of the rows
// the window holds, and each output row is the extreme of the ring's rows, a whole row at
// a time. Beyond the picture the edge pixels repeat.
template <bool Maximum>
void Extreme(Picture& p, int radius)
{
    const int w = p.Width(), h = p.Height();
    const std::size_t bytes = 3 * static_cast<std::size_t>(w), rim = 3 * static_cast<std::size_t>(radius);
    const int ringRows = 2 * radius + 1;
    PickBytesFn* const pick = Maximum ? Kernels().maxBytes : Kernels().minBytes;
    // Bands of rows at the same time, at least a window high. A band reads `radius` rows
    // beyond each of its ends, which its neighbours write in place: those are kept as
    // they were before any band starts.
    const int bandRows = std::max(BandRows(h, static_cast<std::int64_t>(bytes) * (ringRows + 2 * radius)), ringRows);
    const BandBorders borders(h, bandRows, radius, bytes, [&](int y) { return p.Row(y); });
    ParallelBands(h, bandRows, [&](int first, int end) {
        std::vector<std::uint8_t> padded(bytes + 2 * rim);
        std::vector<std::uint8_t> ring(static_cast<std::size_t>(ringRows) * bytes);
        const auto slot = [&](int y) { return ring.data() + static_cast<std::size_t>(y % ringRows) * bytes; };
        const auto across = [&](int y) {
            const std::uint8_t* row = borders.Row(y, first, end, p.Row(y));
            std::uint8_t* line = padded.data();
            for (std::size_t i = 0; i < rim; i += 3) {
                std::copy_n(row, 3, line + i);
                std::copy_n(row + bytes - 3, 3, line + rim + bytes + i);
            }
            std::copy_n(row, bytes, line + rim);
            std::uint8_t* out = slot(y);
            pick(out, line, line + 3, bytes); // the radius is at least 1
            for (std::size_t d = 6; d <= 2 * rim; d += 3) pick(out, out, line + d, bytes);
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
            pick(row, slot(top), slot(top + 1), bytes);
            for (int t = top + 2; t <= bottom; ++t) pick(row, row, slot(t), bytes);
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
