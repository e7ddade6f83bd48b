// SimdKernelRuns: every loop of the SimdKernels table run on deterministic noise, with
// lengths that leave every tail (none, short of one vector, short of one AVX2 step) and
// the arguments the operations pass, each run's results as bytes. A level's table must
// give the SSE2 floor's bytes: the Linux suite and the Windows cases compare them for
// every level the processor has.
#pragma once

#include "gfx/ResampleAxis.h"
#include "gfx/SimdKernels.h"
#include "gfx/ops/distort/LensRow.h"
#include "gfx/ops/edge/Isef.h"
#include "gfx/ops/edge/RowWords.h"
#include "gfx/ops/relief/KernelRow.h"
#include "support/HashMix.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ix::test::simd {

using Bytes = std::vector<std::uint8_t>;
using gfx::SimdKernels;

// Lengths around the vector widths, and long runs.
inline constexpr std::array kLengths = {0, 1, 3, 15, 16, 17, 31, 32, 33, 47, 63, 64, 65, 100, 257, 1000, 4099};

// Byte i is the low byte of HashMix(seed·constant + i), so the same n and seed always give the
// same bytes, and a longer run begins with the bytes of a shorter one.
inline Bytes Noise(std::size_t n, std::uint32_t seed)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(HashMix(seed * 0x9e3779b9u + static_cast<std::uint32_t>(i)));
    return b;
}

// Noise in [lo, hi].
inline int NoiseIn(std::uint32_t key, int lo, int hi)
{
    // Needs hi ≥ lo: the hash is reduced modulo the range's size, so NoiseIn(k, −1, 400) takes one
    // of 402 values.
    return lo + static_cast<int>(HashMix(key) % static_cast<std::uint32_t>(hi - lo + 1));
}

// Appends the object representation of n values, so floats and integers from two tables compare
// bit for bit.
template <class T>
void Append(Bytes& out, const T* p, std::size_t n)
{
    const auto* b = reinterpret_cast<const std::uint8_t*>(p);
    out.insert(out.end(), b, b + n * sizeof(T));
}

template <class T>
void Append(Bytes& out, const std::vector<T>& v)
{
    Append(out, v.data(), v.size());
}

// Each buffer is one byte longer than the run, and that byte is appended too, so a write past n
// shows up as a differing byte.
inline Bytes InvertBytes(const SimdKernels& k)
{
    Bytes out;
    for (const int n : kLengths) {
        Bytes p = Noise(static_cast<std::size_t>(n) + 1, 1);
        k.invertBytes(p.data(), static_cast<std::size_t>(n));
        Append(out, p); // the byte past the run stays
    }
    return out;
}

// Runs starting anywhere in a cache line, so that the loops' heads before the first line
// boundary take every length.
inline constexpr std::array kOffsets = {0, 1, 15, 16, 17, 31, 32, 33, 63};

// Each run starts `offset` bytes into its buffer; the untouched bytes before and after it are
// appended, so a stray write on either side shows.
inline Bytes InvertBytesFromAnywhere(const SimdKernels& k)
{
    Bytes out;
    for (const int offset : kOffsets)
        for (const int n : {0, 1, 47, 64, 65, 200, 4099}) {
            Bytes p = Noise(static_cast<std::size_t>(offset + n + 1), 7);
            k.invertBytes(p.data() + offset, static_cast<std::size_t>(n));
            Append(out, p); // the bytes before and after the run stay
        }
    return out;
}

// The accumulators start as noise within ±100000 rather than zero, so the kernel must add to what
// is there; the weights cover negative, small and 255.
inline Bytes AddTap(const SimdKernels& k)
{
    Bytes out;
    for (const int n : kLengths)
        for (const std::int32_t weight : {-7, 3, 255}) {
            const Bytes s = Noise(static_cast<std::size_t>(n), 2);
            std::vector<std::int32_t> acc(static_cast<std::size_t>(n));
            for (std::size_t i = 0; i < acc.size(); ++i)
                acc[i] = NoiseIn(static_cast<std::uint32_t>(i), -100000, 100000);
            k.addTap(acc.data(), s.data(), weight, acc.size());
            Append(out, acc);
        }
    return out;
}

