// Counting the distinct colours of a picture or of an area.
#include "gfx/ops/colors/ColorCount.h"
#include "gfx/Parallel.h"
#include "gfx/ops/OpTestSupport.h"
#include "support/ThreadCounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace ix::gfx {
namespace {

using namespace optest;

TEST(ProcColorCount, DistinctColoursAreaAndFormats)
{
    Picture p(Size{4, 4}, colors::White);
    p.SetPixel({0, 0}, colors::Black);
    p.SetPixel({3, 3}, Color::FromRgb(1, 2, 3));
    p.SetPixel({3, 2}, Color::FromRgb(1, 2, 3));
    EXPECT_EQ(CountColors(p, p.Bounds()), 3);
    EXPECT_EQ(CountColors(p, Rect{1, 1, 3, 3}), 1);
    EXPECT_EQ(CountColors(p, Rect{-100, -100, 1, 1}), 2 - 1);
    EXPECT_EQ(CountColors(p, Rect{10, 10, 20, 20}), 0);
    EXPECT_EQ(CountColors(Picture(Size{3, 3}, colors::Black, PixelFormat::BlackWhite1), Rect{0, 0, 3, 3}), 2);
}

// Bands of rows count into sets of their own: a colour found in several bands counts once,
// whatever the thread count, also for an area off the picture's corner.
TEST(ProcColorCount, ColoursSharedByBandsCountOnceForEveryThreadCount)
{
    const Picture p = ixtest::RandomPicture({37, 90}, 5, false);
    Picture repeated = p;
    for (int y = 0; y < repeated.Height(); ++y)
        for (int x = 0; x < repeated.Width(); ++x) repeated.BgrRow(y)[x] = p.BgrRow((x * 7 + y) % 11)[x % 5];
    struct Case {
        const char* what;
        const Picture* picture;
        Rect area;
    };
    const Case cases[] = {{"random", &p, p.Bounds()},
                          {"random, an area", &p, Rect{3, 5, 30, 81}},
                          {"a few colours in every band", &repeated, repeated.Bounds()}};
    for (const Case& c : cases) {
        std::set<std::uint32_t> distinct;
        const Rect r = c.area.Intersected(c.picture->Bounds());
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const Bgr v = c.picture->BgrRow(y)[x];
                distinct.insert(static_cast<std::uint32_t>(v.b | v.g << 8 | v.r << 16));
            }
        for (const int threads : {1, 2, 7}) {
            const ScopedParallelSettings settings(threads, 0);
            EXPECT_EQ(CountColors(*c.picture, c.area), static_cast<int>(distinct.size()))
                << c.what << ", " << threads << " threads";
        }
    }
}

// Random colours, with repeats, counted over areas whose left edge and width leave every
// remainder of the four-pixel unpack, against a sort of the same values.
TEST(ProcColorCount, CountsMatchASortedReference)
{
    Picture p(Size{67, 23});
    std::uint32_t state = 7;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) {
            state = state * 1664525u + 1013904223u;
            // Every third pixel repeats one of a few colours; the rest spread over all 24 bits.
            const std::uint32_t v = x % 3 == 0 ? (state >> 30) * 0x404040u : state >> 8;
            p.BgrRow(y)[x] = Bgr{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                 static_cast<std::uint8_t>(v >> 16)};
        }
    for (const Rect area : {p.Bounds(), Rect{1, 0, 66, 23}, Rect{2, 3, 9, 4}, Rect{3, 5, 8, 22}, Rect{5, 1, 6, 2}}) {
        std::vector<std::uint32_t> values;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const Bgr c = p.BgrRow(y)[x];
                values.push_back(c.b | c.g << 8 | c.r << 16);
            }
        std::sort(values.begin(), values.end());
        const auto distinct = std::unique(values.begin(), values.end()) - values.begin();
        EXPECT_EQ(CountColors(p, area), distinct) << area.left << "," << area.top << " " << area.Width();
    }
}

} // namespace
} // namespace ix::gfx
