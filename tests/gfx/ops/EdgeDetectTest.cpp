// Tests of the Shen–Castan edge detection.
#include "gfx/ops/EdgeDetect.h"
#include "gfx/GfxError.h"
#include "gfx/Parallel.h"
#include "gfx/ops/colors/ColorCount.h"
#include "gfx/ops/edge/EdgeMap.h"
#include "support/HashMix.h"
#include "support/ThreadCounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ix::gfx {
namespace {

// The hysteresis by a plain flood, one pixel at a time, with bounds checks.
std::vector<std::uint8_t> PlainHysteresis(const std::vector<float>& strength, int w, int h, float high, float low)
{
    std::vector<std::uint8_t> edge(strength.size(), 0);
    std::vector<int> todo;
    for (int i = 0; i < w * h; ++i)
        if (strength[static_cast<std::size_t>(i)] >= high) {
            edge[static_cast<std::size_t>(i)] = 255;
            todo.push_back(i);
        }
    while (!todo.empty()) {
        const int i = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = i % w + dx, y = i / w + dy;
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const auto n = static_cast<std::size_t>(y * w + x);
                if (edge[n] == 0 && strength[n] >= low) {
                    edge[n] = 255;
                    todo.push_back(y * w + x);
                }
            }
    }
    return edge;
}

TEST(ProcEdgeDetect, HysteresisJoinsExactlyTheWeakPixelsConnectedToStrongOnes)
{
    // Sparse to nearly full maps of weak pixels (long runs, spirals of diagonal steps,
    // runs touching the picture's edges), and sizes down to a single pixel.
    struct Case {
        int w, h, weakPercent;
    };
    const Case cases[] = {{1, 1, 100}, {2, 1, 50}, {1, 7, 60}, {17, 9, 30}, {64, 40, 45}, {64, 40, 70}, {97, 61, 95}};
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (const Case& c : cases) {
        std::vector<float> strength(static_cast<std::size_t>(c.w) * static_cast<std::size_t>(c.h));
        for (float& s : strength) {
            const std::uint32_t r = next() % 1000;
            s = r < 3 ? 10.0f : r < static_cast<std::uint32_t>(c.weakPercent) * 10 ? 6.0f : r % 2 ? 1.0f : -1.0f;
        }
        const std::vector<std::uint8_t> expected = PlainHysteresis(strength, c.w, c.h, 8.0f, 5.0f);
        std::vector<float> plane = strength;
        EdgeMap map(plane, c.w, c.h, 8.0f, 5.0f);
        map.Grow();
        std::vector<std::uint8_t> row(3 * static_cast<std::size_t>(c.w));
        int joined = 0;
        for (int y = 0; y < c.h; ++y) {
            map.Paint(y, row.data());
            for (int x = 0; x < c.w; ++x) {
                const std::uint8_t want = expected[static_cast<std::size_t>(y * c.w + x)];
                ASSERT_EQ(row[3 * static_cast<std::size_t>(x)], want) << c.w << "x" << c.h << " at " << x << "," << y;
                joined += want != 0;
            }
        }
        if (c.w * c.h > 1000) {
            EXPECT_GT(joined, 0) << "the case should join something";
        }
    }
}

