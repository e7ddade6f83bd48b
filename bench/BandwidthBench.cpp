// The machine's ceiling for an operation that streams whole pictures through memory: a
// copy of a 4000 × 3000 colour picture's bytes (36 MB) into another buffer of that size,
// in bands of rows through gfx/Parallel like the operations. On one thread it is what one
// core can move; in the all-core table its speed-up is the most that adding threads can
// give a pass that reads and writes each byte once, whatever its arithmetic. The counter
// gb_s is the bytes read and written per second.
#include "BenchPictures.h"

#include "gfx/Parallel.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace ix;

namespace {

// Copies the bytes of a colour picture of `size` into another buffer in bands of rows
// through gfx/Parallel, once an iteration; counts the bytes read and written per second.
void BandedCopy(benchmark::State& state, gfx::Size size)
{
    const int rows = size.height;
    const std::size_t rowBytes = static_cast<std::size_t>(size.width) * 3;
    // Both buffers written once before timing, so that no page is first touched inside.
    std::vector<std::uint8_t> from(rowBytes * static_cast<std::size_t>(rows), 1);
    std::vector<std::uint8_t> to(from.size(), 2);
    for (auto _ : state) {
        gfx::ParallelRows(rows, size.width, [&](int first, int end) {
            const std::size_t at = rowBytes * static_cast<std::size_t>(first);
            std::memcpy(to.data() + at, from.data() + at, rowBytes * static_cast<std::size_t>(end - first));
        });
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    const double moved = 2.0 * static_cast<double>(from.size());
    state.counters["gb_s"] =
        benchmark::Counter(moved * static_cast<double>(state.iterations()) / 1e9, benchmark::Counter::kIsRate);
}

void BandwidthOurs(benchmark::State& state) { BandedCopy(state, bench::kPhoto); }
BENCHMARK(BandwidthOurs)->Name("Bandwidth/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

// The hand-over of a short job to the workers and back: the same banded copy of a
// 1000 × 750 picture (2.25 MB), a job of a fraction of a millisecond such as an
// operation's small passes, one after another. Its time beside the Bandwidth row's shows
// what starting the workers and waiting for them costs.
void HandOffOurs(benchmark::State& state) { BandedCopy(state, bench::kQuarter); }
BENCHMARK(HandOffOurs)->Name("HandOff/ours")->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
