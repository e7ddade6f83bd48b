// Tests of the soft shadow and the colour reduction.
#include "gfx/GfxError.h"
#include "gfx/Parallel.h"
#include "gfx/ops/ColorReduce.h"
#include "gfx/ops/SoftShadow.h"
#include "gfx/ops/colors/ColorCount.h"
#include "support/ThreadCounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace ix::gfx {
namespace {

TEST(ProcSoftShadow, GrowsByOffsetAndRadius)
{
    Picture p(Size{10, 8}, Color::FromRgb(200, 10, 10));
    AddSoftShadow(p, 2.0, 3, -1, colors::Black, 100);
    ASSERT_EQ(p.Dimensions(), (Size{10 + 6 + 10, 8 + 6 + 10}));
    ASSERT_TRUE(p.HasAlpha());
    const int m = 8; // half the growth
    EXPECT_EQ(p.Pixel({m + 2, m + 2}), Color::FromRgb(200, 10, 10));
    EXPECT_EQ(p.Alpha({m + 2, m + 2}), 255);
    EXPECT_EQ(p.Alpha({0, 0}), 0);
    // Right of the picture, inside the shadow: dark and partly opaque.
    const int a = p.Alpha({m + 11, m + 4});
    EXPECT_GT(a, 0);
    EXPECT_LT(a, 255);
    EXPECT_EQ(p.Pixel({m + 11, m + 4}), colors::Black);
    Picture none(Size{4, 4});
    AddSoftShadow(none, 0.0, 0, 0, colors::Black, 0);
    EXPECT_EQ(none.Dimensions(), (Size{5, 5})) << "at least one pixel";
    EXPECT_EQ(none.Alpha({4, 4}), 0) << "intensity 0 leaves no shadow";
}

// Where neither the picture nor its shadow reaches (alpha 0), the pixels still hold the
// shadow's colour, as a picture made in that colour would: what a later removal of the
// alpha plane, or a save without one, shows.
TEST(ProcSoftShadow, UncoveredPixelsHoldTheShadowColour)
{
    const Color shade = Color::FromRgb(1, 2, 3);
    for (const int threads : {1, 2, 7}) {
        SCOPED_TRACE(threads);
        ScopedParallelSettings settings(threads, 0);
        Picture p(Size{40, 30}, Color::FromRgb(200, 10, 10));
        AddSoftShadow(p, 1.0, 2, 2, shade, 100);
        int wrong = 0, uncovered = 0;
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x)
                if (p.Alpha({x, y}) == 0) {
                    ++uncovered;
                    wrong += p.Pixel({x, y}) != shade;
                }
        EXPECT_GT(uncovered, 0);
        EXPECT_EQ(wrong, 0);
    }
}

namespace {

// The drop shadow in its plain formulation: the picture's alpha moved by the offsets into
// the grown plane, three box passes (rows, then columns, rounded after each; 0 beyond the
// edges), and every pixel mixed from picture and shadow by the formula.
Picture PlainShadow(const Picture& src, double radius, int dx, int dy, Color colour, int intensity)
{
    const int grow =
        std::max(1, 2 * std::max(std::abs(dx), std::abs(dy)) + static_cast<int>(std::lround(5.0 * radius)));
    const int w = src.Width() + grow, h = src.Height() + grow, margin = grow / 2;
    std::vector<int> m(static_cast<std::size_t>(w) * h, 0);
    const auto at = [&](int x, int y) -> int& { return m[static_cast<std::size_t>(y) * w + x]; };
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x) {
            const int sx = x + margin + dx, sy = y + margin + dy;
            if (sx >= 0 && sy >= 0 && sx < w && sy < h) at(sx, sy) = src.HasAlpha() ? src.AlphaRow(y)[x] : 255;
        }
    const int r = static_cast<int>(std::lround(radius / 1.73));
    for (int pass = 0; pass < 3 && r > 0; ++pass)
        for (const bool rows : {true, false}) {
            const std::vector<int> in = m;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    int sum = 0;
                    for (int k = -r; k <= r; ++k) {
                        const int qx = rows ? x + k : x, qy = rows ? y : y + k;
                        if (qx >= 0 && qy >= 0 && qx < w && qy < h) sum += in[static_cast<std::size_t>(qy) * w + qx];
                    }
                    at(x, y) = (sum + r) / (2 * r + 1);
                }
        }
    const Bgr c = colour.ToBgr();
    const float scale = static_cast<float>(intensity) / (100.0f * 255.0f);
    Picture out(Size{w, h}, colour);
    out.EnsureAlpha(0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float s = static_cast<float>(at(x, y)) * scale;
            const int px = x - margin, py = y - margin;
            const bool inside = px >= 0 && py >= 0 && px < src.Width() && py < src.Height();
            const int a8 = inside ? (src.HasAlpha() ? src.AlphaRow(py)[px] : 255) : 0;
            const float a = static_cast<float>(a8) / 255.0f;
            const float outA = a + s * (1.0f - a);
            if (a8 == 255) {
                out.BgrRow(y)[x] = src.BgrRow(py)[px];
                out.AlphaRow(y)[x] = 255;
            } else if (outA > 0.0f) {
                const Bgr p = inside ? src.BgrRow(py)[px] : Bgr{};
                const auto mix = [&](std::uint8_t fg, std::uint8_t bg) {
                    return static_cast<std::uint8_t>(std::lround((fg * a + bg * s * (1.0f - a)) / outA));
                };
                out.BgrRow(y)[x] = Bgr{mix(p.b, c.b), mix(p.g, c.g), mix(p.r, c.r)};
                out.AlphaRow(y)[x] = static_cast<std::uint8_t>(std::lround(outA * 255.0f));
            }
        }
    return out;
}

} // namespace