// Strengths of weak pixels along a path that turns back many times (a strong pixel at
// one end): a serpentine of columns joined at alternate ends, or a square spiral. Sweeps
// down and up follow such a path only a few turns; the floods must finish it.
std::vector<float> WindingPath(int w, int h, bool spiral, bool seedAtStart)
{
    std::vector<float> s(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), -1.0f);
    std::vector<std::size_t> path;
    const auto put = [&](int x, int y) { path.push_back(static_cast<std::size_t>(y) * w + x); };
    if (!spiral) {
        for (int x = 0; x < w; x += 2) {
            for (int y = 0; y < h; ++y) put(x, (x / 2) % 2 == 0 ? y : h - 1 - y);
            if (x + 1 < w) put(x + 1, (x / 2) % 2 == 0 ? h - 1 : 0);
        }
    } else {
        // Inwards from the top left corner, a gap of one pixel between the turns.
        int x0 = 0, y0 = 0, x1 = w - 1, y1 = h - 1;
        while (x0 <= x1 && y0 <= y1) {
            for (int x = x0; x <= x1; ++x) put(x, y0);
            for (int y = y0 + 1; y <= y1; ++y) put(x1, y);
            if (y1 - y0 < 2 || x1 - x0 < 2) break;
            for (int x = x1 - 1; x >= x0; --x) put(x, y1);
            for (int y = y1 - 1; y >= y0 + 2; --y) put(x0, y);
            if (x1 - x0 < 4 || y1 - y0 < 4) break;
            put(x0 + 1, y0 + 2);
            x0 += 2;
            y0 += 2;
            x1 -= 2;
            y1 -= 2;
        }
    }
    for (const std::size_t i : path) s[i] = 6.0f;
    s[seedAtStart ? path.front() : path.back()] = 10.0f;
    return s;
}

// The map of `strength` grown: exactly the plain flood's edges, and every pixel of the
// path (the weak and strong ones) joined.
void ExpectWholePathJoined(const std::vector<float>& strength, int w, int h, const std::string& what)
{
    const std::vector<std::uint8_t> expected = PlainHysteresis(strength, w, h, 8.0f, 5.0f);
    EdgeMap map(strength, w, h, 8.0f, 5.0f);
    map.Grow();
    std::vector<std::uint8_t> row(3 * static_cast<std::size_t>(w));
    int joined = 0, onPath = 0;
    for (int y = 0; y < h; ++y) {
        map.Paint(y, row.data());
        for (int x = 0; x < w; ++x) {
            const auto i = static_cast<std::size_t>(y * w + x);
            ASSERT_EQ(row[3 * static_cast<std::size_t>(x)], expected[i]) << what << " at " << x << "," << y;
            joined += expected[i] != 0;
            onPath += strength[i] > 0;
        }
    }
    EXPECT_EQ(joined, onPath) << what << ": the whole path is joined to its strong pixel";
}

TEST(ProcEdgeDetect, HysteresisFollowsPathsThatTurnBackManyTimes)
{
    struct Case {
        int w, h;
        bool spiral, seedAtStart;
    };
    const Case cases[] = {{21, 9, false, true}, {21, 9, false, false}, {130, 40, false, true}, {131, 7, false, false},
                          {41, 41, true, true}, {41, 41, true, false}, {150, 70, true, false}, {66, 129, true, true}};
    for (const Case& c : cases) {
        ExpectWholePathJoined(WindingPath(c.w, c.h, c.spiral, c.seedAtStart), c.w, c.h,
                              std::to_string(c.w) + "x" + std::to_string(c.h) + (c.spiral ? " spiral" : " serpentine"));
    }
}

// A chain of weak pixels down the picture in diagonal steps, swinging left and right
// across `span` columns, the strong pixel only at its lower end: every band of rows holds
// a piece of it that only the pieces below join to the strong pixel.
std::vector<float> Staircase(int w, int h, int span)
{
    std::vector<float> s(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), -1.0f);
    const int period = 2 * (span - 1);
    const auto column = [&](int y) { return period == 0 ? 0 : std::min(y % period, period - y % period); };
    for (int y = 0; y < h; ++y) s[static_cast<std::size_t>(y) * w + column(y)] = 6.0f;
    s[static_cast<std::size_t>(h - 1) * w + column(h - 1)] = 10.0f;
    return s;
}

