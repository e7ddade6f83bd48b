// The table of the pixel loops built per instruction set: every level the processor has
// gives the SSE2 floor's bytes, and the floor gives what the loops are defined to give.
#include "gfx/SimdKernels.h"

#include "gfx/NearestRow.h"
#include "support/SimdKernelRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using ix::gfx::KernelsFor;
using ix::gfx::SimdLevel;
using namespace ix::test::simd;

const ix::gfx::SimdKernels& Floor() { return KernelsFor(SimdLevel::Sse2); }

TEST(SimdKernels, EveryLevelGivesTheFloorsBytes)
{
    int levelsRun = 0;
    for (const SimdLevel level : ix::gfx::kSimdLevels) {
        if (level > ix::gfx::ProcessorSimdLevel()) break;
        ++levelsRun;
        for (const KernelRun& k : kKernelRuns) {
            const Bytes floor = k.run(Floor()), wide = k.run(KernelsFor(level));
            EXPECT_FALSE(floor.empty()) << k.name;
            EXPECT_LE(LargestDifference(wide, floor), k.tolerance) << k.name << " at " << SimdLevelName(level);
        }
    }
    EXPECT_GE(levelsRun, 1);
}

TEST(SimdKernels, InUseIsTheTableOfTheLevelInUse)
{
    EXPECT_EQ(&ix::gfx::Kernels(), &KernelsFor(ix::gfx::SimdLevelInUse()));
    // The levels' own loops are the ones their tables name.
    EXPECT_EQ(KernelsFor(SimdLevel::Avx2).sobelRow, &ix::gfx::avx2::SobelRow);
    EXPECT_EQ(KernelsFor(SimdLevel::Ssse3).expandCoverage, &ix::gfx::ssse3::ExpandCoverage);
    EXPECT_EQ(KernelsFor(SimdLevel::Sse2).expandCoverage, &ix::gfx::sse2::ExpandCoverage);
    EXPECT_EQ(KernelsFor(SimdLevel::Sse41).addTap, &ix::gfx::sse41::AddTap);
    EXPECT_EQ(KernelsFor(SimdLevel::Sse41).sharpenRun, &ix::gfx::ssse3::SharpenRun);
}

// The floor against the loops' definitions, written out one element at a time.
TEST(SimdKernels, FloorMatchesTheScalarDefinitions)
{
    for (const int n : kLengths) {
        const auto size = static_cast<std::size_t>(n);
        const Bytes a = Noise(size, 31), b = Noise(size, 32), c = Noise(size, 33);

        Bytes inverted = a;
        Floor().invertBytes(inverted.data(), size);
        Bytes high(size), low(size);
        Floor().maxBytes(high.data(), a.data(), b.data(), c.data(), size);
        Floor().minBytes(low.data(), a.data(), b.data(), c.data(), size);
        std::vector<std::int32_t> acc(size, 1000);
        Floor().addTap(acc.data(), a.data(), -5, size);
        Bytes sharpened = a;
        Floor().sharpenRun(sharpened.data(), b.data(), n, 37);
        Bytes cov(3 * size);
        Floor().expandCoverage(a.data(), cov.data(), n);
        for (std::size_t i = 0; i < size; ++i) {
            ASSERT_EQ(inverted[i], 255 - a[i]) << i;
            ASSERT_EQ(high[i], std::max({a[i], b[i], c[i]})) << i;
            ASSERT_EQ(low[i], std::min({a[i], b[i], c[i]})) << i;
            ASSERT_EQ(acc[i], 1000 - 5 * a[i]) << i;
            // c + (c − blurred) · amount / 10, truncated toward 0, clamped.
            ASSERT_EQ(sharpened[i], std::clamp(a[i] + (a[i] - b[i]) * 37 / 10, 0, 255)) << i;
            for (std::size_t c = 0; c < 3; ++c) ASSERT_EQ(cov[3 * i + c], a[i]) << i;
        }
    }
    // Sobel: the rounded root of gx² + gy² (3 × 3 kernels over interleaved channels), 255 at most.
    const std::size_t bytes = 3 * 40;
    const Bytes up = Noise(bytes, 33), mid = Noise(bytes, 34), down = Noise(bytes, 35);
    Bytes sobel(bytes);
    Floor().sobelRow(up.data(), mid.data(), down.data(), sobel.data(), 3, static_cast<int>(bytes) - 3);
    for (std::size_t j = 3; j + 3 < bytes; ++j) {
        const int gx = (up[j + 3] + 2 * mid[j + 3] + down[j + 3]) - (up[j - 3] + 2 * mid[j - 3] + down[j - 3]);
        const int gy = (down[j - 3] + 2 * down[j] + down[j + 3]) - (up[j - 3] + 2 * up[j] + up[j + 3]);
        const long root = std::lround(std::sqrt(static_cast<double>(gx * gx + gy * gy)));
        ASSERT_EQ(sobel[j], std::min(root, 255L)) << j;
    }
}

