// The working-memory ceiling of one operation: buffers that add up past it are refused,
// and per-thread scratch limits how many threads may work at once.
#include "gfx/WorkingMemory.h"
#include "gfx/GfxError.h"
#include "gfx/Parallel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace ix::gfx {
namespace {

constexpr std::uint64_t kCeiling = Picture::kMaxBytes;

TEST(WorkingMemory, BuffersPastTheCeilingAreRefused)
{
    EXPECT_NO_THROW(CheckWorkingMemory({kCeiling / 2, kCeiling / 2}, "test"));
    EXPECT_THROW(CheckWorkingMemory({kCeiling / 2, kCeiling / 2 + 1}, "test"), GfxError);
    // A saturated size (an overflowing product) is refused, not wrapped around.
    EXPECT_EQ(BufferBytes(std::numeric_limits<std::int64_t>::max(), 3, 4), std::numeric_limits<std::uint64_t>::max());
    EXPECT_THROW(CheckWorkingMemory({1, BufferBytes(std::numeric_limits<std::int64_t>::max(), 3, 4)}, "test"),
                 GfxError);
}

TEST(WorkingMemory, PerThreadScratchLimitsTheThreads)
{
    ScopedParallelSettings settings(7, 0);
    struct Case {
        std::uint64_t held, perThread;
        int threads;
    };
    const Case cases[] = {
        {0, 0, 7},                                  // no scratch: every thread
        {0, 1 << 20, 7},                            // small scratch: every thread
        {kCeiling - 3 * (1 << 20), 1 << 20, 3},     // room for three
        {kCeiling - 3 * (1 << 20) + 1, 1 << 20, 2}, // one byte short of three
        {kCeiling / 2, kCeiling, 1},                // not even one more fits: the caller alone
        {kCeiling, 1, 1},                           // the operation holds the ceiling already
        {std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<std::uint64_t>::max(), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThreadsWithinMemory(c.held, c.perThread), c.threads) << c.held << " held, " << c.perThread;
}

} // namespace
} // namespace ix::gfx
