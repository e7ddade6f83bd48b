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
#include "BenchPictures.h"

#include "gfx/Parallel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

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

namespace {

// The hand-over of a short job to the workers and back: a copy of a 1000 × 750 colour
// picture's bytes (2.25 MB) in bands of rows through gfx/Parallel, a job of a fraction
// of a millisecond such as an operation's small passes, one after another. Its time
// beside the Bandwidth row's shows what starting the workers and waiting for them costs.
void HandOffOurs(benchmark::State& state)
{
    const int rows = bench::kQuarter.height;
    const std::size_t rowBytes = static_cast<std::size_t>(bench::kQuarter.width) * 3;
    std::vector<std::uint8_t> from(rowBytes * static_cast<std::size_t>(rows), 1);
    std::vector<std::uint8_t> to(from.size(), 2);
    for (auto _ : state) {
        gfx::ParallelRows(rows, bench::kQuarter.width, [&](int first, int end) {
            const std::size_t at = rowBytes * static_cast<std::size_t>(first);
            std::memcpy(to.data() + at, from.data() + at, rowBytes * static_cast<std::size_t>(end - first));
        });
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(HandOffOurs)->Name("HandOff/ours")->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