TEST(ProcEdgeDetect, HysteresisJoinsAcrossTheBordersOfItsBandsForEveryThreadCount)
{
    // With every band worth a thread the bands are one to a few rows high: the paths
    // cross many borders, and the ones that turn back cross the same border many times.
    struct Case {
        const char* name;
        std::vector<float> strength;
        int w, h;
    };
    const Case cases[] = {
        {"staircase", Staircase(9, 70, 9), 9, 70},
        {"staircase in one column", Staircase(3, 50, 1), 3, 50},
        {"serpentine, strong at its end", WindingPath(21, 30, false, false), 21, 30},
        {"serpentine, strong at its start", WindingPath(130, 40, false, true), 130, 40},
        {"spiral, strong inside", WindingPath(41, 41, true, false), 41, 41},
        {"spiral, strong outside", WindingPath(66, 129, true, true), 66, 129},
    };
    for (const Case& c : cases)
        for (const int threads : {1, 2, 7}) {
            const ScopedParallelSettings settings(threads, 0);
            ExpectWholePathJoined(c.strength, c.w, c.h,
                                  std::string(c.name) + " with " + std::to_string(threads) + " threads");
        }
}

TEST(ProcEdgeDetect, PaintWritesEachPixelOfTheRowAndNothingBeyondAtAnyAlignment)
{
    // Widths below, at and above the sixteen-pixel blocks, rows starting at every byte
    // offset in a 16-byte block: the bytes before and after the row stay untouched.
    std::uint32_t seed = 77;
    for (const int w : {1, 5, 15, 16, 17, 40, 63, 64, 65, 131, 300}) {
        const int h = 3;
        std::vector<float> strength(static_cast<std::size_t>(w) * h);
        for (float& s : strength) {
            seed = seed * 1664525u + 1013904223u;
            s = (seed >> 8) % 3 == 0 ? 10.0f : 0.0f;
        }
        const EdgeMap map(strength, w, h, 8.0f, 8.0f);
        for (std::size_t offset = 0; offset < 16; ++offset) {
            const std::size_t guard = 32;
            std::vector<std::uint8_t> buffer(guard + offset + 3 * static_cast<std::size_t>(w) + guard + 16, 0x5A);
            // The row's bytes start `offset` bytes past a 16-byte boundary.
            const auto base = reinterpret_cast<std::uintptr_t>(buffer.data()) + guard;
            const std::size_t start = (16 - base % 16) % 16 + guard + offset;
            for (int y = 0; y < h; ++y) {
                std::fill(buffer.begin(), buffer.end(), std::uint8_t{0x5A});
                map.Paint(y, buffer.data() + start);
                for (std::size_t i = 0; i < buffer.size(); ++i) {
                    const bool inside = i >= start && i < start + 3 * static_cast<std::size_t>(w);
                    const std::uint8_t want = !inside ? 0x5A
                                              : strength[static_cast<std::size_t>(y) * w + (i - start) / 3] > 8.0f ? 255
                                                                                                                   : 0;
                    ASSERT_EQ(buffer[i], want)
                        << "width " << w << " offset " << offset << " row " << y << " byte " << i;
                }
            }
        }
    }
}

TEST(ProcEdgeDetect, SquareOutlineIsFoundFlatHasNone)
{
    Picture flat(Size{30, 30}, Color::FromRgb(120, 80, 40));
    EdgeDetect(flat, 0.9, 0.99, 7, 0, true);
    EXPECT_EQ(CountColors(flat, flat.Bounds()), 1);
    EXPECT_EQ(flat.Pixel({15, 15}), colors::Black);

    Picture p(Size{40, 40}, colors::Black);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x) p.SetPixel({x, y}, colors::White);
    EdgeDetect(p, 0.9, 0.99, 7, 0, true);
    EXPECT_EQ(p.Pixel({20, 20}), colors::Black) << "inside";
    EXPECT_EQ(p.Pixel({2, 2}), colors::Black) << "outside";
    int onBorder = 0;
    for (int x = 12; x < 28; ++x) {
        for (int y = 8; y <= 11; ++y) onBorder += p.Pixel({x, y}) == colors::White;
    }
    EXPECT_GE(onBorder, 12) << "the top side of the square is an edge";
    EXPECT_LE(CountColors(p, p.Bounds()), 2);
}