// The shadow as it streams (the blur's bands, the rows composed as they come, the shortcuts
// for pixels that the picture covers fully or not at all) gives the plain formulation's
// bytes: pictures with partial, clear and full coverage and without alpha, offsets either
// way, several radii and intensities, 1, 2 and 7 threads.
TEST(ProcSoftShadow, MatchesThePlainFormulation)
{
    Picture mixed = ixtest::RandomPicture({23, 17}, 5, true);
    for (int x = 0; x < mixed.Width(); ++x) {
        for (int y = 0; y < 4; ++y) mixed.AlphaRow(y)[x] = 0;
        for (int y = 8; y < 12; ++y) mixed.AlphaRow(y)[x] = 255;
    }
    const Picture opaque = ixtest::RandomPicture({9, 30}, 6, false);
    struct Case {
        const Picture* src;
        double radius;
        int dx, dy;
        Color colour;
        int intensity;
    };
    const Case cases[] = {
        {&mixed, 3.0, 2, -1, Color::FromRgb(10, 200, 30), 70},
        {&mixed, 6.0, -4, 3, Color::FromRgb(250, 0, 128), 100},
        {&mixed, 0.5, 0, 0, colors::Black, 35},
        {&opaque, 4.0, 5, 5, Color::FromRgb(1, 2, 3), 100},
        {&opaque, 2.0, -2, 0, colors::White, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.src->Width() << "x" << c.src->Height() << " radius " << c.radius
                                        << " offset " << c.dx << "," << c.dy << " intensity " << c.intensity);
        const Picture expected = PlainShadow(*c.src, c.radius, c.dx, c.dy, c.colour, c.intensity);
        for (const int threads : {1, 2, 7}) {
            ScopedParallelSettings settings(threads, 0);
            Picture p = *c.src;
            AddSoftShadow(p, c.radius, c.dx, c.dy, c.colour, c.intensity);
            EXPECT_TRUE(p == expected) << threads << " threads";
        }
    }
}

TEST(ProcSoftShadow, AbsurdArgumentsAreRefusedUnchanged)
{
    Picture p(Size{4, 4});
    const Picture original = p;
    for (double r : {1e9, -1.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(AddSoftShadow(p, r, 0, 0, colors::Black, 100), GfxError) << r;
    EXPECT_THROW(AddSoftShadow(p, 1, std::numeric_limits<int>::min(), 0, colors::Black, 100), GfxError);
    EXPECT_EQ(p, original);
}

TEST(ProcColorReduce, LimitsTheColourCount)
{
    Picture p(Size{64, 64});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) p.SetPixel({x, y}, Color::FromRgb(x * 4, y * 4, (x + y) * 2));
    const int before = CountColors(p, p.Bounds());
    struct Case {
        int n;
        int atMost;
        PixelFormat format;
    };
    for (const Case c :
         {Case{3, 3, PixelFormat::Bgr24}, Case{16, 16, PixelFormat::Bgr24}, Case{1024, 1024, PixelFormat::Bgr24},
          Case{2, 2, PixelFormat::BlackWhite1}, Case{-7, 2, PixelFormat::BlackWhite1}}) {
        Picture q = p;
        ReduceColors(q, c.n);
        EXPECT_EQ(q.Format(), c.format) << c.n;
        EXPECT_LE(CountColors(q, q.Bounds()), c.atMost) << c.n;
        if (c.format == PixelFormat::Bgr24) {
            EXPECT_GE(CountColors(q, q.Bounds()), std::min(c.n, 64)) << c.n;
        }
    }
    Picture same = p;
    ReduceColors(same, 1025);
    EXPECT_EQ(same, p);
    EXPECT_GT(before, 1024);
    Picture bw(Size{4, 4}, colors::Black, PixelFormat::BlackWhite1);
    ReduceColors(bw, 8);
    EXPECT_EQ(bw.Format(), PixelFormat::Bgr24);
}

} // namespace
} // namespace ix::gfx
