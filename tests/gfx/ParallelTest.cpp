// The parallel pool: bands cover every row once, small work stays on the caller, an
// exception in a band comes back to the caller, one thread means no workers.
#include "gfx/Parallel.h"
#include "gfx/WorkerThread.h"
#include "support/BandTiling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ix::gfx {
namespace {

struct Calls {
    std::mutex mutex;
    std::vector<std::pair<int, int>> bands;
    std::set<std::thread::id> threads;
};

RowBand Recording(Calls& calls)
{
    return [&calls](int first, int end) {
        std::lock_guard lock(calls.mutex);
        calls.bands.emplace_back(first, end);
        calls.threads.insert(std::this_thread::get_id());
    };
}

using ixtest::ExpectTiled;

TEST(Parallel, BandsCoverEveryRowOnceForEachThreadCount)
{
    for (const int threads : {1, 2, 3, 7}) {
        for (const int rows : {1, 2, 5, 7, 8, 29, 1000}) {
            ScopedParallelSettings settings(threads, 0);
            Calls calls;
            ParallelRows(rows, 1, Recording(calls));
            SCOPED_TRACE(testing::Message() << threads << " threads, " << rows << " rows");
            ExpectTiled(calls.bands, rows);
            EXPECT_LE(static_cast<int>(calls.threads.size()), threads);
            if (threads == 1) {
                EXPECT_EQ(calls.bands.size(), 1u);
            }
        }
    }
}

// Bands that each hold much memory run on at most the threads the caller allows, and on
// the calling thread alone when that is one; every row is still covered once.
TEST(Parallel, BandsRunOnAtMostTheThreadsAllowed)
{
    ScopedParallelSettings settings(7, 0);
    for (const int allowed : {1, 2, 3}) {
        Calls calls;
        std::atomic<int> running{0}, most{0};
        ParallelBands(
            200, 5,
            [&](int first, int end) {
                const int now = ++running;
                for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
                }
                Recording(calls)(first, end);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                --running;
            },
            allowed);
        SCOPED_TRACE(testing::Message() << allowed << " threads allowed");
        ExpectTiled(calls.bands, 200);
        EXPECT_LE(most.load(), allowed);
        EXPECT_LE(static_cast<int>(calls.threads.size()), allowed);
        if (allowed == 1) {
            EXPECT_EQ(*calls.threads.begin(), std::this_thread::get_id());
        }
    }
}

TEST(Parallel, NoRowsCallsNothing)
{
    ScopedParallelSettings settings(4, 0);
    Calls calls;
    ParallelRows(0, 100, Recording(calls));
    ParallelRows(-3, 100, Recording(calls));
    EXPECT_TRUE(calls.bands.empty());
}

TEST(Parallel, SmallWorkStaysOnTheCallingThread)
{
    ScopedParallelSettings settings(4, kMinBandWork);
    Calls calls;
    ParallelRows(100, 100, Recording(calls)); // 10 000 pixel operations
    ASSERT_EQ(calls.bands.size(), 1u);
    EXPECT_EQ(calls.bands[0], std::make_pair(0, 100));
    EXPECT_EQ(*calls.threads.begin(), std::this_thread::get_id());
}

TEST(Parallel, LargeWorkIsSplitIntoBands)
{
    ScopedParallelSettings settings(4, kMinBandWork);
    Calls calls;
    ParallelRows(1000, 4000, Recording(calls));
    EXPECT_GT(calls.bands.size(), 1u);
    ExpectTiled(calls.bands, 1000);
}

// The bands shrink towards the end: the last row's band is among the shortest, so a
// thread that was held up leaves the others little to wait for. None is taller than
// BandRows' bands, none but the last shorter than the finest split, and together they
// cover every row once.
TEST(Parallel, RowBandsShrinkTowardsTheEnd)
{
    constexpr int kRows = 3200;
    constexpr std::int64_t kRowCost = kMinBandWork / 4; // every 4 rows worth a band
    for (const int threads : {2, 7}) {
        ScopedParallelSettings settings(threads, kMinBandWork);
        Calls calls;
        ParallelRows(kRows, kRowCost, Recording(calls));
        SCOPED_TRACE(testing::Message() << threads << " threads");
        ExpectTiled(calls.bands, kRows);
        const int finest = (kRows + threads * kFinestBandsPerThread - 1) / (threads * kFinestBandsPerThread);
        const int tallest = BandRows(kRows, kRowCost);
        for (const auto& [first, end] : calls.bands) {
            EXPECT_LE(end - first, tallest) << first;
            if (end < kRows) {
                EXPECT_GE(end - first, finest) << first;
            }
        }
        const auto last = std::find_if(calls.bands.begin(), calls.bands.end(),
                                       [](const std::pair<int, int>& band) { return band.second == kRows; });
        ASSERT_NE(last, calls.bands.end());
        EXPECT_LE(last->second - last->first, finest);
    }
}

