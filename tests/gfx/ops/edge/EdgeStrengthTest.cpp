// Tests of the edge candidates' strengths, row by row.
#include "gfx/ops/edge/EdgeStrength.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace ix::gfx