TEST(ProcEdgeDetect, TinyAndOddArgumentsDoNotCrash)
{
    for (Size s : {Size{1, 1}, Size{1, 7}, Size{5, 1}}) {
        Picture p(s, colors::Black);
        EdgeDetect(p, 5.0, -1.0, 1000000, 0, false);
        EXPECT_EQ(p.Dimensions(), s);
    }
}

TEST(ProcEdgeDetect, APictureBeyondTheWorkingMemoryCeilingIsRefusedUnchanged)
{
    // 18 MB of black and white whose colour form (432 MB) and float plane (576 MB) together
    // pass the ceiling: refused before the picture is converted.
    Picture huge({12000, 12000}, colors::White, PixelFormat::BlackWhite1);
    huge.SetPixel({11999, 5}, colors::Black);
    const Picture copy = huge;
    EXPECT_THROW(EdgeDetect(huge, 0.9, 0.99, 7, 0, true), GfxError);
    EXPECT_EQ(huge.Format(), PixelFormat::BlackWhite1);
    EXPECT_TRUE(huge == copy) << "the picture is left as it was";
}

// Soft discs and ramps under fine noise: smooth areas, sharp and faint outlines, and
// texture, so that candidates fall on both sides of both thresholds.
Picture Scene(Size size)
{
    Picture p(size);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const double dx = x - size.width * 0.4, dy = y - size.height * 0.55;
            const bool disc = dx * dx + dy * dy < size.width * size.height * 0.06;
            const bool bar = (x / 23 + y / 31) % 4 == 0;
            const std::uint32_t n = test::HashMix(static_cast<std::uint32_t>(x * 4099 + y * 65537));
            const int base = 40 + x * 150 / size.width + (disc ? 60 : 0) + (bar ? 12 : 0);
            const auto channel = [&](int shift, int spread) {
                return static_cast<std::uint8_t>(
                    std::clamp(base + static_cast<int>(n >> shift & 15) - 8 + spread, 0, 255));
            };
            p.BgrRow(y)[x] = {channel(0, y * 40 / size.height), channel(8, 0), channel(16, disc ? 30 : -20)};
        }
    return p;
}

// Noise of one level in each channel on a ramp of one level in fifty pixels: the
// strengths lie near 1, the floor of the high threshold, many exactly at it.
Picture Faint(Size size)
{
    Picture p(size);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const std::uint32_t n = test::HashMix(static_cast<std::uint32_t>(x * 131 + y * 7919));
            const int v = 100 + x / 50;
            const auto level = [&](int bit) { return static_cast<std::uint8_t>(v + static_cast<int>(n >> bit & 1)); };
            p.BgrRow(y)[x] = {level(0), level(1), level(2)};
        }
    return p;
}

std::uint64_t OutputHash(const Picture& p)
{
    std::uint64_t h = 1469598103934665603u; // FNV-1a over the pixel bytes, row by row
    for (int y = 0; y < p.Height(); ++y)
        for (int i = 0; i < p.Width() * 3; ++i) h = (h ^ p.Row(y)[i]) * 1099511628211u;
    return h;
}

