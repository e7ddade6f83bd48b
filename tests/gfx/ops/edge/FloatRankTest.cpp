// Tests of the two-pass rank selection of non-negative floats.
#include "gfx/ops/edge/FloatRank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ix::gfx {
namespace {

// The k-th smallest by nth_element, the plain way.
float Plain(std::vector<float> v, std::size_t k)
{
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

TEST(FloatRank, EveryRankMatchesNthElementWithTiesAndNegativesSkipped)
{
    // Values with many ties, values that share their upper bits, zero, and negatives
    // (non-candidates: left out of either pass, whether the first sees them or not).
    std::vector<float> values, withNegatives;
    std::uint32_t seed = 7;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const float v = i % 7 == 0 ? 0.0f : i % 5 == 0 ? 12.5f : static_cast<float>(seed >> 8 & 0xFFFF) / 256.0f;
        values.push_back(v);
        withNegatives.push_back(v);
        if (i % 3 == 0) withNegatives.push_back(-1.0f);
    }
    for (const std::vector<float>* first : {&values, &withNegatives})
        for (const std::size_t k :
             {std::size_t{0}, std::size_t{1}, std::size_t{1499}, std::size_t{2970}, values.size() - 1}) {
            FloatRank rank;
            // The first pass in uneven pieces, the second in one.
            rank.Count(first->data(), 1000);
            rank.Count(first->data() + 1000, first->size() - 1000);
            ASSERT_EQ(rank.Total(), values.size());
            rank.Aim(k);
            rank.Refine(withNegatives.data(), withNegatives.size());
            EXPECT_EQ(rank.Value(), Plain(values, k)) << "rank " << k;
        }
}

TEST(FloatRank, CountNonNegativeCountsClearSignBitsAtEveryLength)
{
    // Zero of both signs, the smallest magnitudes and infinities; every length up to
    // past a vector's width, so that each tail length is met.
    const float pattern[] = {-1.0f, 0.0f, -0.0f, 5.0f, 1e-40f, -1e-40f, 3e38f, -3e38f, 0.5f, -2.0f, 7.0f};
    std::vector<float> values;
    for (int i = 0; i < 40; ++i) values.push_back(pattern[static_cast<std::size_t>(i * 7) % std::size(pattern)]);
    for (std::size_t n = 0; n <= values.size(); ++n) {
        std::size_t expected = 0;
        for (std::size_t i = 0; i < n; ++i) expected += !std::signbit(values[i]);
        EXPECT_EQ(CountNonNegative(values.data(), n), expected) << "length " << n;
    }
}

} // namespace
} // namespace ix::gfx
