// Counts gathered in bands: every row counted once, the parts added in band order, and no
// more parts than asked for, whatever the thread count.
#include "gfx/BandTotals.h"
#include "support/BandTiling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

namespace ix::gfx {
namespace {

// A part that remembers the bands it counted, so that the total shows the order of adding.
using Bands = std::vector<std::pair<int, int>>;

// Runs TotalOverBands with a band callback that appends its (first, end) pair and bumps calls, and
// a joiner that appends each part in the order it is given. The result therefore lists the bands
// in adding order, and its size equals the number of band calls.
Bands Gathered(int rows, int maxParts, std::atomic<int>& calls)
{
    return TotalOverBands<Bands>(
        rows, 1,
        [&](int first, int end, Bands& part) {
            // Atomic because bands of one total may run on different threads at the same time.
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
            // Each band call adds exactly one pair, so a size different from calls means a part
            // was lost or joined twice.
            ASSERT_EQ(static_cast<int>(bands.size()), calls.load());
            // Pairs sort by their first row, so sorted means each part was joined after every part
            // with lower rows.
            EXPECT_TRUE(std::is_sorted(bands.begin(), bands.end())) << "the parts were added in band order";
            ixtest::ExpectTiled(bands, rows);
            // One thread or a small picture may use a single band; only several threads over at
            // least 100 rows must split.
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
            // The cap bounds the band calls, yet the last band still ends at rows: fewer parts
            // mean wider bands, not dropped rows.
            EXPECT_EQ(bands.empty() ? 0 : bands.back().second, rows);
        }
    }
}

TEST(BandTotals, NoRowsGiveAnEmptyTotal)
{
    std::atomic<int> calls{0};
    EXPECT_TRUE(Gathered(0, 4, calls).empty());
    // A negative row count behaves like zero: no band call and an empty total.
    EXPECT_TRUE(Gathered(-3, 4, calls).empty());
    EXPECT_EQ(calls.load(), 0);
}

// A pooled part: the bands it counted and how many bands hold it at once (never more than
// one).
struct Pooled {
    Bands bands;
    // Counts the bands holding the part at this moment. mostHolders is written only by a band that
    // holds the part and is read after the run.
    std::atomic<int> holders{0};
    int mostHolders = 0;
};

TEST(BandTotals, PooledPartsCountEveryRowOnceOneBandAtATime)
{
    for (const int threads : {1, 2, 7}) {
        const ScopedParallelSettings settings(threads, 0);
        for (const int maxParts : {1, 2, 3, 7, 100}) {
            for (const int rows : {1, 2, 10, 997}) {
                SCOPED_TRACE(testing::Message() << rows << " rows, " << threads << " threads, at most " << maxParts);
                const std::vector<Pooled> parts =
                    PooledPartsOverBands<Pooled>(rows, 1, maxParts, [](int first, int end, Pooled& part) {
                        // The increment returns how many bands hold this part now, so a value of 2
                        // would show two bands sharing it at once.
                        const int holders = ++part.holders;
                        part.mostHolders = std::max(part.mostHolders, holders);
                        part.bands.emplace_back(first, end);
                        // Long enough for another band to try the same part if it could.
                        std::this_thread::sleep_for(std::chrono::microseconds(50));
                        --part.holders;
                    });
                // Parts come from a pool no larger than the smaller of the cap and the thread
                // count. For example, 2 threads with a cap of 100 give at most 2 parts, and even
                // one row needs one part.
                EXPECT_LE(static_cast<int>(parts.size()), std::min(maxParts, threads));
                EXPECT_GE(parts.size(), 1u);
                Bands all;
                for (const Pooled& part : parts) {
                    EXPECT_LE(part.mostHolders, 1) << "two bands counted into one part at once";
                    all.insert(all.end(), part.bands.begin(), part.bands.end());
                }
                ixtest::ExpectTiled(all, rows);
                if (threads > 1 && rows >= 100) {
                    EXPECT_GT(all.size(), 1u) << "the rows were split";
                }
            }
        }
    }
}

TEST(BandTotals, PooledPartsOfNoRowsAreEmpty)
{
    int calls = 0;
    // With no rows no band runs, so whatever parts the vector holds must all be empty.
    const std::vector<Bands> parts = PooledPartsOverBands<Bands>(0, 1, 4, [&](int, int, Bands&) { ++calls; });
    EXPECT_EQ(calls, 0);
    for (const Bands& part : parts) EXPECT_TRUE(part.empty());
}

} // namespace
} // namespace ix::gfx