TEST(ProcEdgeDetect, OutputStaysAsBeforeTheSpeedWork)
{
    // The hashes of the outputs of the detector as it was before its passes were fused:
    // the faster detector must draw exactly the same edges, on the AVX2 and SSE2 loops.
    // The faint cases put the threshold's bin below, at and above that of 1.
    struct Case {
        Size size;
        double smoothing, ratio;
        int window;
        bool hysteresis;
        std::uint64_t hash;
        enum { kScene, kFaint } fixture = kScene;
    };
    const Case cases[] = {
        {{301, 203}, 0.9, 0.99, 7, true, 0xf68f5b0342774325u},
        {{301, 203}, 0.9, 0.99, 7, false, 0x3ee75bbead3d7f96u},
        {{301, 203}, 0.8, 0.9, 3, true, 0x5916da6b5b384143u},
        {{256, 160}, 0.6, 0.8, 15, true, 0x008496f89f7dd4bdu},
        {{97, 301}, 0.95, 0.5, 9, true, 0x10a59a9b3e6931e3u},
        {{33, 17}, 0.9, 0.99, 7, true, 0x33f124602913cdf7u},
        {{640, 48}, 0.9, 0.999, 5, true, 0x35ac3f0837ad637du},
        {{200, 150}, 0.9, 0.982, 7, true, 0x47dc18150ed9217fu, Case::kFaint},
        {{200, 150}, 0.7, 0.9, 5, true, 0x057caed98fd84706u, Case::kFaint},
        {{200, 150}, 0.9, 0.999, 7, false, 0xe87b3215620a384eu, Case::kFaint},
        // Widths of every remainder by four, and narrower than four: the columns left over
        // by the four-column steps.
        {{302, 61}, 0.9, 0.99, 7, true, 0x2dfacaaa4116c8f1u},
        {{203, 45}, 0.8, 0.9, 5, true, 0xfdf3cff2f9577a56u},
        {{3, 40}, 0.7, 0.8, 3, true, 0x86a0fbc7895a0a20u},
        {{6, 33}, 0.9, 0.9, 3, false, 0x0925c32f12e163d2u},
        // Larger pictures: many bands of rows, each eighth row sampled for the thresholds.
        {{640, 480}, 0.9, 0.99, 7, true, 0xa060206b36a9ac73u},
        {{720, 400}, 0.8, 0.9, 5, true, 0xb725814c60ecadc6u},
    };
    for (const Case& c : cases) {
        Picture p = c.fixture == Case::kScene ? Scene(c.size) : Faint(c.size);
        EdgeDetect(p, c.smoothing, c.ratio, c.window, 0.0, c.hysteresis);
        int edges = 0;
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x) edges += p.Pixel({x, y}) == colors::White;
        EXPECT_GT(edges, 0) << c.size.width << "x" << c.size.height;
        EXPECT_EQ(OutputHash(p), c.hash) << c.size.width << "x" << c.size.height << " window " << c.window << " edges "
                                         << edges;
    }
}

TEST(ProcEdgeDetect, SameBytesForEveryThreadCount)
{
    // Every work a band of its own: strips of 64 columns for the smoothing and the
    // strengths (one to eleven of them, the last one narrower), whose rows reach into the
    // strips beside them, and bands of a few rows for the thresholds and painting.
    struct Case {
        Size size;
        double smoothing, ratio;
        int window;
        bool hysteresis;
        bool faint;
    };
    const Case cases[] = {
        {{301, 203}, 0.9, 0.99, 7, true, false},
        {{700, 90}, 0.8, 0.9, 15, true, false},
        {{64, 150}, 0.9, 0.99, 63, false, false},
        {{130, 17}, 0.6, 0.8, 3, true, false},
        {{200, 150}, 0.9, 0.982, 7, true, true},
        {{5, 300}, 0.7, 0.9, 5, true, false},
        // Strips as narrow as their rows' margins are wide, so that two strips' cuts meet,
        // and a last strip narrower than its margin.
        {{400, 60}, 0.9, 0.9, 63, true, false},
        {{150, 40}, 0.8, 0.9, 61, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width << "x" << c.size.height << " window " << c.window);
        const Picture src = c.faint ? Faint(c.size) : Scene(c.size);
        ixtest::ExpectSameInPlaceForEveryThreadCount(
            src, [&](Picture& p) { EdgeDetect(p, c.smoothing, c.ratio, c.window, 0.0, c.hysteresis); });
        Picture single = src;
        EdgeDetect(single, c.smoothing, c.ratio, c.window, 0.0, c.hysteresis);
        EXPECT_GT(CountColors(single, single.Bounds()), 1) << "edges and ground, not a flat picture";
    }
}

} // namespace
} // namespace ix::gfx