// minBytes runs in place, with the destination equal to its first source, so a loop that reads a
// byte after writing it would give other bytes.
inline Bytes PickBytes(const SimdKernels& k)
{
    Bytes out;
    for (const int n : kLengths) {
        const Bytes a = Noise(static_cast<std::size_t>(n), 3), b = Noise(static_cast<std::size_t>(n), 4),
                    c = Noise(static_cast<std::size_t>(n), 5);
        Bytes high(a.size()), low = a; // the smallest written over a, as the erosion does
        k.maxBytes(high.data(), a.data(), b.data(), c.data(), a.size());
        k.minBytes(low.data(), low.data(), b.data(), c.data(), a.size());
        Append(out, high);
        Append(out, low);
    }
    return out;
}

inline Bytes SharpenRun(const SimdKernels& k)
{
    Bytes out;
    for (const int n : kLengths)
        for (const int amount : {1, 10, 57, 100}) {
            Bytes c = Noise(static_cast<std::size_t>(n), 5);
            const Bytes soft = Noise(static_cast<std::size_t>(n), 6);
            k.sharpenRun(c.data(), soft.data(), n, amount);
            Append(out, c);
        }
    return out;
}

// `w` pixels of three bytes each; the second call, with a null luminance pointer, must give the
// same grey values as the first.
inline Bytes GreyRow(const SimdKernels& k)
{
    Bytes out;
    for (const int w : kLengths) {
        const Bytes pixels = Noise(3 * static_cast<std::size_t>(w), 7);
        std::vector<float> g(static_cast<std::size_t>(w));
        std::vector<std::int32_t> luma(static_cast<std::size_t>(w));
        const auto* src = reinterpret_cast<const gfx::Bgr*>(pixels.data());
        k.greyRow(src, g.data(), luma.data(), w);
        Append(out, g);
        Append(out, luma);
        std::vector<float> alone(static_cast<std::size_t>(w));
        k.greyRow(src, alone.data(), nullptr, w);
        Append(out, alone);
    }
    return out;
}

// Rows narrower than three pixels are skipped, and the bounds 3 and bytes − 3 keep one pixel clear
// at each end, so the neighbours on either side exist.
inline Bytes SobelRow(const SimdKernels& k)
{
    Bytes out;
    for (const int w : kLengths) {
        if (w < 3) continue;
        const std::size_t bytes = 3 * static_cast<std::size_t>(w);
        const Bytes up = Noise(bytes, 8), mid = Noise(bytes, 9), down = Noise(bytes, 10);
        Bytes row(bytes);
        k.sobelRow(up.data(), mid.data(), down.data(), row.data(), 3, static_cast<int>(bytes) - 3);
        Append(out, row);
    }
    // Flat rows beside extremes: every root up to the saturated 255.
    const Bytes black(96, 0), white(96, 255);
    // 96 bytes are 32 pixels; a black row above two white ones drives the results up to the
    // saturated 255.
    Bytes row(96);
    k.sobelRow(black.data(), white.data(), white.data(), row.data(), 3, 93);
    Append(out, row);
    return out;
}

// `taps` weights in 14-bit fixed point summing to one, with lobes of both signs, as the
// resampling filters' are.
inline std::vector<std::int16_t> ResampleWeights(int taps, std::uint32_t seed)
{
    // Every weight but the last is noise in [−2000, 4000]; the last one takes what is left, so the
    // weights sum to exactly 1 << 14 (16384), and a single tap gets 16384.
    std::vector<std::int16_t> w(static_cast<std::size_t>(taps));
    int left = 1 << 14;
    for (int t = 0; t < taps; ++t) {
        const int v = t + 1 == taps ? left : NoiseIn(seed * 131 + static_cast<std::uint32_t>(t), -2000, 4000);
        w[static_cast<std::size_t>(t)] = static_cast<std::int16_t>(v);
        left -= v;
    }
    return w;
}

// The window's rows in the order of a ring, not one stride apart.
inline std::vector<const std::uint8_t*> RingWindow(const Bytes& rows, std::size_t stride, int taps)
{
    // Row t points at stored row (t + 2) mod taps, so three taps read rows 2, 0, 1 and a kernel
    // that assumed a fixed stride would read the wrong rows.
    std::vector<const std::uint8_t*> window(static_cast<std::size_t>(taps));
    for (int t = 0; t < taps; ++t)
        window[static_cast<std::size_t>(t)] = rows.data() + static_cast<std::size_t>((t + 2) % taps) * stride;
    return window;
}