// The loop that walks whole cache lines against its definition, for runs starting
// anywhere in a line; the bytes around each run stay.
TEST(SimdKernels, FloorLineLoopsMatchTheirDefinitionsFromAnywhereInALine)
{
    for (const int offset : kOffsets)
        for (const int n : kFromAnywhereLengths) {
            const auto at = static_cast<std::size_t>(offset), size = static_cast<std::size_t>(n);
            const Bytes before = Noise(at + size + 1, 7);
            Bytes inverted = before;
            Floor().invertBytes(inverted.data() + at, size);
            for (std::size_t i = 0; i < before.size(); ++i) {
                const bool inside = i >= at && i < at + size;
                ASSERT_EQ(inverted[i], inside ? 255 - before[i] : before[i]) << offset << " + " << n << ": " << i;
            }
        }
}

// The resampling sums: each output byte the rounded, clamped sum of its window's bytes
// times their 14-bit weights, whichever way the loops group the taps.
TEST(SimdKernels, FloorResamplingSumsMatchTheirDefinition)
{
    const auto rounded = [](int sum) { return std::clamp((sum + (1 << 13)) >> 14, 0, 255); };
    std::uint32_t seed = 40;
    for (const auto [taps, count] : kPixelTapsShapes) {
        const PixelTapsCase c = MakePixelTapsCase(40, taps, count, ++seed);
        Bytes d(3 * static_cast<std::size_t>(count));
        Floor().pixelTaps(c.row.data(), c.axis.start.data(), c.axis.pairs.data(), taps, d.data(), count);
        for (int i = 0; i < count; ++i)
            for (int ch = 0; ch < 3; ++ch) {
                int sum = 0;
                for (int t = 0; t < taps; ++t)
                    sum += c.axis.weights[static_cast<std::size_t>(i * taps + t)] *
                           c.row[static_cast<std::size_t>(3 * (c.axis.start[static_cast<std::size_t>(i)] + t) + ch)];
                ASSERT_EQ(d[static_cast<std::size_t>(3 * i + ch)], rounded(sum)) << taps << " taps, output " << i;
            }
    }
    for (const int taps : {1, 2, 5}) {
        const std::size_t bytes = 64, stride = 70;
        const Bytes rows = Noise(stride * static_cast<std::size_t>(taps), 41);
        const std::vector<const std::uint8_t*> window = RingWindow(rows, stride, taps);
        const std::vector<std::int16_t> w = ResampleWeights(taps, 42);
        Bytes d(bytes);
        Floor().columnTaps(window.data(), ColumnPairs(w).data(), taps, d.data(), bytes);
        for (std::size_t x = 0; x < bytes; ++x) {
            int sum = 0;
            for (int t = 0; t < taps; ++t)
                sum += w[static_cast<std::size_t>(t)] * window[static_cast<std::size_t>(t)][x];
            ASSERT_EQ(d[x], rounded(sum)) << taps << " taps, byte " << x;
        }
    }
}

// The nearest copy against its definition (three bytes of the pixel under each step), and
// the byte after the run untouched though the loop writes whole words.
TEST(SimdKernels, FloorNearestRowCopiesThePixelsUnderItsSteps)
{
    const std::size_t stride = 3 * kNearestWidth;
    const Bytes picture = Noise(stride * kNearestHeight, 13);
    for (const NearestStep& s : kNearestSteps) {
        Bytes floor(3 * static_cast<std::size_t>(s.count) + 1, 0xA5), plain = floor;
        Floor().nearestRow(picture.data(), stride, s.u, s.v, s.du, s.dv, floor.data(), s.count);
        ix::gfx::NearestRowPlain(picture.data(), stride, s.u, s.v, s.du, s.dv, plain.data(), s.count);
        EXPECT_EQ(floor, plain) << s.u << " " << s.v << " " << s.du << " " << s.dv;
        for (int k = 0; k < s.count; ++k) {
            const std::size_t at = static_cast<std::size_t>((s.v + k * s.dv) >> 16) * stride +
                                   3 * static_cast<std::size_t>((s.u + k * s.du) >> 16);
            ASSERT_TRUE(std::equal(plain.begin() + 3 * k, plain.begin() + 3 * k + 3, picture.begin() + at)) << k;
        }
        EXPECT_EQ(floor.back(), 0xA5);
    }
}

} // namespace
