// PeakMemory: how much memory a benchmark's operation takes at its peak, as the counter
// peak_mb: the process's peak resident size while the operation ran, less what it held
// before. The peak is reset first (Linux's clear_refs), so earlier benchmarks do not count.
// It includes the copy of the picture the operation works on and every thread's scratch.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace ix::bench {

class PeakMemory {
public:
    PeakMemory()
    {
        std::ofstream("/proc/self/clear_refs") << "5";
        before_ = StatusKb("VmRSS:");
    }

    // Sets the counter; nothing when the system does not tell (before_ or the peak is 0).
    void Report(benchmark::State& state) const
    {
        const std::int64_t peak = StatusKb("VmHWM:");
        if (before_ > 0 && peak > 0) state.counters["peak_mb"] = static_cast<double>(peak - before_) / 1024.0;
    }

private:
    // A "Name:  <n> kB" line of /proc/self/status; 0 when absent.
    static std::int64_t StatusKb(const std::string& name)
    {
        std::ifstream status("/proc/self/status");
        std::string key;
        std::int64_t kb = 0;
        while (status >> key) {
            if (key == name && status >> kb) return kb;
            status.ignore(1 << 12, '\n');
        }
        return 0;
    }

    std::int64_t before_ = 0;
};

} // namespace ix::bench
