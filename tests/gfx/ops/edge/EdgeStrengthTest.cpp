// Tests of the edge candidates' strengths, row by row.
#include "gfx/ops/edge/EdgeStrength.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace ix::gfx {
namespace {

// Rows of w packed words (sign on top, luminance in thousandths below), random.
std::vector<std::uint32_t> PackedRows(int w, int h, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::uint32_t& v : rows) v = (rng() % 2) << 31 | rng() % 255001;
    return rows;
}

// Every row's strengths as EdgeStrength gives them, the rows added from the last up and
// each asked for as soon as its window is in: Row(r, out, from, to) for each row, or the
// whole row when `from` is negative. The columns not asked for keep `unset`.
std::vector<float> Strengths(const std::vector<std::uint32_t>& packed, int w, int h, int half, int from, int to,
                             std::size_t& candidates)
{
    constexpr float kUnset = 12345.0f;
    std::vector<float> out(packed.size(), kUnset);
    EdgeStrength strength(w, h, half, h);
    candidates = 0;
    const auto ask = [&](int r) {
        float* row = out.data() + static_cast<std::size_t>(r) * w;
        candidates += from < 0 ? strength.Row(r, row) : strength.Row(r, row, from, to);
    };
    int next = h; // rows from `next` on are found
    for (int y = h - 1; y >= 0; --y) {
        strength.AddRow(y, reinterpret_cast<const std::uint8_t*>(packed.data() + static_cast<std::size_t>(y) * w));
        if (y + half + 1 < next) ask(--next);
    }
    while (next > 0) ask(--next);
    return out;
}

TEST(EdgeStrength, ARangeOfColumnsGetsTheWholeRowsStrengthsThereAndNothingElse)
{
    // Ranges inside, at either side, shorter than the window, empty; rows narrower than the
    // window.
    struct Case {
        int w, h, half, from, to;
    };
    const Case cases[] = {{40, 12, 3, 0, 40},   {40, 12, 3, 5, 17}, {40, 12, 3, 0, 2},
                          {40, 12, 3, 38, 40},  {40, 12, 3, 9, 9},  {7, 5, 3, 2, 5},
                          {64, 20, 31, 10, 54}, {1, 3, 1, 0, 1},    {130, 9, 7, 3, 127}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " half " << c.half << " columns " << c.from << "-"
                                        << c.to);
        const std::vector<std::uint32_t> packed = PackedRows(c.w, c.h, static_cast<std::uint32_t>(c.w * 31 + c.from));
        std::size_t wholeCount = 0, rangeCount = 0;
        const std::vector<float> whole = Strengths(packed, c.w, c.h, c.half, -1, 0, wholeCount);
        const std::vector<float> range = Strengths(packed, c.w, c.h, c.half, c.from, c.to, rangeCount);
        std::size_t inRange = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const auto i = static_cast<std::size_t>(y) * c.w + x;
                if (x >= c.from && x < c.to) {
                    ASSERT_EQ(std::memcmp(&range[i], &whole[i], sizeof(float)), 0) << "at " << x << "," << y;
                    inRange += whole[i] >= 0.0f;
                } else {
                    ASSERT_EQ(range[i], 12345.0f) << "written outside the range at " << x << "," << y;
                }
            }
        EXPECT_EQ(rangeCount, inRange) << "the candidates counted are those of the range";
        if (c.w * c.h >= 100) {
            EXPECT_GT(wholeCount, 0u) << "random signs give crossings";
        }
    }
}

// The strength of pixel (x, y) counted out directly: a zero crossing (positive, with a
// 4-neighbour that is not; beyond the picture counts as positive) gets the difference of
// the mean luminance of the positive and the other pixels of its window, clipped to the
// picture; every other pixel −1.
float DirectStrength(const std::vector<std::uint32_t>& packed, int w, int h, int half, int x, int y)
{
    const auto positive = [&](int px, int py) {
        if (px < 0 || px >= w || py < 0 || py >= h) return true;
        return packed[static_cast<std::size_t>(py) * w + px] >> 31 != 0;
    };
    const bool crossing =
        positive(x, y) && !(positive(x - 1, y) && positive(x + 1, y) && positive(x, y - 1) && positive(x, y + 1));
    std::int64_t all = 0, pos = 0, count = 0, area = 0;
    for (int py = std::max(0, y - half); py <= std::min(h - 1, y + half); ++py)
        for (int px = std::max(0, x - half); px <= std::min(w - 1, x + half); ++px) {
            const std::uint32_t v = packed[static_cast<std::size_t>(py) * w + px];
            const std::int64_t luma = v & 0x7FFFFFFFu;
            all += luma;
            ++area;
            if (v >> 31 != 0) {
                pos += luma;
                ++count;
            }
        }
    if (!crossing || count == 0 || count == area) return -1.0f;
    const float meanPos = static_cast<float>(pos) / static_cast<float>(count);
    const float meanRest = static_cast<float>(all - pos) / static_cast<float>(area - count);
    return std::fabs(meanPos - meanRest) * 0.001f;
}

TEST(EdgeStrength, EveryRowsStrengthsAreTheWindowMeansCountedDirectly)
{
    // Windows wider and taller than the picture, rows shorter than a vector and longer
    // than two, sign patterns sparse and dense (all positive: no crossing at all), and
    // bright pictures whose windows of the largest size that keeps the count beside the
    // positive luminance sum to nearly all its bits.
    struct Case {
        int w, h, half, positivePercent, lumaFrom;
    };
    const Case cases[] = {{40, 12, 3, 50, 0},      {37, 9, 1, 33, 0},       {5, 4, 3, 50, 0},       {1, 6, 1, 50, 0},
                          {70, 3, 7, 50, 0},       {33, 20, 2, 100, 0},     {19, 19, 9, 20, 0},     {100, 8, 31, 50, 0},
                          {60, 30, 5, 97, 245000}, {60, 30, 4, 97, 245000}, {60, 30, 6, 97, 245000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " half " << c.half << " positive " << c.positivePercent
                                        << "% luminance from " << c.lumaFrom);
        std::mt19937 rng(static_cast<std::uint32_t>(c.w * 131 + c.h + c.half));
        std::vector<std::uint32_t> packed(static_cast<std::size_t>(c.w) * c.h);
        for (std::uint32_t& v : packed) {
            const bool positive = static_cast<int>(rng() % 100) < c.positivePercent;
            v = static_cast<std::uint32_t>(positive) << 31 |
                (static_cast<std::uint32_t>(c.lumaFrom) + rng() % (255001u - static_cast<std::uint32_t>(c.lumaFrom)));
        }
        std::size_t candidates = 0;
        const std::vector<float> got = Strengths(packed, c.w, c.h, c.half, -1, 0, candidates);
        std::size_t expectedCandidates = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const float want = DirectStrength(packed, c.w, c.h, c.half, x, y);
                const float have = got[static_cast<std::size_t>(y) * c.w + x];
                ASSERT_EQ(std::memcmp(&have, &want, sizeof(float)), 0)
                    << "at " << x << "," << y << ": " << have << " instead of " << want;
                expectedCandidates += want >= 0.0f;
            }
        EXPECT_EQ(candidates, expectedCandidates);
    }
}

} // namespace
} // namespace ix::gfx
