// Tests of the edge map's thresholds set from a sample of the strengths.
#include "gfx/ops/edge/EdgeThreshold.h"
#include "gfx/ops/edge/EdgeMap.h"
#include "gfx/ops/edge/FloatRank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ix::gfx {
namespace {

// The edge map as 24-bit rows, after growing.
std::vector<std::uint8_t> Painted(EdgeMap& map, int w, int h)
{
    map.Grow();
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (int y = 0; y < h; ++y) map.Paint(y, out.data() + static_cast<std::size_t>(y) * w * 3);
    return out;
}

TEST(EdgeThreshold, SampledOrMisleadingOrNoSampleGivesTheExactQuantilesEdges)
{
    // Strengths spread out, strengths with many ties (whole bins of one value), and
    // strengths all below 1 (the threshold's floor); samples that tell the truth, that
    // point far below or far above the quantile, and none.
    const int w = 97, h = 61;
    enum Spread { kWide, kTies, kFaint };
    std::uint32_t seed = 99;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (const Spread spread : {kWide, kTies, kFaint}) {
        std::vector<float> plane(static_cast<std::size_t>(w) * h);
        for (float& s : plane) {
            const std::uint32_t r = next();
            s = r % 2 != 0        ? -1.0f
                : spread == kWide ? static_cast<float>(r % 20000) / 1000.0f
                : spread == kTies ? static_cast<float>(1 + r % 5) * 1.5f
                                  : static_cast<float>(r % 900) / 1000.0f;
        }
        std::vector<float> candidates;
        for (const float s : plane)
            if (s >= 0) candidates.push_back(s);
        for (const double ratio : {0.0, 0.5, 0.9, 0.99, 1.0})
            for (const bool hysteresis : {false, true}) {
                const auto k = static_cast<std::size_t>(ratio * static_cast<double>(candidates.size() - 1));
                std::vector<float> sorted = candidates;
                std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(k), sorted.end());
                const float high = std::max(sorted[k], 1.0f);
                EdgeMap exact(plane, w, h, high, hysteresis ? high / 2 : high);
                const std::vector<std::uint8_t> want = Painted(exact, w, h);
                if (spread != kFaint) {
                    ASSERT_NE(std::count(want.begin(), want.end(), 255), 0) << "the case should have edges";
                }

                const std::vector<float> tiny(50, 0.01f), huge(50, 1000.0f);
                for (const std::vector<float>* sampled : {static_cast<const std::vector<float>*>(&plane), &tiny, &huge,
                                                          static_cast<const std::vector<float>*>(nullptr)}) {
                    FloatRank sample;
                    if (sampled != nullptr) sample.Count(sampled->data(), sampled->size());
                    EdgeMap map(w, h);
                    SetEdgeThresholds(plane.data(), w, h, candidates.size(), sample, ratio, hysteresis, map);
                    EXPECT_EQ(Painted(map, w, h), want)
                        << "spread " << spread << " ratio " << ratio << " hysteresis " << hysteresis << " sample "
                        << (sampled == &plane  ? "true"
                            : sampled == &tiny ? "low"
                            : sampled == &huge ? "high"
                                               : "none");
                }
            }
    }
}

TEST(EdgeThreshold, ASampleWhoseRangeEndsJustBelowTheQuantileIsCountedAgain)
{
    // Bands of rows of one strength each: 2.2, then 1 (the joinable range of a sample
    // range at 2), 2, 2.5 and no candidates. The quantile is among the 2.5's, its rank past
    // the range smaller than the count of undecided strengths gathered (the 1's and 2's):
    // the try must still see that it lies above the range, else the 2.2's, above the
    // range, would stay strong.
    const int w = 30, h = 20;
    std::vector<float> plane(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const float s = y < 3 ? 2.2f : y < 11 ? 1.0f : y < 14 ? 2.0f : y < 17 ? 2.5f : -1.0f;
        std::fill_n(plane.begin() + static_cast<std::ptrdiff_t>(y) * w, w, s);
    }
    const std::size_t total = static_cast<std::size_t>(w) * 17;
    const std::vector<float> sampled(50, 2.0f);
    FloatRank sample;
    sample.Count(sampled.data(), sampled.size());
    for (const double ratio : {0.85, 0.9, 0.95}) {
        const float high = 2.5f; // the quantile at each ratio
        EdgeMap exact(plane, w, h, high, high / 2);
        const std::vector<std::uint8_t> want = Painted(exact, w, h);
        // The 2.5's and the 2's joined to them; the 2.2's, cut off by the 1's, are none.
        ASSERT_EQ(std::count(want.begin(), want.end(), 255), 3 * 6 * w);
        EdgeMap map(w, h);
        SetEdgeThresholds(plane.data(), w, h, total, sample, ratio, true, map);
        EXPECT_EQ(Painted(map, w, h), want) << "ratio " << ratio;
    }
}

} // namespace
} // namespace ix::gfx