// One output's weights as the vertical loop takes them (PairUp).
inline std::vector<std::int32_t> ColumnPairs(const std::vector<std::int16_t>& w)
{
    // An axis with one output, put through PairUp, yields that output's weights in the paired form
    // columnTaps takes.
    gfx::ResampleAxis axis;
    axis.taps = static_cast<int>(w.size());
    axis.weights = w;
    gfx::PairUp(axis, 1);
    return axis.pairs;
}

inline Bytes ColumnTaps(const SimdKernels& k)
{
    Bytes out;
    for (const int taps : {1, 2, 3, 6, 7}) {
        // The stride is 5 bytes longer than a row, so rows after the first begin off any 16-byte
        // boundary; the lengths run from one vector to the full 656 bytes.
        const std::size_t bytes = 16 * 41, stride = bytes + 5;
        const Bytes rows = Noise(stride * static_cast<std::size_t>(taps), 11);
        const std::vector<std::int32_t> pairs = ColumnPairs(ResampleWeights(taps, 1));
        for (const std::size_t n : {std::size_t{16}, std::size_t{32}, std::size_t{48}, bytes}) {
            Bytes d(n);
            k.columnTaps(RingWindow(rows, stride, taps).data(), pairs.data(), taps, d.data(), n);
            Append(out, d);
        }
    }
    return out;
}

// One horizontal resampling case: a row of `width` 3-byte pixels (and the 16 bytes after
// it the loops may read), `count` outputs whose windows of `taps` pixels start anywhere.
struct PixelTapsCase {
    // The row's pixel bytes, followed by 16 more that the loops may read.
    Bytes row;
    // Holds the window start of each output, its weights one output after another, and the pairs
    // SplatPairs makes from them.
    gfx::ResampleAxis axis;
    int count;
};

inline PixelTapsCase MakePixelTapsCase(int width, int taps, int count, std::uint32_t seed)
{
    // Each start lies in [0, width − taps], so every window falls inside the row's pixels.
    PixelTapsCase c{Noise(3 * static_cast<std::size_t>(width) + 16, seed), {}, count};
    c.axis.taps = taps;
    for (int i = 0; i < count; ++i) {
        c.axis.start.push_back(NoiseIn(seed * 7 + static_cast<std::uint32_t>(i), 0, width - taps));
        const std::vector<std::int16_t> w = ResampleWeights(taps, seed + static_cast<std::uint32_t>(i));
        c.axis.weights.insert(c.axis.weights.end(), w.begin(), w.end());
    }
    gfx::SplatPairs(c.axis, count);
    return c;
}

// Windows of every length the filters make (1 to 25 taps, odd and even), odd and even
// numbers of outputs.
inline constexpr std::array kPixelTapsShapes = {std::array{1, 5},  std::array{2, 1},  std::array{3, 2},
                                                std::array{4, 7},  std::array{5, 30}, std::array{9, 31},
                                                std::array{17, 8}, std::array{25, 3}, std::array{8, 64}};

inline Bytes PixelTaps(const SimdKernels& k)
{
    Bytes out;
    std::uint32_t seed = 20;
    // Each shape is {taps, count}; every case uses a 40-pixel row and its own seed, counting up
    // from 21.
    for (const auto [taps, count] : kPixelTapsShapes) {
        const PixelTapsCase c = MakePixelTapsCase(40, taps, count, ++seed);
        Bytes d(3 * static_cast<std::size_t>(count));
        k.pixelTaps(c.row.data(), c.axis.start.data(), c.axis.pairs.data(), taps, d.data(), count);
        Append(out, d);
    }
    return out;
}

// The stride of 3·61 + 1 = 184 bytes leaves a spare byte after each row. Positions carry 16
// fractional bits: in the first step, u rises by 65536 (one pixel) for 59 pixels, ending at pixel
// 58, whose 2 × 2 taps use columns 58 and 59 of 61.
inline Bytes BilinearRow(const SimdKernels& k)
{
    constexpr int width = 61, height = 23;
    const std::size_t stride = 3 * width + 1;
    const Bytes picture = Noise(stride * height, 12);
    Bytes out;
    struct Step {
        std::int64_t u, v, du, dv;
        int count;
    };
    // Starts and steps (16 fractional bits) whose 2 × 2 taps all stay inside.
    for (const Step s :
         {Step{0, 0, 65536, 0, 59}, Step{70000, 30000, 50000, 15000, 41}, Step{3800000, 1400000, -61234, -20001, 33},
          Step{123456, 2000, 1, 31000, 44}, Step{100, 100, 3, 2, 7}}) {
        Bytes row(3 * static_cast<std::size_t>(s.count));
        k.bilinearRow(picture.data(), stride, s.u, s.v, s.du, s.dv, row.data(), s.count);
        Append(out, row);
    }
    return out;
}

