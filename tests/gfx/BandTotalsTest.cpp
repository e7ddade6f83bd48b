// Counts gathered in bands: every row counted once, the parts added in band order, and no
// more parts than asked for, whatever the thread count.
#include "gfx/BandTotals.h"
#include "support/BandTiling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

namespace ix::gfx {
namespace {

// A part that remembers the bands it counted, so that the total shows the order of adding.
using Bands = std::vector<std::pair<int, int>>;

Bands Gathered(int rows, int maxParts, std::atomic<int>& calls)
{
    return TotalOverBands<Bands>(
        rows, 1,
        [&](int first, int end, Bands& part) {
            ++calls;
            part.emplace_back(first, end);
        },
        [](Bands& total, const Bands& part) { total.insert(total.end(), part.begin(), part.end()); }, maxParts);
}

TEST(BandTotals, EveryRowOnceAndThePartsInBandOrder)
{
    for (const int threads : {1, 2, 7}) {
        const ScopedParallelSettings settings(threads, 0);
        for (const int rows : {1, 2, 5, 100, 1001}) {
            SCOPED_TRACE(testing::Message() << rows << " rows, " << threads << " threads");
            std::atomic<int> calls{0};
            const Bands bands = Gathered(rows, kMaxThreads * 4, calls);
            ASSERT_EQ(static_cast<int>(bands.size()), calls.load());
            EXPECT_TRUE(std::is_sorted(bands.begin(), bands.end())) << "the parts were added in band order";
            ixtest::ExpectTiled(bands, rows);
            if (threads > 1 && rows >= 100) {
                EXPECT_GT(bands.size(), 1u) << "the rows were split";
            }
        }
    }
}

TEST(BandTotals, NoMorePartsThanAllowed)
{
    const ScopedParallelSettings settings(7, 0);
    for (const int maxParts : {1, 2, 3, 7}) {
        for (const int rows : {1, 10, 997}) {
            SCOPED_TRACE(testing::Message() << rows << " rows, at most " << maxParts);
            std::atomic<int> calls{0};
            const Bands bands = Gathered(rows, maxParts, calls);
            EXPECT_LE(calls.load(), maxParts);
            EXPECT_EQ(bands.empty() ? 0 : bands.back().second, rows);
        }
    }
}

TEST(BandTotals, NoRowsGiveAnEmptyTotal)
{
    std::atomic<int> calls{0};
    EXPECT_TRUE(Gathered(0, 4, calls).empty());
    EXPECT_TRUE(Gathered(-3, 4, calls).empty());
    EXPECT_EQ(calls.load(), 0);
}

} // namespace
} // namespace ix::gfx
