// The costs of the pool of gfx/Parallel itself, apart from any operation.
//
// The cost of handing work to the pool's threads: ParallelBands over two bands that do
// nothing but note when they start, so the time is the hand-over and the wait for the
// last band alone. The counter late_us is how long after the call the later of the two
// bands started: on one thread the time the first took, with workers the time a worker
// needs to wake and take its band. "idle" rows let the workers fall asleep first (as
// between two operations a user starts), "back to back" rows call again at once (as the
// passes of one operation do). Every pass of an operation pays this once; an operation of
// a few milliseconds split over two threads loses late_us of its speed-up each pass.
#include "gfx/Parallel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <thread>

using namespace ix;

namespace {

using Clock = std::chrono::steady_clock;

void HandOver(benchmark::State& state, bool idle)
{
    double late = 0;
    for (auto _ : state) {
        if (idle) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            state.ResumeTiming();
        }
        std::array<std::atomic<Clock::rep>, 2> started{};
        const Clock::time_point call = Clock::now();
        gfx::ParallelBands(2, 1, [&](int first, int) {
            started[static_cast<std::size_t>(first)] = Clock::now().time_since_epoch().count();
        });
        const Clock::rep last = std::max(started[0].load(), started[1].load());
        late += std::chrono::duration<double, std::micro>(Clock::duration(last) - call.time_since_epoch()).count();
    }
    state.counters["late_us"] = late / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

} // namespace

// A fixed count for the idle row: its pauses do not count towards the timed minimum.
BENCHMARK_CAPTURE(HandOver, idle, true)
    ->Name("ParallelHandOver/ours/idle")
    ->Iterations(300)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(HandOver, back_to_back, false)
    ->Name("ParallelHandOver/ours/back_to_back")
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