// Runs of the nearest copy whose pixels all lie inside rows 0 .. height − 2 (the last row
// is the plain loop's), in a picture with no byte after its last row, so that a read past
// it is caught by the sanitizers; each run's output has one guard byte after it.
struct NearestStep {
    std::int64_t u, v, du, dv;
    int count;
};
// With 16 fractional bits, u = 3997695 is 60·65536 + 65535, just short of column 61, so it reads
// column 60, the last. The last step's v grows by 1437 × 999 = 1,435,563 in all, about 21.9 rows,
// and so stays in row 21 = height − 2.
inline constexpr int kNearestWidth = 61, kNearestHeight = 23;
inline constexpr std::array kNearestSteps = {
    NearestStep{0, 0, 65536, 0, 61},
    NearestStep{70000, 30000, 50000, 15000, 41},
    NearestStep{3997695, 1400000, -61234, -20001, 33},
    NearestStep{123456, 2000, 1, 31000, 44},
    NearestStep{100, 100, 3, 2, 7},
    NearestStep{3997695, 21 * 65536 + 65535, -65536, 0, 61},
    NearestStep{0, 0, 32768, 32768, 44},
    NearestStep{60 * 65536, 0, 0, 1437, 1000},
};

inline Bytes NearestRow(const SimdKernels& k)
{
    // The stride is exactly three bytes per pixel, with nothing after the last row.
    const std::size_t stride = 3 * kNearestWidth;
    const Bytes picture = Noise(stride * kNearestHeight, 13);
    Bytes out;
    for (const NearestStep& s : kNearestSteps)
        for (const int count : {s.count, s.count - 1, s.count / 2, 1, 0}) {
            // Filled with 0xA5 and one byte longer than the output, so a byte written past the run
            // shows.
            Bytes row(3 * static_cast<std::size_t>(count) + 1, 0xA5);
            k.nearestRow(picture.data(), stride, s.u, s.v, s.du, s.dv, row.data(), count);
            Append(out, row);
        }
    return out;
}

inline Bytes BoxSums(const SimdKernels& k)
{
    Bytes out;
    for (const int n : kLengths)
        for (const int r : {1, 4, 50}) {
            // Windows of 3, 9 and 101 taps; at 101 taps the largest sum, 101 × 255 = 25755, still
            // fits the 16-bit accumulators.
            const int taps = 2 * r + 1, step = 3;
            const std::size_t size = static_cast<std::size_t>(n);
            // n + step·taps bytes, enough for the last output's window.
            const Bytes pad = Noise(size + static_cast<std::size_t>(step * taps), 13);
            std::vector<std::uint16_t> acc(size);
            k.boxSumTaps(pad.data(), step, taps, acc.data(), size);
            Append(out, acc);
            Bytes divided(size);
            k.boxDivide(acc.data(), divided.data(), size, r, 1.0f / static_cast<float>(taps));
            Append(out, divided);
        }
    return out;
}

inline Bytes BoxColumns(const SimdKernels& k)
{
    Bytes out;
    for (const int n : kLengths)
        for (const int r : {1, 7, 100}) {
            const int w = 2 * r + 1;
            const std::size_t size = static_cast<std::size_t>(n);
            const Bytes add = Noise(size, 14), sub = Noise(size, 15);
            std::vector<std::int32_t> sum(size);
            std::vector<std::uint16_t> sum16(size);
            for (std::size_t i = 0; i < size; ++i) {
                // A window's sum that still holds the byte leaving it.
                sum[i] = sub[i] + NoiseIn(static_cast<std::uint32_t>(i), 0, 255 * (w - 1));
                sum16[i] = static_cast<std::uint16_t>(sum[i]);
            }
            Bytes a(size), b(size);
            k.boxColumn(sum.data(), add.data(), sub.data(), a.data(), size, r, 1.0f / static_cast<float>(w));
            // The multiply-high division BoxBlur uses for windows up to 257 wide.
            k.boxColumn16(sum16.data(), add.data(), sub.data(), b.data(), size, r,
                          static_cast<std::uint16_t>((65536 + w - 1) / w), 0);
            Append(out, sum);
            Append(out, a);
            Append(out, sum16);
            Append(out, b);
        }
    return out;
}

