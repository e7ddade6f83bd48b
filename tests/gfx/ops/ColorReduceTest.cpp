// Colour reduction: exact while the picture has no more colours than asked, and below
// that at least as good (PSNR) as a classic median cut over the full-precision colours.
#include "gfx/ops/ColorReduce.h"
#include "gfx/ops/colors/ColorCount.h"
#include "support/ThreadCounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace ix::gfx {
namespace {

double Psnr(const Picture& a, const Picture& b)
{
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < 3 * a.Width(); ++x) {
            const double d = a.Row(y)[x] - b.Row(y)[x];
            sum += d * d;
        }
    const double mse = sum / (3.0 * a.Width() * a.Height());
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// Smooth colour fields with fine noise, like a photograph.
Picture PhotoLike(Size size)
{
    Picture p(size);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const double u = static_cast<double>(x) / size.width, v = static_cast<double>(y) / size.height;
            const int noise =
                static_cast<int>(((static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u) >> 7) &
                                 15) -
                8;
            const auto q = [noise](double c) {
                return static_cast<std::uint8_t>(std::clamp(static_cast<int>(c) + noise, 0, 255));
            };
            p.BgrRow(y)[x] = {q(100 + 70 * std::cos(7.0 * u * v + 1)), q(110 + 80 * std::sin(5.0 * v + 2.0 * u)),
                              q(120 + 90 * std::sin(6.0 * u + 1) * std::cos(4.0 * v))};
        }
    return p;
}

// The classic median cut: boxes over the exact colours of all pixels, the box with the
// most pixels split at the median of its longest side, each pixel given its box's mean.
Picture MedianCut(const Picture& src, int n)
{
    using Colour = std::array<int, 3>;
    std::vector<Colour> pixels;
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x)
            pixels.push_back({src.BgrRow(y)[x].b, src.BgrRow(y)[x].g, src.BgrRow(y)[x].r});
    struct Box {
        std::size_t begin, end;
    };
    std::vector<Box> boxes{{0, pixels.size()}};
    const auto side = [&](const Box& b, int a) {
        int lo = 255, hi = 0;
        for (std::size_t i = b.begin; i < b.end; ++i) lo = std::min(lo, pixels[i][a]), hi = std::max(hi, pixels[i][a]);
        return hi - lo;
    };
    while (static_cast<int>(boxes.size()) < n) {
        auto it = std::max_element(boxes.begin(), boxes.end(),
                                   [](const Box& a, const Box& b) { return a.end - a.begin < b.end - b.begin; });
        if (it->end - it->begin < 2) break;
        int axis = 0;
        for (int a = 1; a < 3; ++a)
            if (side(*it, a) > side(*it, axis)) axis = a;
        const Box b = *it;
        std::sort(pixels.begin() + static_cast<std::ptrdiff_t>(b.begin),
                  pixels.begin() + static_cast<std::ptrdiff_t>(b.end),
                  [axis](const Colour& p, const Colour& q) { return p[axis] < q[axis]; });
        const std::size_t mid = (b.begin + b.end) / 2;
        *it = {b.begin, mid};
        boxes.push_back({mid, b.end});
    }
    std::vector<Colour> palette;
    for (const Box& b : boxes) {
        double s[3] = {0, 0, 0};
        for (std::size_t i = b.begin; i < b.end; ++i)
            for (int a = 0; a < 3; ++a) s[a] += pixels[i][a];
        const double count = static_cast<double>(b.end - b.begin);
        palette.push_back({static_cast<int>(std::lround(s[0] / count)), static_cast<int>(std::lround(s[1] / count)),
                           static_cast<int>(std::lround(s[2] / count))});
    }
    Picture out = src;
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            Bgr& p = out.BgrRow(y)[x];
            int best = std::numeric_limits<int>::max();
            Colour chosen{};
            for (const Colour& c : palette) {
                const int d = (p.b - c[0]) * (p.b - c[0]) + (p.g - c[1]) * (p.g - c[1]) + (p.r - c[2]) * (p.r - c[2]);
                if (d < best) best = d, chosen = c;
            }
            p = {static_cast<std::uint8_t>(chosen[0]), static_cast<std::uint8_t>(chosen[1]),
                 static_cast<std::uint8_t>(chosen[2])};
        }
    return out;
}

