// Per-pixel operations on a 4000 × 3000 photo-like picture: a plain copy (the yardstick
// of the memory-bound ones; peer memcpy), negative through a rectangular selection and
// on a plain rectangle (peer cv::bitwise_not), vertical flip (cv::flip), colour count
// (peer: a bit set and popcount, the plain C++ formulation), the Sobel edge magnitude
// (peer: float Sobel per axis and cv::magnitude) and edge detection (peer: Canny, a
// different algorithm of the same purpose).
#include "BenchPictures.h"

#include "gfx/ops/ColorCount.h"
#include "gfx/ops/EdgeDetect.h"
#include "gfx/ops/Flip.h"
#include "gfx/ops/Negative.h"
#include "gfx/ops/Sobel.h"
#include "gfx/view/Selection.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cstring>

using namespace ix;

namespace {

void CopyOurs(benchmark::State& state)
{
    const gfx::Picture& src = bench::Photo();
    gfx::Picture dst = src;
    for (auto _ : state) {
        dst = src;
        benchmark::DoNotOptimize(dst.Row(0));
    }
}
BENCHMARK(CopyOurs)->Name("Copy/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void CopyMemcpy(benchmark::State& state)
{
    const gfx::Picture& src = bench::Photo();
    gfx::Picture dst = src;
    const std::size_t bytes = src.Stride() * static_cast<std::size_t>(src.Height());
    for (auto _ : state) {
        std::memcpy(dst.Row(0), src.Row(0), bytes);
        benchmark::DoNotOptimize(dst.Row(0));
    }
}
BENCHMARK(CopyMemcpy)->Name("Copy/memcpy")->Unit(benchmark::kMillisecond)->UseRealTime();

void NegativeSelectionOurs(benchmark::State& state)
{
    gfx::Picture p = bench::Photo();
    gfx::Selection selection;
    selection.SelectRect(p.Dimensions(), p.Bounds(), 255);
    const gfx::SelectedArea area(selection, {0, 0});
    for (auto _ : state) {
        gfx::Negative(p, area);
        benchmark::DoNotOptimize(p.Row(0));
    }
}
BENCHMARK(NegativeSelectionOurs)->Name("NegativeSelection/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void NegativeRectOurs(benchmark::State& state)
{
    gfx::Picture p = bench::Photo();
    for (auto _ : state) {
        gfx::Negative(p, p.Bounds());
        benchmark::DoNotOptimize(p.Row(0));
    }
}
BENCHMARK(NegativeRectOurs)->Name("NegativeRect/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void FlipOurs(benchmark::State& state)
{
    gfx::Picture p = bench::Photo();
    for (auto _ : state) {
        gfx::Flip(p, gfx::FlipDirection::Vertical);
        benchmark::DoNotOptimize(p.Row(0));
    }
}
BENCHMARK(FlipOurs)->Name("FlipVertical/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void CountOurs(benchmark::State& state)
{
    const gfx::Picture& p = bench::Photo();
    int n = 0;
    for (auto _ : state) {
        n = gfx::CountColors(p, p.Bounds());
        benchmark::DoNotOptimize(n);
    }
    state.counters["colours"] = n;
}
BENCHMARK(CountOurs)->Name("CountColors/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

// The straightforward formulation: set every colour's bit, then count the bits.
void CountBitset(benchmark::State& state)
{
    const gfx::Picture& p = bench::Photo();
    std::vector<std::uint64_t> seen((1u << 24) / 64);
    std::int64_t n = 0;
    for (auto _ : state) {
        std::fill(seen.begin(), seen.end(), 0);
        for (int y = 0; y < p.Height(); ++y) {
            const std::uint8_t* row = p.Row(y);
            for (int x = 0; x < p.Width(); ++x) {
                const std::uint32_t v = row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16;
                seen[v >> 6] |= std::uint64_t{1} << (v & 63);
            }
        }
        n = 0;
        for (const std::uint64_t w : seen) n += std::popcount(w);
        benchmark::DoNotOptimize(n);
    }
    state.counters["colours"] = static_cast<double>(n);
}
BENCHMARK(CountBitset)->Name("CountColors/bitset")->Unit(benchmark::kMillisecond)->UseRealTime();

void SobelOurs(benchmark::State& state)
{
    bench::OnFreshCopies(state, bench::Photo(), [&](gfx::Picture& q) { gfx::Sobel(q); });
}
BENCHMARK(SobelOurs)->Name("Sobel/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void EdgeDetectOurs(benchmark::State& state)
{
    bench::OnFreshCopies(state, bench::Photo(), [&](gfx::Picture& q) { gfx::EdgeDetect(q, 0.9, 0.99, 7, 0.0, true); });
}
BENCHMARK(EdgeDetectOurs)->Name("EdgeDetect/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef IX_HAVE_OPENCV
void NegativeOpenCV(benchmark::State& state)
{
    bench::PeersSingleThreaded();
    gfx::Picture p = bench::Photo();
    cv::Mat m = bench::AsMat(p);
    for (auto _ : state) {
        cv::bitwise_not(m, m);
        benchmark::DoNotOptimize(m.data);
    }
    gfx::Picture ours = bench::Photo(), theirs = bench::Photo();
    gfx::Negative(ours, ours.Bounds());
    cv::Mat t = bench::AsMat(theirs);
    cv::bitwise_not(t, t);
    state.counters["mad"] = bench::MeanAbsDiff(ours, t);
}
BENCHMARK(NegativeOpenCV)->Name("NegativeSelection/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(NegativeOpenCV)->Name("NegativeRect/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();

void FlipOpenCV(benchmark::State& state)
{
    bench::PeersSingleThreaded();
    gfx::Picture p = bench::Photo();
    const cv::Mat in = bench::AsMat(p);
    cv::Mat out;
    for (auto _ : state) {
        cv::flip(in, out, 0);
        benchmark::DoNotOptimize(out.data);
    }
    gfx::Picture ours = bench::Photo();
    gfx::Flip(ours, gfx::FlipDirection::Vertical);
    state.counters["mad"] = bench::MeanAbsDiff(ours, out);
}
BENCHMARK(FlipOpenCV)->Name("FlipVertical/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();

void SobelOpenCV(benchmark::State& state)
{
    bench::PeersSingleThreaded();
    gfx::Picture p = bench::Photo();
    const cv::Mat in = bench::AsMat(p);
    cv::Mat gx, gy, magnitude, out;
    for (auto _ : state) {
        cv::Sobel(in, gx, CV_32F, 1, 0, 3, 1, 0, cv::BORDER_REPLICATE);
        cv::Sobel(in, gy, CV_32F, 0, 1, 3, 1, 0, cv::BORDER_REPLICATE);
        cv::magnitude(gx.reshape(1), gy.reshape(1), magnitude);
        magnitude.reshape(3).convertTo(out, CV_8UC3);
        benchmark::DoNotOptimize(out.data);
    }
    gfx::Picture ours = bench::Photo();
    gfx::Sobel(ours);
    state.counters["mad"] = bench::MeanAbsDiff(ours, out);
}
BENCHMARK(SobelOpenCV)->Name("Sobel/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();

void CannyOpenCV(benchmark::State& state)
{
    bench::PeersSingleThreaded();
    gfx::Picture p = bench::Photo();
    const cv::Mat in = bench::AsMat(p);
    cv::Mat grey, edges;
    for (auto _ : state) {
        cv::cvtColor(in, grey, cv::COLOR_BGR2GRAY);
        cv::Canny(grey, edges, 50, 150);
        benchmark::DoNotOptimize(edges.data);
    }
}
BENCHMARK(CannyOpenCV)->Name("EdgeDetect/opencv-canny")->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