inline Bytes BoxTaps(const SimdKernels& k)
{
    Bytes out;
    for (const int taps : {3, 5, 7, 9, 15, 21}) {
        const std::size_t n = 1000, stride = n + 9;
        // The 3·taps extra bytes leave room for the scattered windows' shift of t % 3.
        const Bytes rows = Noise(stride * static_cast<std::size_t>(taps) + 3 * static_cast<std::size_t>(taps), 16);
        // Evenly spaced windows (rows of a plane, or the pixels of a row) and scattered ones.
        for (const bool even : {true, false}) {
            std::vector<const std::uint8_t*> at(static_cast<std::size_t>(taps));
            for (int t = 0; t < taps; ++t)
                at[static_cast<std::size_t>(t)] =
                    rows.data() + static_cast<std::size_t>(t) * stride + (even ? 0 : static_cast<std::size_t>(t % 3));
            for (const std::size_t length : {std::size_t{0}, std::size_t{17}, std::size_t{33}, std::size_t{95}, n}) {
                Bytes o(length);
                // Here the factor is 65536 / taps rounded down, so 3 taps give 21845.
                k.boxTaps16(at.data(), taps, o.data(), length, taps / 2, static_cast<std::uint16_t>(65536 / taps), 0);
                Append(out, o);
            }
        }
    }
    return out;
}

inline Bytes CloseRow(const SimdKernels& k)
{
    Bytes out;
    for (const int w : kLengths) {
        const Bytes pixels = Noise(3 * static_cast<std::size_t>(w), 17);
        // One lower bound and one span per channel; the output has one byte per pixel.
        const std::uint8_t lo[3] = {20, 100, 250}, span[3] = {200, 60, 10};
        Bytes row(static_cast<std::size_t>(w));
        k.closeRow(pixels.data(), row.data(), w, lo, span);
        Append(out, row);
    }
    return out;
}

inline Bytes LensRow(const SimdKernels& k)
{
    constexpr int width = 90, height = 70;
    const std::size_t stride = 3 * width;
    // Four spare bytes after the picture; every third row is sampled, for three values of `half`.
    const Bytes copy = Noise(stride * height + 4, 18);
    Bytes out;
    for (const float half : {0.25f, 1.0f, 3.0f}) {
        const gfx::LensSource lens{copy.data(),         stride, width, height, 0, 0, width, height, 41.5, 33.25,
                                   1.0 / (30.0 * 30.0), half};
        for (int y = 0; y < height; y += 3) {
            std::vector<gfx::Bgr> row(width);
            k.lensRow(lens, row.data(), y, 0, width);
            Append(out, row);
        }
    }
    return out;
}

