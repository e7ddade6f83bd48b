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

void BandwidthOurs(benchmark::State& state)
{
    const int rows = bench::kPhoto.height;
    const std::size_t rowBytes = static_cast<std::size_t>(bench::kPhoto.width) * 3;
    // Both buffers written once before timing, so that no page is first touched inside.
    std::vector<std::uint8_t> from(rowBytes * static_cast<std::size_t>(rows), 1);
    std::vector<std::uint8_t> to(from.size(), 2);
    for (auto _ : state) {
        gfx::ParallelRows(rows, bench::kPhoto.width, [&](int first, int end) {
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
BENCHMARK(BandwidthOurs)->Name("Bandwidth/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
