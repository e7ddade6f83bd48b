/*
 * Times each step of the action fuzzer from a second thread and ends the process with exit code 3
 * when one step runs past the limit. Begin runs on the main thread: it closes the running step,
 * keeping the longest so far, and starts timing the next. Watch wakes about every 50 ms and
 * compares the current step's age with the limit. Both share every step field under mutex_, and
 * the destructor sets stopping_ and wakes the thread before joining it.
 */
#include "Watchdog.h"

#include "Stage.h"

#include <cstdio>

namespace ixfuzz {

// thread_ is the last member, so Watch starts only after every field it reads is set. Until the
// first Begin, the time since construction counts as a step with an empty description.
Watchdog::Watchdog(std::chrono::milliseconds limit, std::uint64_t seed)
    : limit_(limit), seed_(seed), started_(std::chrono::steady_clock::now()), thread_([this] { Watch(); })
{
}

Watchdog::~Watchdog()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    thread_.join();
}

void Watchdog::Begin(std::uint64_t step, std::string description)
{
    const auto now = std::chrono::steady_clock::now();
    const std::lock_guard lock(mutex_);
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(now - started_);
    if (spent > longest_) {
        longest_ = spent;
        longestDescription_ = description_;
    }
    step_ = step;
    description_ = std::move(description);
    started_ = now;
}

std::chrono::milliseconds Watchdog::Longest() const
{
    const std::lock_guard lock(mutex_);
    return longest_;
}

std::string Watchdog::Description() const
{
    // Also called from a crash report, where the crashed thread may hold the lock.
    const std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return "seed " + std::to_string(seed_) + ", (the step is being recorded)";
    return "seed " + std::to_string(seed_) + ", " + description_;
}

std::string Watchdog::LongestDescription() const
{
    const std::lock_guard lock(mutex_);
    return longestDescription_;
}

void Watchdog::Watch()
{
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        stop_.wait_for(lock, std::chrono::milliseconds(50));
        if (stopping_) break;
        const auto spent = std::chrono::steady_clock::now() - started_;
        if (spent > limit_) {
            std::fprintf(stderr, "action fuzzer: HANG: step %llu ran over %lld ms (seed %llu)\n  %s\n",
                         static_cast<unsigned long long>(step_), static_cast<long long>(limit_.count()),
                         static_cast<unsigned long long>(seed_), description_.c_str());
            std::fprintf(stderr, "%s", OpenWindows().c_str());
            std::fflush(stderr);
            EndProcess(3);
        }
    }
}

} // namespace ixfuzz