inline Bytes KernelRow(const SimdKernels& k)
{
    Bytes out;
    const std::size_t n = 1003;
    const Bytes source = Noise(n + 20, 19);
    struct Filter {
        std::array<std::int16_t, 9> weight;
        int divisor, bias;
    };
    for (const Filter& f :
         {Filter{{-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1, 0}, Filter{{1, 2, 1, 2, 4, 2, 1, 2, 1}, 16, 0},
          Filter{{-2, -1, 0, -1, 1, 1, 0, 1, 2}, 3, 128}, Filter{{8, 8, 8, 8, -64, 8, 8, 8, 0}, 7, -33554432}}) {
        gfx::KernelTaps taps;
        for (int i = 0; i < 9; ++i) {
            // Zero weights take no tap, so the filters run with 9, 9, 7 and 8 taps; tap i reads
            // from source + 2i, and the 20 spare bytes cover the largest offset, 16.
            if (f.weight[static_cast<std::size_t>(i)] == 0) continue;
            taps.at[static_cast<std::size_t>(taps.count)] = source.data() + 2 * i;
            taps.weight[static_cast<std::size_t>(taps.count)] = f.weight[static_cast<std::size_t>(i)];
            ++taps.count;
        }
        for (const std::size_t length : {std::size_t{0}, std::size_t{7}, std::size_t{31}, std::size_t{33}, n}) {
            Bytes o(length);
            k.kernelRow(taps, f.divisor, f.bias, o.data(), length);
            Append(out, o);
        }
    }
    return out;
}

inline Bytes AboveWords(const SimdKernels& k)
{
    Bytes out;
    for (const int n : kLengths) {
        std::vector<float> s(static_cast<std::size_t>(n));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<float>(NoiseIn(static_cast<std::uint32_t>(i) + 77, -1, 400)) * 0.25f;
        std::array<std::int32_t, 4> t{};
        const float thresholds[4] = {10.0f, 80.0f, 5.0f, 40.0f};
        // The float thresholds are copied bit for bit into the integer lanes, which is how the
        // argument carries them.
        for (int i = 0; i < 4; ++i) std::memcpy(&t[static_cast<std::size_t>(i)], &thresholds[i], 4);
        // n / 64 + 2 words give room for every bit of the row plus a spare word.
        const std::size_t words = static_cast<std::size_t>(n) / 64 + 2;
        std::vector<std::uint64_t> joinable(words), edge(words), undecided(words);
        gfx::RowWords row{joinable.data(), edge.data(), undecided.data()};
        // The count the kernel returns is compared too.
        const std::size_t counted = k.aboveWords(s.data(), n, t.data(), row);
        Append(out, &counted, 1);
        Append(out, joinable);
        Append(out, edge);
        Append(out, undecided);
    }
    return out;
}

inline Bytes EdgeWindows(const SimdKernels& k)
{
    Bytes out;
    for (const int w : kLengths) {
        const std::size_t size = static_cast<std::size_t>(w);
        std::vector<float> smooth(size), grey(size);
        for (std::size_t i = 0; i < size; ++i) {
            grey[i] = static_cast<float>(NoiseIn(static_cast<std::uint32_t>(i), 0, 255000)) * 0.001f;
            smooth[i] = grey[i] + static_cast<float>(NoiseIn(static_cast<std::uint32_t>(i) + 9, -3, 3));
        }
        std::vector<std::int32_t> luma(size);
        for (std::size_t i = 0; i < size; ++i) luma[i] = NoiseIn(static_cast<std::uint32_t>(i) + 5, 0, 255000);
        std::vector<float> signs(size), inPlace = smooth;
        k.edgeSigns(smooth.data(), grey.data(), luma.data(), signs.data(), w);
        // Output equal to input: the in-place call must give the same signs as the one with a
        // separate output.
        k.edgeSigns(inPlace.data(), grey.data(), luma.data(), inPlace.data(), w);
        Append(out, signs);
        Append(out, inPlace);

        // Packed rows (sign on top, luminance below) entering and leaving the window's
        // column sums, whose running totals come with them; then the strengths of a window
        // 2·half + 1 wide over those totals, the crossings from three packed rows.
        const auto packedRow = [&](std::uint32_t seed) {
            std::vector<std::uint32_t> row(size);
            for (std::size_t i = 0; i < size; ++i) {
                const auto key = seed * 7919u + static_cast<std::uint32_t>(i);
                // Bit 31 holds the sign, and the bits below hold a luminance of at most 255000,
                // well under bit 31.
                row[i] = static_cast<std::uint32_t>(NoiseIn(key, 0, 1)) << 31 |
                         static_cast<std::uint32_t>(NoiseIn(key + 3, 0, 255000));
            }
            return row;
        };
        const std::vector<std::uint32_t> in = packedRow(20), leaving = packedRow(21);
        constexpr int rows = 7;
        std::vector<std::int32_t> cAll(size), cPos(size), cCount(size);
        for (std::size_t i = 0; i < size; ++i) {
            // Sums that hold the leaving row among `rows` of them.
            const std::int32_t l = static_cast<std::int32_t>(leaving[i] & 0x7FFFFFFFu);
            const bool positive = leaving[i] >> 31 != 0;
            // The sums are made to include the leaving row already: the count is at least its sign
            // bit, the total at least its luminance, and the positive sum lies between them, so
            // removing that row never gives a negative sum.
            cCount[i] = NoiseIn(static_cast<std::uint32_t>(i) + 3, 0, rows - 1) + (positive ? 1 : 0);
            cAll[i] = NoiseIn(static_cast<std::uint32_t>(i) + 4, 0, 255000 * (rows - 1)) + l;
            cPos[i] = (positive ? l : 0) + NoiseIn(static_cast<std::uint32_t>(i) + 5, 0, cAll[i] - l);
        }
        const std::vector<std::uint32_t> up = packedRow(22), at = packedRow(23), down = packedRow(24);
        // Both ways of keeping the sums: the positive count apart, or joined to the positive
        // luminance from bit 25 up (the count's own sums then untouched).
        for (const bool joined : {false, true}) {
            std::vector<std::int32_t> sAll = cAll, sPos = cPos, sCount = cCount;
            // One longer than the row and filled with 7, so any total left unwritten shows.
            std::vector<std::uint32_t> tAll(size + 1, 7), tPos(size + 1, 7), tCount(size + 1, 7);
            k.edgeWindow(in.data(), leaving.data(), {sAll.data(), sPos.data(), sCount.data()},
                         {tAll.data(), tPos.data(), tCount.data()}, w, joined);
            Append(out, sAll);
            Append(out, sPos);
            Append(out, sCount);
            Append(out, tAll);
            Append(out, tPos);
            Append(out, tCount);
            for (const int half : {1, 3}) {
                // Windows of 3 and 7 pixels; a row narrower than the window is skipped, and
                // strengths are asked for only over [half, w − half).
                if (w < 2 * half + 1) continue;
                std::vector<float> strengths(size, 7.0f);
                const std::uint32_t candidates =
                    k.edgeInside(up.data(), at.data(), down.data(), tAll.data(), tPos.data(), tCount.data(),
                                 strengths.data(), half, w - half, half, (2 * half + 1) * rows, joined);
                Append(out, &candidates, 1);
                Append(out, strengths);
            }
        }
    }
    return out;
}

inline Bytes SpreadDown(const SimdKernels& k)
{
    Bytes out;
    for (const int words : {0, 1, 2, 3, 4, 5, 7, 8, 9, 33}) {
        const std::size_t n = static_cast<std::size_t>(words);
        // The row before has a word of nothing on either side (the plane's frame), which
        // the loop reads.
        std::vector<std::uint64_t> joinable(n), edge(n), prev(n + 2), tops(n);
        for (std::size_t i = 0; i < n; ++i) {
            const auto word = [&](std::uint32_t key) {
                return std::uint64_t{HashMix(key)} << 32 | HashMix(key + 1000);
            };
            joinable[i] = word(static_cast<std::uint32_t>(i)) | word(static_cast<std::uint32_t>(i) + 50);
            // Each edge word is masked with its joinable word, so edge bits lie only where
            // joinable bits are set.
            edge[i] = word(static_cast<std::uint32_t>(i) + 100) & joinable[i] & word(static_cast<std::uint32_t>(i) + 7);
            prev[i + 1] = word(static_cast<std::uint32_t>(i) + 200) & word(static_cast<std::uint32_t>(i) + 9);
        }
        k.spreadDown(joinable.data(), edge.data(), prev.data() + 1, tops.data(), n);
        Append(out, edge);
        Append(out, tops);
    }
    return out;
}

inline Bytes Isef(const SimdKernels& k)
{
    constexpr int kRows = gfx::isef::kRows;
    Bytes out;
    for (const int w : {1, 3, 4, 7, 8, 9, 17, 100}) {
        const std::size_t size = static_cast<std::size_t>(w);
        std::vector<std::vector<float>> rows(kRows, std::vector<float>(size));
        const float* rowPointers[kRows];
        for (int r = 0; r < kRows; ++r) {
            for (std::size_t x = 0; x < size; ++x)
                rows[static_cast<std::size_t>(r)][x] = static_cast<float>(
                    NoiseIn(static_cast<std::uint32_t>(r * 1000) + static_cast<std::uint32_t>(x), 0, 255));
            rowPointers[r] = rows[static_cast<std::size_t>(r)].data();
        }
        std::vector<float> interleaved(kRows * size), scratch(kRows * size);
        k.isefInterleave(rowPointers, w, interleaved.data());
        Append(out, interleaved);
        // The rows' values at cuts, and a strip between two cuts smoothed from them.
        std::vector<int> cuts;
        for (const int c : {1, w / 3, w / 2, w - 2})
            if (c > 0 && c < w && (cuts.empty() || c > cuts.back())) cuts.push_back(c);
        const auto n = static_cast<int>(cuts.size());
        std::vector<float> from(cuts.size() * kRows), to(from.size());
        k.isefRowStates(interleaved.data(), w, 0.6f, cuts.data(), n, from.data(), to.data());
        Append(out, from);
        Append(out, to);
        if (n >= 2) {
            // The columns between the first two cuts, kRows values per column, smoothed with the
            // states recorded at those cuts.
            std::vector<float> strip(interleaved.begin() + kRows * cuts[0], interleaved.begin() + kRows * cuts[1]);
            k.isefSmoothRows(strip.data(), cuts[1] - cuts[0], 0.6f, scratch.data(), from.data(), to.data() + kRows);
            Append(out, strip);
        }
        // The whole row again, with no boundary states.
        k.isefSmoothRows(interleaved.data(), w, 0.6f, scratch.data(), nullptr, nullptr);
        Append(out, interleaved);
        for (const int count : {1, 5, 8, 9, 16})
            for (const bool end : {true, false}) {
                std::vector<float> state(size, 17.0f);
                std::vector<std::vector<float>> io(static_cast<std::size_t>(count), std::vector<float>(size));
                float* ioPointers[kRows];
                for (int r = 0; r < count; ++r) ioPointers[r] = io[static_cast<std::size_t>(r)].data();
                std::vector<float> stateOnly = state;
                // The same causal pass runs with output rows and then with state only; both end
                // states are appended, so they must agree.
                k.isefCausal(interleaved.data(), count, w, 0.6f, end, state.data(), ioPointers);
                for (const auto& row : io) Append(out, row);
                k.isefCausal(interleaved.data(), count, w, 0.6f, end, stateOnly.data(), nullptr);
                Append(out, stateOnly);
                Append(out, state);
                for (const bool first : {true, false}) {
                    std::vector<float> causal(size, 17.0f), anticausal(size, -3.0f);
                    k.isefBoth(interleaved.data(), count, w, 0.6f, first, end, causal.data(), anticausal.data(),
                               ioPointers);
                    for (const auto& row : io) Append(out, row);
                    Append(out, causal);
                    Append(out, anticausal);
                }
            }
    }
    return out;
}

inline Bytes ExpandCoverage(const SimdKernels& k)
{
    Bytes out;
    for (const int n : kLengths) {
        const Bytes a = Noise(static_cast<std::size_t>(n), 23);
        // Three coverage bytes per input byte, plus one guard byte of 0x5a after them.
        Bytes cov(3 * static_cast<std::size_t>(n) + 1, 0x5a);
        k.expandCoverage(a.data(), cov.data(), n);
        Append(out, cov);
    }
    return out;
}

struct KernelRun {
    const char* name;
    // Gives one level's results for a single kernel loop, concatenated as bytes.
    Bytes (*run)(const SimdKernels&);
    // The largest difference of a byte from the floor's: the lens reads positions in
    // single precision on eight lanes, within 1/1000 of a pixel of the double reading.
    int tolerance;
};

// Each run's bytes are compared with the floor table's, with LargestDifference against the run's
// tolerance.
inline constexpr std::array kKernelRuns = {
    KernelRun{"invertBytes", InvertBytes, 0},
    KernelRun{"invertBytes from anywhere", InvertBytesFromAnywhere, 0},
    KernelRun{"addTap", AddTap, 0},
    KernelRun{"maxBytes/minBytes", PickBytes, 0},
    KernelRun{"sharpenRun", SharpenRun, 0},
    KernelRun{"greyRow", GreyRow, 0},
    KernelRun{"sobelRow", SobelRow, 0},
    KernelRun{"columnTaps", ColumnTaps, 0},
    KernelRun{"pixelTaps", PixelTaps, 0},
    KernelRun{"bilinearRow", BilinearRow, 0},
    KernelRun{"nearestRow", NearestRow, 0},
    KernelRun{"boxSumTaps/boxDivide", BoxSums, 0},
    KernelRun{"boxColumn/boxColumn16", BoxColumns, 0},
    KernelRun{"boxTaps16", BoxTaps, 0},
    KernelRun{"closeRow", CloseRow, 0},
    KernelRun{"lensRow", LensRow, 1},
    KernelRun{"kernelRow", KernelRow, 0},
    KernelRun{"aboveWords", AboveWords, 0},
    KernelRun{"edgeSigns/Window/Inside", EdgeWindows, 0},
    KernelRun{"spreadDown", SpreadDown, 0},
    KernelRun{"isef", Isef, 0},
    KernelRun{"expandCoverage", ExpandCoverage, 0},
};

// The largest byte difference of `a` from `b`, or 256 when their lengths differ.
inline int LargestDifference(const Bytes& a, const Bytes& b)
{
    // 256 exceeds any difference of two bytes, so a length mismatch fails every tolerance in
    // kKernelRuns.
    if (a.size() != b.size()) return 256;
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

} // namespace ix::test::simd
