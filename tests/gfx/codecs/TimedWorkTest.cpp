// TimedWork: work that ends in time gives its picture or its error; work that blocks
// leaves the caller after the timeout, is asked to cancel, and stays alive (shared) until
// its worker lets go of it, however late that is.
#include "gfx/codecs/TimedWork.h"
#include "gfx/GfxError.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace ix::gfx::codecs {
namespace {

using namespace std::chrono_literals;

// Blocks in Run until released (by Cancel when `cancelReleases`, or by the test).
class BlockingWork : public CancellableWork {
public:
    explicit BlockingWork(bool cancelReleases) : cancelReleases_(cancelReleases) {}
    Picture Run() override
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return released_; });
        return Picture(Size{3, 2});
    }
    void Cancel() noexcept override
    {
        const std::lock_guard lock(mutex_);
        cancelled_ = true;
        if (cancelReleases_) released_ = true;
        changed_.notify_all();
    }
    void Release()
    {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    // Waits (bounded, so a fault fails the test instead of hanging it) for Cancel.
    bool AwaitCancel()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return cancelled_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool cancelReleases_;
    bool released_ = false;
    bool cancelled_ = false;
};

class InstantWork : public CancellableWork {
public:
    explicit InstantWork(bool fail) : fail_(fail) {}
    Picture Run() override
    {
        if (fail_) throw GfxError("Video: damaged");
        return Picture(Size{5, 4});
    }
    void Cancel() noexcept override { cancelled = true; }
    bool cancelled = false;

private:
    bool fail_;
};

// Waits (bounded) until the last owner of the work let go of it.
bool AwaitRelease(const std::weak_ptr<CancellableWork>& work)
{
    for (int i = 0; i < 1000 && !work.expired(); ++i) std::this_thread::sleep_for(10ms);
    return work.expired();
}

TEST(TimedWork, WorkThatEndsInTimeGivesItsPictureOrItsError)
{
    auto good = std::make_shared<InstantWork>(false);
    const auto picture = RunWithTimeout(good, 10s);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->Dimensions(), (Size{5, 4}));
    EXPECT_FALSE(good->cancelled);

    auto bad = std::make_shared<InstantWork>(true);
    EXPECT_THROW(RunWithTimeout(bad, 10s), GfxError);
    EXPECT_FALSE(bad->cancelled);
}

TEST(TimedWork, BlockedWorkIsCancelledAndLeftAliveUntilItsWorkerEnds)
{
    // Cancelling unblocks the work, as a flushed reader does.
    {
        auto work = std::make_shared<BlockingWork>(true);
        const std::weak_ptr<CancellableWork> watch = work;
        EXPECT_FALSE(RunWithTimeout(work, 50ms).has_value());
        EXPECT_TRUE(work->AwaitCancel());
        work.reset();
        EXPECT_TRUE(AwaitRelease(watch)) << "the worker never let go of the work";
    }
    // Cancelling does not help: the caller has returned all the same, and the work lives
    // on with its worker until that ends.
    {
        auto work = std::make_shared<BlockingWork>(false);
        const std::weak_ptr<CancellableWork> watch = work;
        BlockingWork* raw = work.get();
        EXPECT_FALSE(RunWithTimeout(work, 50ms).has_value());
        EXPECT_TRUE(raw->AwaitCancel());
        work.reset();
        std::this_thread::sleep_for(20ms);
        EXPECT_FALSE(watch.expired()) << "freed while its worker still runs";
        raw->Release();
        EXPECT_TRUE(AwaitRelease(watch));
    }
}

} // namespace
} // namespace ix::gfx::codecs
