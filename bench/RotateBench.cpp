// Turning a 4000 × 3000 photo-like layer by 3.7° into its whole turned box: our smooth
// turn (bilinear, antialiased edges, with the coverage as alpha) and the nearest-pixel
// draft, beside cv::warpAffine bilinear and nearest into the same box.
#include "BenchPictures.h"

#include "gfx/Turn.h"
#include "gfx/ops/Rotate.h"

#include <benchmark/benchmark.h>

#include <numbers>

using namespace ix;

namespace {

constexpr double kDegrees = 3.7;

const gfx::Picture& Photo()
{
    static const gfx::Picture photo = bench::PhotoLike(bench::kPhoto, 11);
    return photo;
}

void TurnOurs(benchmark::State& state, gfx::TurnFilter filter)
{
    const gfx::Picture& src = Photo();
    const gfx::Rect shown = src.Bounds();
    const gfx::Rect box = gfx::TurnedBox(shown, kDegrees);
    gfx::Picture out;
    for (auto _ : state) {
        gfx::TurnInto(src, shown, kDegrees, box, filter, out);
        benchmark::DoNotOptimize(out.Row(0));
    }
}
BENCHMARK_CAPTURE(TurnOurs, smooth, gfx::TurnFilter::Smooth)
    ->Name("TurnSmooth/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
void TurnThreads(benchmark::State& state)
{
    const auto threads = bench::ThreadsOf(state);
    TurnOurs(state, gfx::TurnFilter::Smooth);
}
BENCHMARK(TurnThreads)->Name("TurnSmooth/ours")->Apply(bench::OnThreads);

BENCHMARK_CAPTURE(TurnOurs, nearest, gfx::TurnFilter::Nearest)
    ->Name("TurnNearest/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef IX_HAVE_OPENCV
void TurnOpenCV(benchmark::State& state, int interpolation, gfx::TurnFilter ours)
{
    bench::PeersSingleThreaded();
    gfx::Picture src = Photo();
    const cv::Mat in = bench::AsMat(src);
    const gfx::Rect box = gfx::TurnedBox(src.Bounds(), kDegrees);
    // The same turn: about the picture's centre, counter-clockwise on the screen, into
    // the box (whose origin is box.left, box.top in the picture's coordinates).
    cv::Mat m = cv::getRotationMatrix2D(cv::Point2f(src.Width() / 2.0f, src.Height() / 2.0f), kDegrees, 1.0);
    m.at<double>(0, 2) -= box.left;
    m.at<double>(1, 2) -= box.top;
    cv::Mat out;
    for (auto _ : state) {
        cv::warpAffine(in, out, m, cv::Size(box.Width(), box.Height()), interpolation, cv::BORDER_CONSTANT);
        benchmark::DoNotOptimize(out.data);
    }
    gfx::Picture mine;
    gfx::TurnInto(src, src.Bounds(), kDegrees, box, ours, mine);
    // Compared where our result is fully opaque (the edges differ by design).
    for (int y = 0; y < mine.Height(); ++y)
        for (int x = 0; x < mine.Width(); ++x)
            if (mine.AlphaRow(y)[x] != 255)
                out.at<cv::Vec3b>(y, x) = cv::Vec3b(mine.BgrRow(y)[x].b, mine.BgrRow(y)[x].g, mine.BgrRow(y)[x].r);
    state.counters["mad"] = bench::MeanAbsDiff(mine, out);
}
BENCHMARK_CAPTURE(TurnOpenCV, smooth, cv::INTER_LINEAR, gfx::TurnFilter::Smooth)
    ->Name("TurnSmooth/opencv")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(TurnOpenCV, nearest, cv::INTER_NEAREST, gfx::TurnFilter::Nearest)
    ->Name("TurnNearest/opencv")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

} // namespace

namespace {

// A whole picture turned (the straightening of a scanned page), and turned and cropped
// to its largest upright rectangle, beside cv::warpAffine bilinear into the turned size.
void RotatedOurs(benchmark::State& state, bool crop)
{
    const gfx::Picture& src = Photo();
    if (crop) {
        bench::OnFreshCopies(state, src, [](gfx::Picture& p) { gfx::RotateAndCrop(p, kDegrees, true); });
        return;
    }
    for (auto _ : state) {
        const gfx::Picture p = gfx::Rotated(src, kDegrees, true, gfx::colors::White);
        benchmark::DoNotOptimize(p.Row(0));
    }
}
BENCHMARK_CAPTURE(RotatedOurs, whole, false)->Name("RotatePicture/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RotatedOurs, crop, true)->Name("RotateAndCrop/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef IX_HAVE_OPENCV
// warpAffine into the turned box, or, for the crop, straight into the kept rectangle (the
// translation moved so that only it is computed).
void RotatedOpenCV(benchmark::State& state, bool crop)
{
    bench::PeersSingleThreaded();
    gfx::Picture src = Photo();
    const cv::Mat in = bench::AsMat(src);
    gfx::Picture ours = gfx::Rotated(src, kDegrees, true, gfx::colors::White);
    cv::Size size(ours.Width(), ours.Height());
    cv::Mat m = cv::getRotationMatrix2D(cv::Point2f(src.Width() / 2.0f, src.Height() / 2.0f), kDegrees, 1.0);
    m.at<double>(0, 2) += (ours.Width() - src.Width()) / 2.0;
    m.at<double>(1, 2) += (ours.Height() - src.Height()) / 2.0;
    if (crop) {
        gfx::Picture kept = src;
        gfx::RotateAndCrop(kept, kDegrees, true);
        m.at<double>(0, 2) -= (ours.Width() - kept.Width()) / 2;
        m.at<double>(1, 2) -= (ours.Height() - kept.Height()) / 2;
        size = cv::Size(kept.Width(), kept.Height());
        ours = kept;
    }
    cv::Mat out;
    for (auto _ : state) {
        cv::warpAffine(in, out, m, size, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(255));
        benchmark::DoNotOptimize(out.data);
    }
    state.counters["mad"] = bench::MeanAbsDiff(ours, out);
}
BENCHMARK_CAPTURE(RotatedOpenCV, whole, false)
    ->Name("RotatePicture/opencv")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(RotatedOpenCV, crop, true)
    ->Name("RotateAndCrop/opencv")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

} // namespace
