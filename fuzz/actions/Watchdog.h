// Watchdog: ends the fuzzer when one step runs longer than the limit.
//
// The main thread calls Begin before every step (nested steps included) with a
// description of it; a second thread looks every 50 ms and, when the same step has run
// past the limit, prints the description and the seed and ends the process with exit
// code 3: a hang is a finding like a crash.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace ixfuzz {

class Watchdog {
public:
    Watchdog(std::chrono::milliseconds limit, std::uint64_t seed);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void Begin(std::uint64_t step, std::string description);
    // The step running now, with the seed to replay it.
    std::string Description() const;
    // The longest step so far.
    std::chrono::milliseconds Longest() const;
    std::string LongestDescription() const;

private:
    void Watch();

    const std::chrono::milliseconds limit_;
    const std::uint64_t seed_;
    mutable std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::uint64_t step_ = 0;
    std::string description_;
    std::chrono::steady_clock::time_point started_;
    std::chrono::milliseconds longest_{0};
    std::string longestDescription_;
    std::thread thread_;
};

} // namespace ixfuzz
