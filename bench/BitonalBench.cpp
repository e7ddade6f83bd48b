// Cleaning a 4000 × 3000 black-and-white page with text-like strokes and specks: one
// pass of noise removal (peer: the same neighbour-count rule in OpenCV on a byte plane,
// boxFilter and comparisons) and removal of isolated groups of up to 8 pixels (peer:
// cv::connectedComponentsWithStats and a lookup of the small labels).
#include "BenchPictures.h"

#include "gfx/ops/IsolatedPixels.h"
#include "gfx/ops/RemoveNoise.h"

#include <benchmark/benchmark.h>

using namespace ix;

namespace {

const gfx::Picture& Page()
{
    static const gfx::Picture page = bench::SpeckledPage(bench::kPhoto);
    return page;
}

void RemoveNoiseOurs(benchmark::State& state)
{
    bench::OnFreshCopies(state, Page(), [&](gfx::Picture& q) { gfx::RemoveNoise(q, 1, false, q.Bounds()); });
}
BENCHMARK(RemoveNoiseOurs)->Name("RemoveNoise/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void IsolatedOurs(benchmark::State& state)
{
    bench::OnFreshCopies(state, Page(), [&](gfx::Picture& q) { gfx::RemoveIsolatedPixels(q, 0, 8, q.Bounds()); });
}
BENCHMARK(IsolatedOurs)->Name("IsolatedPixels/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef IX_HAVE_OPENCV
// How many byte-plane pixels differ from our (black-and-white) result.
double Disagreeing(const gfx::Picture& ours, const cv::Mat& blackPlane)
{
    const std::vector<std::uint8_t> mine = bench::BlackPlane(ours);
    const cv::Mat m(ours.Height(), ours.Width(), CV_8UC1, const_cast<std::uint8_t*>(mine.data()));
    return cv::countNonZero(m != blackPlane);
}

void RemoveNoiseOpenCV(benchmark::State& state)
{
    bench::PeersSingleThreaded();
    std::vector<std::uint8_t> plane = bench::BlackPlane(Page());
    const cv::Mat fg(Page().Height(), Page().Width(), CV_8UC1, plane.data());
    cv::Mat count, specks, holes, out;
    for (auto _ : state) {
        // Neighbours outside count as background: a zero border.
        cv::boxFilter(fg, count, CV_8U, cv::Size(3, 3), cv::Point(-1, -1), false, cv::BORDER_CONSTANT);
        // count includes the pixel itself: a speck has count < 3, a hole count >= 7.
        cv::compare(count, 3, specks, cv::CMP_LT);
        cv::compare(count, 7, holes, cv::CMP_GE);
        cv::bitwise_and(specks, fg, specks);
        out = fg.clone();
        out.setTo(0, specks);
        out.setTo(1, holes);
        benchmark::DoNotOptimize(out.data);
    }
    gfx::Picture ours = Page();
    gfx::RemoveNoise(ours, 1, false, ours.Bounds());
    state.counters["differ"] = Disagreeing(ours, out);
}
BENCHMARK(RemoveNoiseOpenCV)->Name("RemoveNoise/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();

void IsolatedOpenCV(benchmark::State& state)
{
    bench::PeersSingleThreaded();
    std::vector<std::uint8_t> plane = bench::BlackPlane(Page());
    const cv::Mat fg(Page().Height(), Page().Width(), CV_8UC1, plane.data());
    cv::Mat labels, stats, centroids, out;
    for (auto _ : state) {
        const int n = cv::connectedComponentsWithStats(fg, labels, stats, centroids, 8, CV_32S);
        std::vector<std::uint8_t> keep(static_cast<std::size_t>(n));
        for (int i = 1; i < n; ++i) keep[static_cast<std::size_t>(i)] = stats.at<int>(i, cv::CC_STAT_AREA) > 8;
        out.create(fg.size(), CV_8UC1);
        for (int y = 0; y < fg.rows; ++y) {
            const int* l = labels.ptr<int>(y);
            std::uint8_t* o = out.ptr<std::uint8_t>(y);
            for (int x = 0; x < fg.cols; ++x) o[x] = keep[static_cast<std::size_t>(l[x])];
        }
        benchmark::DoNotOptimize(out.data);
    }
    gfx::Picture ours = Page();
    gfx::RemoveIsolatedPixels(ours, 0, 8, ours.Bounds());
    state.counters["differ"] = Disagreeing(ours, out);
}
BENCHMARK(IsolatedOpenCV)->Name("IsolatedPixels/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