TEST(ProcColorReduce, NoMoreColoursThanAskedLeavesThePictureExactly)
{
    // Four close greys and white: a coarse histogram would merge the greys.
    Picture p(Size{8, 2});
    const Color greys[] = {Color::FromRgb(0, 0, 0), Color::FromRgb(3, 3, 3), Color::FromRgb(6, 6, 6), colors::White};
    for (int x = 0; x < 8; ++x) {
        p.SetPixel({x, 0}, greys[x % 4]);
        p.SetPixel({x, 1}, greys[(x + 1) % 4]);
    }
    for (const int n : {4, 5, 256, 1024}) {
        Picture q = p;
        ReduceColors(q, n);
        EXPECT_EQ(q, p) << n;
    }
    Picture three = p;
    ReduceColors(three, 3);
    EXPECT_EQ(CountColors(three, three.Bounds()), 3);
    EXPECT_EQ(three.Pixel({3, 0}), colors::White) << "the far colour keeps its own entry";
}

TEST(ProcColorReduce, BeatsAFullPrecisionMedianCutOnAPhotograph)
{
    const Picture photo = PhotoLike({160, 120});
    for (const int n : {8, 64, 256}) {
        Picture ours = photo;
        ReduceColors(ours, n);
        EXPECT_LE(CountColors(ours, ours.Bounds()), n);
        const double mine = Psnr(photo, ours), classic = Psnr(photo, MedianCut(photo, n));
        EXPECT_GE(mine, classic) << n << " colours";
    }
}

} // namespace
} // namespace ix::gfx

namespace ix::gfx {
namespace {

TEST(ProcColorReduce, PixelsMapAsBeforeTheBranchFreeSearch)
{
    // Hashes of the reduced pictures as the per-pixel search wrote them when it kept the
    // first nearest entry with a branch: the branch-free search must pick the same entry,
    // ties included, from a handful of colours up to the largest palette.
    const std::pair<int, std::uint64_t> cases[] = {
        {3, 0x370e5f516972965bu}, {16, 0x978d27eca5d1da71u}, {256, 0x87b75903e84cabcbu}, {1000, 0xe821ec62a4578597u}};
    // With 2 and 7 threads and every box worth splitting ahead, too: the boxes split ahead
    // on other threads must leave the palette as one thread makes it.
    for (const int threads : {1, 2, 7})
        for (const auto& [n, hash] : cases) {
            const ScopedParallelSettings settings(threads, 0);
            Picture p({601, 457});
            std::uint32_t s = 7;
            for (int y = 0; y < p.Height(); ++y)
                for (int x = 0; x < p.Width(); ++x) {
                    s = s * 1664525u + 1013904223u;
                    p.BgrRow(y)[x] = Bgr{static_cast<std::uint8_t>((x + (s >> 28)) & 255),
                                         static_cast<std::uint8_t>((y * 3 + (s >> 29)) & 255),
                                         static_cast<std::uint8_t>(((x ^ y) + (s >> 26)) & 255)};
                }
            ReduceColors(p, n);
            std::uint64_t h = 1469598103934665603u; // FNV-1a over the rows' bytes
            for (int y = 0; y < p.Height(); ++y)
                for (int i = 0; i < p.Width() * 3; ++i) h = (h ^ p.Row(y)[i]) * 1099511628211u;
            EXPECT_EQ(h, hash) << n << " colours, " << threads << " threads";
        }
}

} // namespace
} // namespace ix::gfx

namespace ix::gfx {
namespace {

// The mapping to the palette in bands of rows gives the bytes of one thread.
TEST(ProcColorReduce, SameBytesForEveryThreadCount)
{
    const Picture src = ixtest::RandomPicture({83, 61}, 12, false);
    for (const int n : {2, 16, 256}) {
        ixtest::ExpectSameInPlaceForEveryThreadCount(src, [&](Picture& p) { ReduceColors(p, n); });
    }
}

} // namespace
} // namespace ix::gfx