TEST(Parallel, OneThreadRunsEverythingOnTheCaller)
{
    ScopedParallelSettings settings(1, 0);
    Calls calls;
    ParallelRows(1000, 1 << 20, Recording(calls));
    ASSERT_EQ(calls.bands.size(), 1u);
    EXPECT_EQ(*calls.threads.begin(), std::this_thread::get_id());
}

TEST(Parallel, ExceptionOfABandReachesTheCaller)
{
    for (const int threads : {1, 2, 7}) {
        ScopedParallelSettings settings(threads, 0);
        std::atomic<int> calls{0};
        EXPECT_THROW(ParallelRows(64, 1,
                                  [&](int first, int) {
                                      ++calls;
                                      if (first <= 20) throw std::runtime_error("band failed");
                                  }),
                     std::runtime_error);
        EXPECT_GE(calls.load(), 1);
        // The pool is usable again afterwards.
        Calls after;
        ParallelRows(64, 1, Recording(after));
        ExpectTiled(after.bands, 64);
    }
}

TEST(Parallel, CallFromInsideABandRunsThere)
{
    ScopedParallelSettings settings(4, 0);
    std::atomic<int> innerBands{0};
    std::atomic<int> outerRows{0};
    ParallelRows(16, 1, [&](int first, int end) {
        outerRows += end - first;
        const auto self = std::this_thread::get_id();
        ParallelRows(100, 1, [&](int, int) {
            EXPECT_EQ(std::this_thread::get_id(), self);
            ++innerBands;
        });
    });
    EXPECT_EQ(outerRows.load(), 16);
    EXPECT_GE(innerBands.load(), 1);
}

TEST(Parallel, CallersOnSeveralThreadsEachGetAllTheirRows)
{
    ScopedParallelSettings settings(3, 0);
    std::vector<std::thread> callers;
    std::vector<int> sums(4, 0);
    for (int i = 0; i < 4; ++i) {
        callers.emplace_back([&sums, i] {
            for (int repeat = 0; repeat < 50; ++repeat) {
                std::atomic<int> rows{0};
                ParallelRows(97, 1, [&](int first, int end) { rows += end - first; });
                sums[static_cast<std::size_t>(i)] += rows.load();
            }
        });
    }
    for (auto& caller : callers) caller.join();
    for (const int sum : sums) EXPECT_EQ(sum, 97 * 50);
}

TEST(Parallel, StoppedWorkersStartAgain)
{
    ScopedParallelSettings settings(3, 0);
    Calls before;
    ParallelRows(300, 1, Recording(before));
    StopWorkers();
    StopWorkers(); // with none left
    Calls after;
    ParallelRows(300, 1, Recording(after));
    ExpectTiled(after.bands, 300);
}

#ifdef __linux__
// On Windows StopWorkers does not wait for the threads to end: each holds a reference on
// the module that keeps our code loaded until it has left it (WorkerThread.h), so the
// promise below is Linux's alone, where the pool joins its workers.

// The pool's threads now (the tasks under /proc/self/task with the workers' name; a
// sanitizer's runtime may have threads of its own).
int WorkerThreads()
{
    int n = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == kWorkerName) ++n;
    }
    return n;
}

// What the plug-in's "close all" message and the library's unloading (the pool's
// destructor) rely on: when StopWorkers returns, every worker thread has ended, not only
// left the pool; none is still running the library's code on its way out.
TEST(Parallel, StopWorkersLeavesNoWorkerThread)
{
    StopWorkers();
    // Many workers on few processors: some are still on their way out when the last one
    // has left the pool.
    for (int round = 0; round < 20; ++round) {
        {
            ScopedParallelSettings settings(kMaxThreads, 0);
            ParallelRows(1000, 1, [](int, int) {});
        }
        ASSERT_GT(WorkerThreads(), 0);
        StopWorkers();
        ASSERT_EQ(WorkerThreads(), 0) << "round " << round;
    }
}
#endif

TEST(Parallel, ThreadCountFollowsTheSettings)
{
    {
        ScopedParallelSettings settings(7, 0);
        EXPECT_EQ(ParallelThreads(), 7);
    }
    EXPECT_GE(ParallelThreads(), 1);
    EXPECT_LE(ParallelThreads(), kMaxThreads * 4);
}

// Run by ctest with IX_THREADS set (gfx.one_thread); without it there is nothing to check.
TEST(Parallel, EnvironmentSetsTheThreadCount)
{
    const char* text = std::getenv("IX_THREADS");
    if (!text) GTEST_SKIP() << "IX_THREADS is not set";
    EXPECT_EQ(ParallelThreads(), std::atoi(text));
    if (ParallelThreads() == 1) {
        Calls calls;
        ParallelRows(1000, 1 << 20, Recording(calls));
        EXPECT_EQ(calls.bands.size(), 1u);
        EXPECT_EQ(*calls.threads.begin(), std::this_thread::get_id());
    }
}

} // namespace
} // namespace ix::gfx
