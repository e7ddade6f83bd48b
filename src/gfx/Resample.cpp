#include "gfx/Resample.h"

#include "gfx/CheckedAllocation.h"
#include "gfx/Intrinsics.h"
#include "gfx/Lanes.h"
#include "gfx/Parallel.h"
#include "gfx/ResampleAxis.h"
#include "gfx/SimdKernels.h"
#include "gfx/WorkingMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ix::gfx {

namespace {

using Axis = ResampleAxis;
using Mode = ResampleMode;
constexpr int kWeightBits = kResampleWeightBits;
constexpr int kWeightOne = 1 << kWeightBits;

template <typename T>
void Allocate(std::vector<T>& v, std::size_t n)
{
    CheckedAllocation("resample: out of memory", [&] { v.assign(n, T{}); });
}

inline std::uint8_t FromFixed(int acc)
{
    const int v = (acc + (kWeightOne >> 1)) >> kWeightBits;
    return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// The horizontal loops load whole registers from a window's pixels: a row they read must go
// on for this many readable bytes after its last pixel.
constexpr std::size_t kRowSlack = 16;

// One output of a row of 3-byte pixels is the weighted sum of its window's pixels,
// taken two taps at a time with 16-bit pair multiply-adds (the weights as SplatPairs
// lays them out), one output in each 128-bit half. PixelTapsSteps makes whole steps of
// outputs from x on and returns where it stopped; `sum` adds a step's windows to its
// accumulator, given their first pixels and the first of their weights.
template <class L, class SumWindows>
int PixelTapsSteps(const std::uint8_t* s, const std::int32_t* start, const std::int32_t* pairs, int taps,
                   std::uint8_t* d, int x, int count, const SumWindows& sum)
{
    constexpr int kOutputs = L::kBytes / 16;
    const auto outputPairs = static_cast<std::size_t>(8 * SplattedPairs(taps));
    typename L::Ints half;
    L::Splat32(half, kWeightOne >> 1);
    for (; x + kOutputs <= count; x += kOutputs) {
        typename L::Ints acc = half;
        sum(acc, s + 3 * static_cast<std::size_t>(start[x]), s + 3 * static_cast<std::size_t>(start[x + kOutputs - 1]),
            pairs + static_cast<std::size_t>(x / 2) * outputPairs + (x % 2) * 4);
        L::ShiftRightSigned32(acc, kWeightBits);
        L::PackSigned32(acc, acc, acc);
        L::PackUnsigned16(acc, acc, acc);
        L::StoreHalves3(d + 3 * static_cast<std::size_t>(x), acc);
    }
    return x;
}

// Without a byte shuffle: two neighbouring pixels at a time, their bytes interleaved and
// widened to the word pairs (b0 b1) (g0 g1) (r0 r1), and a fourth pair whose weights are 0.
template <class L>
int PixelTapsInterleaved(const std::uint8_t* s, const std::int32_t* start, const std::int32_t* pairs, int taps,
                         std::uint8_t* d, int x, int count)
{
    const int pairCount = SplattedPairs(taps);
    typename L::Ints zero;
    L::Zero(zero);
    const auto sum = [&](typename L::Ints& acc, const std::uint8_t* first, const std::uint8_t* last,
                         const std::int32_t* w) {
        for (int k = 0; k < pairCount; ++k, w += 8) {
            typename L::Ints a, b, weights;
            L::LoadHalves8(a, first + 6 * k, last + 6 * k);
            L::template ShiftHalvesRight<3>(b, a);
            L::UnpackLow8(a, a, b);
            L::UnpackLow8(a, a, zero);
            L::Load(weights, w);
            L::MulAddPairs16(a, a, weights);
            L::Add32(acc, a);
        }
    };
    return PixelTapsSteps<L>(s, start, pairs, taps, d, x, count, sum);
}

// With a byte shuffle: four pixels per load, shuffled straight into the word pairs of
// the first two and of the last two.
template <class L>
int PixelTapsShuffled(const std::uint8_t* s, const std::int32_t* start, const std::int32_t* pairs, int taps,
                      std::uint8_t* d, int x, int count)
{
    alignas(16) static constexpr std::int8_t kFirstTwo[16] = {0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1};
    alignas(16) static constexpr std::int8_t kLastTwo[16] = {6, -1, 9,  -1, 7,  -1, 10, -1,
                                                             8, -1, 11, -1, -1, -1, -1, -1};
    const int pairCount = SplattedPairs(taps);
    typename L::Ints firstTwo, lastTwo;
    L::LoadIntoHalves(firstTwo, kFirstTwo);
    L::LoadIntoHalves(lastTwo, kLastTwo);
    const auto sum = [&](typename L::Ints& acc, const std::uint8_t* first, const std::uint8_t* last,
                         const std::int32_t* w) {
        for (int k = 0; k < pairCount; k += 2, w += 16) {
            typename L::Ints pixels, words, weights;
            L::LoadHalves16(pixels, first + 6 * k, last + 6 * k);
            L::Shuffle8(words, pixels, firstTwo);
            L::Load(weights, w);
            L::MulAddPairs16(words, words, weights);
            L::Add32(acc, words);
            L::Shuffle8(words, pixels, lastTwo);
            L::Load(weights, w + 8);
            L::MulAddPairs16(words, words, weights);
            L::Add32(acc, words);
        }
    };
    return PixelTapsSteps<L>(s, start, pairs, taps, d, x, count, sum);
}

// One output row of the vertical pass is the weighted sum of `taps` source rows, taken
// two rows at a time with 16-bit pair multiply-adds (the weights' pairs as PairUp lays
// them out). Two shapes of the loop: each is the faster at its own width.

// 128-bit registers: whole registers of bytes from x on, the two rows' bytes interleaved
// and widened in four quarters. Returns where it stopped.
template <class L>
std::size_t ColumnTapsInterleaved(const std::uint8_t* const* rows, const std::int32_t* pairs, int taps, std::uint8_t* d,
                                  std::size_t x, std::size_t bytes)
{
    typename L::Ints zero, half;
    L::Zero(zero);
    L::Splat32(half, kWeightOne >> 1);
    for (; x + L::kBytes <= bytes; x += L::kBytes) {
        typename L::Ints acc[4] = {half, half, half, half};
        for (int k = 0; k < taps; k += 2) {
            typename L::Ints a, b = zero, weights, interleaved[2], widened;
            L::Load(a, rows[k] + x);
            if (k + 1 < taps) L::Load(b, rows[k + 1] + x);
            L::Splat32(weights, pairs[k / 2]);
            L::UnpackLow8(interleaved[0], a, b);
            L::UnpackHigh8(interleaved[1], a, b);
            for (int q = 0; q < 4; ++q) {
                if (q % 2 == 0)
                    L::UnpackLow8(widened, interleaved[q / 2], zero);
                else
                    L::UnpackHigh8(widened, interleaved[q / 2], zero);
                L::MulAddPairs16(widened, widened, weights);
                L::Add32(acc[q], widened);
            }
        }
        for (auto& v : acc) L::ShiftRightSigned32(v, kWeightBits);
        typename L::Ints low, high, packed;
        L::PackSigned32(low, acc[0], acc[1]);
        L::PackSigned32(high, acc[2], acc[3]);
        L::PackUnsigned16(packed, low, high);
        L::Store(d + x, packed);
    }
    return x;
}

// 256-bit registers: runs of kWords bytes from x on, each row's bytes widened as they
// are loaded. Two accumulators only, so that the 32-bit target's eight vector registers
// hold the loop (four spill there). Returns where it stopped.
template <class L>
std::size_t ColumnTapsWidened(const std::uint8_t* const* rows, const std::int32_t* pairs, int taps, std::uint8_t* d,
                              std::size_t x, std::size_t bytes)
{
    typename L::Ints half;
    L::Splat32(half, kWeightOne >> 1);
    for (; x + L::kWords <= bytes; x += L::kWords) {
        typename L::Ints low = half, high = half;
        const auto add = [&](const typename L::Ints& a, const typename L::Ints& b, std::int32_t pair) {
            typename L::Ints weights, words;
            L::Splat32(weights, pair);
            // The two rows' words interleaved in each half: the pairs of the multiply-add.
            L::UnpackLow16(words, a, b);
            L::MulAddPairs16(words, words, weights);
            L::Add32(low, words);
            L::UnpackHigh16(words, a, b);
            L::MulAddPairs16(words, words, weights);
            L::Add32(high, words);
        };
        int k = 0;
        for (; k + 1 < taps; k += 2) {
            typename L::Ints a, b;
            L::WidenBytes(a, rows[k] + x);
            L::WidenBytes(b, rows[k + 1] + x);
            add(a, b, pairs[k / 2]);
        }
        if (k < taps) {
            typename L::Ints a, zero;
            L::WidenBytes(a, rows[k] + x);
            L::Zero(zero);
            add(a, zero, pairs[k / 2]);
        }
        L::ShiftRightSigned32(low, kWeightBits);
        L::ShiftRightSigned32(high, kWeightBits);
        typename L::Ints words;
        L::PackSigned32(words, low, high); // in each half the words' order comes back
        L::NarrowToBytes(d + x, words);
    }
    return x;
}

} // namespace

// One output at a time.
[[gnu::flatten]] void sse2::PixelTaps(const std::uint8_t* s, const std::int32_t* start, const std::int32_t* pairs,
                                      int taps, std::uint8_t* d, int count)
{
    PixelTapsInterleaved<Sse2Lanes>(s, start, pairs, taps, d, 0, count);
}

[[gnu::target("ssse3"), gnu::flatten]] void ssse3::PixelTaps(const std::uint8_t* s, const std::int32_t* start,
                                                             const std::int32_t* pairs, int taps, std::uint8_t* d,
                                                             int count)
{
    PixelTapsShuffled<Ssse3Lanes>(s, start, pairs, taps, d, 0, count);
}

// Two outputs at a time, and a last one if there is one.
[[gnu::target("avx2"), gnu::flatten]] void avx2::PixelTaps(const std::uint8_t* s, const std::int32_t* start,
                                                           const std::int32_t* pairs, int taps, std::uint8_t* d,
                                                           int count)
{
    const int x = PixelTapsShuffled<Avx2Lanes>(s, start, pairs, taps, d, 0, count);
    PixelTapsShuffled<Ssse3Lanes>(s, start, pairs, taps, d, x, count);
}

// `bytes` (a multiple of 16) bytes of one output row.
[[gnu::flatten]] void sse2::ColumnTaps(const std::uint8_t* const* rows, const std::int32_t* pairs, int taps,
                                       std::uint8_t* d, std::size_t bytes)
{
    ColumnTapsInterleaved<Sse2Lanes>(rows, pairs, taps, d, 0, bytes);
}

// 16 bytes at a time.
[[gnu::target("avx2"), gnu::flatten]] void avx2::ColumnTaps(const std::uint8_t* const* rows, const std::int32_t* pairs,
                                                            int taps, std::uint8_t* d, std::size_t bytes)
{
    ColumnTapsWidened<Avx2Lanes>(rows, pairs, taps, d, 0, bytes);
}

namespace {

// The number of source rows (columns) output i's window holds.
int WindowLength(const Axis& axis, int i, Mode mode)
{
    return mode == Mode::Convolve ? axis.taps : axis.count[static_cast<std::size_t>(i)];
}

// One row scaled along x from the source row s. A 3-channel convolution reads whole
// registers: s must go on for kRowSlack readable bytes after the row.
template <int C>
void HorizontalRow(const std::uint8_t* s, std::uint8_t* d, int dstW, const Axis& axis, Mode mode)
{
    if (mode != Mode::Convolve) {
        for (int x = 0; x < dstW; ++x) {
            const int first = axis.start[static_cast<std::size_t>(x)];
            const int n = axis.count[static_cast<std::size_t>(x)];
            for (int c = 0; c < C; ++c) {
                int v = s[first * C + c];
                for (int k = 1; k < n; ++k) {
                    const int p = s[(first + k) * C + c];
                    v = mode == Mode::Min ? std::min(v, p) : std::max(v, p);
                }
                d[x * C + c] = static_cast<std::uint8_t>(v);
            }
        }
    } else if constexpr (C == 3) {
        Kernels().pixelTaps(s, axis.start.data(), axis.pairs.data(), axis.taps, d, dstW);
    } else {
        const int taps = axis.taps;
        const std::int16_t* w = axis.weights.data();
        for (int x = 0; x < dstW; ++x, w += taps) {
            const std::uint8_t* p = s + static_cast<std::size_t>(axis.start[static_cast<std::size_t>(x)]) * C;
            int acc[C] = {};
            for (int k = 0; k < taps; ++k)
                for (int c = 0; c < C; ++c) acc[c] += w[k] * p[k * C + c];
            for (int c = 0; c < C; ++c) d[x * C + c] = FromFixed(acc[c]);
        }
    }
}

// Source row y of a buffer of `rows` rows, to be read by HorizontalRow: in place where
// the buffer goes on for kRowSlack bytes after it, else a copy in `scratch`.
const std::uint8_t* WithSlack(const std::uint8_t* src, std::size_t stride, int rows, int y,
                              std::vector<std::uint8_t>& scratch)
{
    const std::uint8_t* row = src + static_cast<std::size_t>(y) * stride;
    if (static_cast<std::size_t>(rows - 1 - y) * stride >= kRowSlack) return row;
    if (scratch.empty()) Allocate(scratch, stride + kRowSlack);
    std::memcpy(scratch.data(), row, stride);
    return scratch.data();
}

// Output row y of the vertical pass from the n source rows of its window.
void VerticalRow(const std::uint8_t* const* rows, int n, const Axis& axis, int y, std::uint8_t* d, std::size_t rowBytes,
                 Mode mode)
{
    if (mode != Mode::Convolve) {
        std::memcpy(d, rows[0], rowBytes);
        for (int k = 1; k < n; ++k) {
            const std::uint8_t* s = rows[k];
            if (mode == Mode::Min)
                for (std::size_t x = 0; x < rowBytes; ++x) d[x] = std::min(d[x], s[x]);
            else
                for (std::size_t x = 0; x < rowBytes; ++x) d[x] = std::max(d[x], s[x]);
        }
        return;
    }
    const auto i = static_cast<std::size_t>(y);
    const std::int16_t* w = axis.weights.data() + i * static_cast<std::size_t>(axis.taps);
    const std::size_t vectorBytes = rowBytes & ~std::size_t{15};
    Kernels().columnTaps(rows, axis.pairs.data() + i * static_cast<std::size_t>((axis.taps + 1) / 2), n, d,
                         vectorBytes);
    for (std::size_t x = vectorBytes; x < rowBytes; ++x) {
        int sum = 0;
        for (int k = 0; k < n; ++k) sum += w[k] * rows[k][x];
        d[x] = FromFixed(sum);
    }
}

// The plane scaled along x only: each output row from its source row alone, so bands of
// rows run at the same time.
template <int C>
void HorizontalPass(const std::uint8_t* src, std::size_t srcStride, std::uint8_t* dst, std::size_t dstStride, int rows,
                    int dstW, const Axis& axis, Mode mode)
{
    ParallelRows(rows, static_cast<std::int64_t>(dstW) * std::max(axis.taps, 1) * C, [&](int y0, int y1) {
        std::vector<std::uint8_t> scratch;
        for (int y = y0; y < y1; ++y)
            HorizontalRow<C>(WithSlack(src, srcStride, rows, y, scratch), dst + static_cast<std::size_t>(y) * dstStride,
                             dstW, axis, mode);
    });
}

// The window of output row y as row pointers into a buffer of rows `stride` bytes apart.
void PointAtWindow(const Axis& axis, int y, int n, const std::uint8_t* src, std::size_t stride,
                   std::vector<const std::uint8_t*>& rows)
{
    const int first = axis.start[static_cast<std::size_t>(y)];
    for (int k = 0; k < n; ++k) rows[static_cast<std::size_t>(k)] = src + static_cast<std::size_t>(first + k) * stride;
}

// The plane scaled along y only: output rows are independent sums of source rows.
void VerticalPass(const std::uint8_t* src, std::size_t srcStride, std::uint8_t* dst, std::size_t dstStride,
                  std::size_t rowBytes, int dstH, const Axis& axis, Mode mode)
{
    ParallelRows(dstH, static_cast<std::int64_t>(rowBytes) * std::max(axis.taps, 1), [&](int y0, int y1) {
        std::vector<const std::uint8_t*> rows;
        Allocate(rows, static_cast<std::size_t>(axis.taps));
        for (int y = y0; y < y1; ++y) {
            const int n = WindowLength(axis, y, mode);
            PointAtWindow(axis, y, n, src, srcStride, rows);
            VerticalRow(rows.data(), n, axis, y, dst + static_cast<std::size_t>(y) * dstStride, rowBytes, mode);
        }
    });
}

// Both axes, y first, one output row at a time: the window's source rows summed into one
// row, which is then scaled along x. A band holds that one row.
template <int C>
void VerticalThenHorizontal(const std::uint8_t* src, std::size_t srcStride, std::uint8_t* dst, std::size_t dstStride,
                            int dstW, int dstH, const Axis& ax, const Axis& ay, Mode mode, std::int64_t rowCost)
{
    ParallelRows(dstH, rowCost, [&](int y0, int y1) {
        std::vector<const std::uint8_t*> rows;
        Allocate(rows, static_cast<std::size_t>(ay.taps));
        std::vector<std::uint8_t> line;
        Allocate(line, srcStride + kRowSlack);
        for (int y = y0; y < y1; ++y) {
            const int n = WindowLength(ay, y, mode);
            PointAtWindow(ay, y, n, src, srcStride, rows);
            VerticalRow(rows.data(), n, ay, y, line.data(), srcStride, mode);
            HorizontalRow<C>(line.data(), dst + static_cast<std::size_t>(y) * dstStride, dstW, ax, mode);
        }
    });
}

// Both axes, x first: source rows scaled along x into a ring as tall as the widest
// window (row j in slot j mod taps), each made once per band as the windows slide down,
// and every output row summed from its window's slots.
template <int C>
void HorizontalThenVertical(const std::uint8_t* src, std::size_t srcStride, int srcH, std::uint8_t* dst,
                            std::size_t dstStride, int dstW, int dstH, const Axis& ax, const Axis& ay, Mode mode,
                            std::int64_t rowCost)
{
    // A strong reduction has tall windows: as many rings at once as fit beside the source
    // and the result (one ring never holds more than the whole middle picture would).
    const int threads = ThreadsWithinMemory(BufferBytes(static_cast<std::int64_t>(srcStride), srcH, 1) +
                                                BufferBytes(static_cast<std::int64_t>(dstStride), dstH, 1),
                                            BufferBytes(static_cast<std::int64_t>(dstStride), ay.taps, 1) + srcStride);
    const RowBand band = [&](int y0, int y1) {
        const auto slots = static_cast<std::size_t>(ay.taps);
        std::vector<std::uint8_t> ring, scratch;
        Allocate(ring, slots * dstStride);
        std::vector<const std::uint8_t*> rows;
        Allocate(rows, slots);
        int made = ay.start[static_cast<std::size_t>(y0)]; // rows below this one are in the ring
        for (int y = y0; y < y1; ++y) {
            const int first = ay.start[static_cast<std::size_t>(y)];
            const int n = WindowLength(ay, y, mode);
            // Windows only move down, by less than the ring's height between two outputs
            // or past all it holds.
            made = std::max(made, first);
            for (; made < first + n; ++made)
                HorizontalRow<C>(WithSlack(src, srcStride, srcH, made, scratch),
                                 ring.data() + static_cast<std::size_t>(made) % slots * dstStride, dstW, ax, mode);
            for (int k = 0; k < n; ++k)
                rows[static_cast<std::size_t>(k)] =
                    ring.data() + static_cast<std::size_t>(first + k) % slots * dstStride;
            VerticalRow(rows.data(), n, ay, y, dst + static_cast<std::size_t>(y) * dstStride, dstStride, mode);
        }
    };
    ParallelBands(dstH, BandRows(dstH, rowCost), band, threads);
}

// Scales one plane of C interleaved channels, contiguous rows of srcW·C bytes.
template <int C>
void ScalePlane(const std::uint8_t* src, int srcW, int srcH, std::uint8_t* dst, int dstW, int dstH,
                ResampleFilter filter, Mode mode)
{
    const std::size_t srcStride = static_cast<std::size_t>(srcW) * C;
    const std::size_t dstStride = static_cast<std::size_t>(dstW) * C;
    const bool scaleX = srcW != dstW;
    const bool scaleY = srcH != dstH;
    if (!scaleX && !scaleY) {
        std::memcpy(dst, src, srcStride * static_cast<std::size_t>(srcH));
        return;
    }
    Axis ax, ay;
    if (scaleX) {
        ax = MakeResampleAxis(srcW, dstW, filter, mode);
        if (C == 3 && mode == Mode::Convolve) SplatPairs(ax, dstW);
    }
    if (scaleY) {
        ay = MakeResampleAxis(srcH, dstH, filter, mode);
        if (mode == Mode::Convolve) PairUp(ay, dstH);
    }
    if (!scaleY) {
        HorizontalPass<C>(src, srcStride, dst, dstStride, srcH, dstW, ax, mode);
        return;
    }
    if (!scaleX) {
        VerticalPass(src, srcStride, dst, dstStride, srcStride, dstH, ay, mode);
        return;
    }
    // The horizontal pass is the costlier one per sample: run it on the smaller number of
    // rows. The order decides the bytes (each pass rounds), so it stays this rule.
    const double costHFirst = 4.0 * srcH * dstW * ax.taps + 1.0 * dstH * dstW * ay.taps * C;
    const double costVFirst = 1.0 * dstH * srcW * ay.taps * C + 4.0 * dstH * dstW * ax.taps;
    // Either order's intermediate picture, were it made whole: the order whose picture
    // would be past the ceiling is never taken.
    const double midHFirst = static_cast<double>(dstStride) * srcH;
    const double midVFirst = static_cast<double>(srcStride) * dstH;
    const double ceiling = static_cast<double>(Picture::kMaxBytes);
    const bool hFirst = midHFirst > ceiling ? false : midVFirst > ceiling ? true : costHFirst <= costVFirst;
    if (hFirst)
        HorizontalThenVertical<C>(src, srcStride, srcH, dst, dstStride, dstW, dstH, ax, ay, mode,
                                  static_cast<std::int64_t>(costHFirst / dstH));
    else
        VerticalThenHorizontal<C>(src, srcStride, dst, dstStride, dstW, dstH, ax, ay, mode,
                                  static_cast<std::int64_t>(costVFirst / dstH));
}

} // namespace

Picture Resampled(const Picture& src, Size size, ResampleFilter filter)
{
    if (src.IsEmpty()) return src;
    if (src.Format() == PixelFormat::BlackWhite1) {
        Picture colour = src;
        colour.ConvertTo(PixelFormat::Bgr24);
        Picture out = Resampled(colour, size, filter);
        out.ConvertTo(PixelFormat::BlackWhite1);
        return out;
    }
    if (size.width <= 0 || size.height <= 0) {
        Picture none(size, colors::Black);
        none.SetDpi(src.DpiX(), src.DpiY());
        return none;
    }
    // Both planes are written whole by the passes below.
    Picture out = Picture::ForOverwrite(size, src.HasAlpha());
    out.SetDpi(src.DpiX(), src.DpiY());
    const Mode mode = filter == ResampleFilter::rfProjectBW   ? Mode::Min
                      : filter == ResampleFilter::rfProjectWB ? Mode::Max
                                                              : Mode::Convolve;
    ScalePlane<3>(src.Row(0), src.Width(), src.Height(), out.Row(0), out.Width(), out.Height(), filter, mode);
    if (src.HasAlpha()) {
        // Coverage is never "projected": a projection filter keeps the alpha of the nearest pixel.
        const ResampleFilter alphaFilter = mode == Mode::Convolve ? filter : ResampleFilter::rfNone;
        ScalePlane<1>(src.AlphaRow(0), src.Width(), src.Height(), out.AlphaRow(0), out.Width(), out.Height(),
                      alphaFilter, Mode::Convolve);
    }
    return out;
}

void Resample(Picture& picture, Size size, ResampleFilter filter)
{
    if (picture.IsEmpty() || picture.Dimensions() == size) return;
    picture = Resampled(picture, size, filter);
}

} // namespace ix::gfx
