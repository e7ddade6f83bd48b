// The hand-over of a short job to the workers and back: a copy of a 1000 × 750 colour
// picture's bytes (2.25 MB) in bands of rows through gfx/Parallel, a job of a fraction
// of a millisecond such as an operation's small passes, one after another. Its time
// beside the Bandwidth row's shows what starting the workers and waiting for them costs.
#include "BenchPictures.h"

#include "gfx/Parallel.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace ix;

namespace {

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
