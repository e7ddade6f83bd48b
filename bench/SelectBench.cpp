// Selecting on a 4000 × 3000 scene (a uniform background over three quarters, photo-like
// discs on it): the magic wand on the background, exclusive (peer: cv::floodFill into a
// mask with a fixed range), inclusive (peer: that flood and a flood of the outside to
// fill the holes) and global (peer: cv::inRange); and feathering a large ellipse by 10
// pixels (peer: two cv::blur box passes of the same width over the mask).
#include "BenchPictures.h"

#include "gfx/view/MagicWand.h"
#include "gfx/view/Selection.h"

#include <benchmark/benchmark.h>

using namespace ix;

namespace {

constexpr int kTolerance = 15;
constexpr gfx::Point kSeed{0, 0};

const gfx::Picture& Scene()
{
    static const gfx::Picture scene = bench::FloodScene(bench::kPhoto);
    return scene;
}

void WandOurs(benchmark::State& state, gfx::MagicWandMode mode)
{
    const gfx::Picture& p = Scene();
    // The form the view's click calls: a new result each time.
    std::vector<std::uint8_t> marks;
    for (auto _ : state) {
        marks = gfx::MagicWandMarks(p, kSeed, kTolerance, mode);
        benchmark::DoNotOptimize(marks.data());
    }
    // Counted outside the timing: the peers are not timed counting theirs either.
    state.counters["pixels"] = static_cast<double>(std::count(marks.begin(), marks.end(), 1));
}
BENCHMARK_CAPTURE(WandOurs, exclusive, gfx::MagicWandMode::Exclusive)
    ->Name("WandExclusive/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(WandOurs, inclusive, gfx::MagicWandMode::Inclusive)
    ->Name("WandInclusive/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(WandOurs, global, gfx::MagicWandMode::Global)
    ->Name("WandGlobal/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void FeatherOurs(benchmark::State& state)
{
    const gfx::Picture& p = Scene();
    gfx::Selection selection;
    for (auto _ : state) {
        state.PauseTiming();
        selection.SelectEllipse(p.Dimensions(), {200, 200, p.Width() - 200, p.Height() - 200}, 255);
        state.ResumeTiming();
        selection.Feather(10);
        benchmark::DoNotOptimize(selection.Row(0));
    }
}
BENCHMARK(FeatherOurs)->Name("Feather/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef IX_HAVE_OPENCV
void WandOpenCV(benchmark::State& state, gfx::MagicWandMode mode)
{
    bench::PeersSingleThreaded();
    gfx::Picture p = Scene();
    const cv::Mat in = bench::AsMat(p);
    const cv::Vec3b seed = in.at<cv::Vec3b>(kSeed.y, kSeed.x);
    const cv::Scalar range = cv::Scalar::all(kTolerance);
    cv::Mat mask, outside, result;
    for (auto _ : state) {
        if (mode == gfx::MagicWandMode::Global) {
            cv::inRange(in, cv::Scalar(seed) - range, cv::Scalar(seed) + range, result);
        } else {
            mask = cv::Mat::zeros(in.rows + 2, in.cols + 2, CV_8UC1);
            cv::floodFill(in, mask, cv::Point(kSeed.x, kSeed.y), cv::Scalar(), nullptr, range, range,
                          4 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (1 << 8));
            result = mask(cv::Rect(1, 1, in.cols, in.rows));
            if (mode == gfx::MagicWandMode::Inclusive) {
                // The outside: the complement flooded from a one-pixel frame around it.
                // Isolated: without it the frame is taken from the mask around the view,
                // whose border floodFill has set, and the outside flood fills the area.
                cv::Mat frame;
                cv::copyMakeBorder(result, frame, 1, 1, 1, 1, cv::BORDER_CONSTANT | cv::BORDER_ISOLATED, 0);
                outside = cv::Mat::zeros(frame.rows + 2, frame.cols + 2, CV_8UC1);
                cv::floodFill(frame, outside, cv::Point(0, 0), cv::Scalar(), nullptr, cv::Scalar(), cv::Scalar(),
                              4 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (1 << 8));
                cv::compare(outside(cv::Rect(2, 2, in.cols, in.rows)), 0, result, cv::CMP_EQ);
            }
        }
        benchmark::DoNotOptimize(result.data);
    }
    const std::vector<std::uint8_t> ours = gfx::MagicWandMarks(p, kSeed, kTolerance, mode);
    const cv::Mat mine(in.rows, in.cols, CV_8UC1, const_cast<std::uint8_t*>(ours.data()));
    state.counters["pixels"] = cv::countNonZero(result);
    state.counters["differ"] = cv::countNonZero((mine != 0) != (result != 0));
}
BENCHMARK_CAPTURE(WandOpenCV, exclusive, gfx::MagicWandMode::Exclusive)
    ->Name("WandExclusive/opencv")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(WandOpenCV, inclusive, gfx::MagicWandMode::Inclusive)
    ->Name("WandInclusive/opencv")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(WandOpenCV, global, gfx::MagicWandMode::Global)
    ->Name("WandGlobal/opencv")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void FeatherOpenCV(benchmark::State& state)
{
    bench::PeersSingleThreaded();
    const gfx::Picture& p = Scene();
    gfx::Selection selection;
    selection.SelectEllipse(p.Dimensions(), {200, 200, p.Width() - 200, p.Height() - 200}, 255);
    const cv::Mat mask(p.Height(), p.Width(), CV_8UC1, const_cast<std::uint8_t*>(selection.Row(0)));
    const cv::Size box(2 * 5 + 1, 2 * 5 + 1); // two passes of half the radius each
    cv::Mat a, b;
    for (auto _ : state) {
        cv::blur(mask, a, box, cv::Point(-1, -1), cv::BORDER_REPLICATE);
        cv::blur(a, b, box, cv::Point(-1, -1), cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(b.data);
    }
    selection.Feather(10);
    const cv::Mat mine(p.Height(), p.Width(), CV_8UC1, const_cast<std::uint8_t*>(selection.Row(0)));
    state.counters["mad"] = cv::norm(mine, b, cv::NORM_L1) / static_cast<double>(b.total());
}
BENCHMARK(FeatherOpenCV)->Name("Feather/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
