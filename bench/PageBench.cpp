// A scanned page straightened (the text-rotation action: the skew measured on the middle
// of the page, then the page turned and cropped), beside the usual OpenCV deskew (Otsu's
// threshold, the ink's minimum-area rectangle, warpAffine into the same crop); and a mask
// laid over the 4000 × 3000 picture (the mask action's pixel work: a quarter-size grey mask
// stretched, its red made the opacity, composed over the picture), beside cv::resize,
// the red channel as float weights and cv::blendLinear.
#include "BenchPictures.h"

#include "gfx/Compose.h"
#include "gfx/Resample.h"
#include "gfx/ops/AlphaChannel.h"
#include "gfx/ops/Rotate.h"
#include "gfx/ops/SkewDetect.h"
#include "gfx/ops/TextPage.h"
#include "gfx/ops/ThroughSelection.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

using namespace ix;

namespace {

constexpr double kSkew = 3.0;

// An A4 page at 300 dpi, scanned 3° askew.
const gfx::Picture& Page()
{
    static const gfx::Picture page = gfx::Rotated(gfx::test::TextPage({2480, 3508}), -kSkew, true, gfx::colors::White);
    return page;
}

// The middle of the page, a tenth in from each side, as the action measures it.
gfx::Rect Middle(const gfx::Picture& p)
{
    const int mx = p.Width() / 10, my = p.Height() / 10;
    return {mx, my, p.Width() - mx, p.Height() - my};
}

double Straighten(gfx::Picture& p)
{
    const double angle = gfx::SkewAngle(gfx::CroppedRect(p, Middle(p)), 20.0, 0.1);
    gfx::RotateAndCrop(p, angle, true);
    return angle;
}

void StraightenOurs(benchmark::State& state)
{
    double angle = 0;
    bench::OnFreshCopies(state, Page(), [&](gfx::Picture& p) { angle = Straighten(p); });
    state.counters["angle"] = angle;
}
BENCHMARK(StraightenOurs)->Name("TextStraighten/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

const gfx::Picture& Mask()
{
    static const gfx::Picture mask = [] {
        gfx::Picture m = bench::PhotoLike(bench::kQuarter, 4);
        for (int y = 0; y < m.Height(); ++y)
            for (int x = 0; x < m.Width(); ++x) {
                gfx::Bgr& c = m.BgrRow(y)[x];
                c.b = c.g = c.r; // grey
            }
        return m;
    }();
    return mask;
}

void Overlay(gfx::Picture& picture)
{
    gfx::Picture mask = Mask();
    gfx::Resample(mask, picture.Dimensions(), gfx::ResampleFilter::rfFastLinear);
    gfx::AlphaFromRed(mask);
    gfx::DrawPicture(picture, picture.Bounds(), mask, {gfx::ResampleFilter::rfNone, 255, gfx::BlendOp::Normal});
}

void OverlayOurs(benchmark::State& state) { bench::OnFreshCopies(state, bench::Photo(), Overlay); }
BENCHMARK(OverlayOurs)->Name("MaskOverlay/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef IX_HAVE_OPENCV
void StraightenOpenCV(benchmark::State& state)
{
    bench::PeersSingleThreaded();
    gfx::Picture page = Page();
    const cv::Mat in = bench::AsMat(page);
    const gfx::Rect middle = Middle(page);
    cv::Mat grey, ink, points, out;
    double angle = 0;
    for (auto _ : state) {
        cv::cvtColor(in(cv::Rect(middle.left, middle.top, middle.Width(), middle.Height())), grey, cv::COLOR_BGR2GRAY);
        cv::threshold(grey, ink, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
        cv::findNonZero(ink, points);
        const cv::RotatedRect box = cv::minAreaRect(points);
        angle = box.angle > 45 ? box.angle - 90 : box.angle < -45 ? box.angle + 90 : box.angle;
        gfx::Size keep = gfx::LargestUprightSize(page.Dimensions(), angle);
        keep = {keep.width - 2, keep.height - 2}; // clear of the blended border, as ours
        // The kept rectangle as ours places it: whole pixels from the turned box's corner.
        const double t = angle * std::numbers::pi / 180.0, c = std::abs(std::cos(t)), s = std::abs(std::sin(t));
        const double boxW = std::ceil(in.cols * c + in.rows * s - 1e-9),
                     boxH = std::ceil(in.cols * s + in.rows * c - 1e-9);
        const int atX = (static_cast<int>(boxW) - keep.width) / 2, atY = (static_cast<int>(boxH) - keep.height) / 2;
        cv::Mat m = cv::getRotationMatrix2D(cv::Point2f(in.cols / 2.0f - 0.5f, in.rows / 2.0f - 0.5f), angle, 1.0);
        m.at<double>(0, 2) += boxW / 2.0 - atX - in.cols / 2.0;
        m.at<double>(1, 2) += boxH / 2.0 - atY - in.rows / 2.0;
        cv::warpAffine(in, out, m, cv::Size(keep.width, keep.height), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                       cv::Scalar::all(255));
        benchmark::DoNotOptimize(out.data);
    }
    state.counters["angle"] = angle;
    gfx::Picture ours = Page();
    Straighten(ours);
    state.counters["mad"] = bench::MeanAbsDiff(ours, out);
}
BENCHMARK(StraightenOpenCV)->Name("TextStraighten/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();

void OverlayOpenCV(benchmark::State& state)
{
    bench::PeersSingleThreaded();
    gfx::Picture photo = bench::Photo(), mask = Mask();
    const cv::Mat in = bench::AsMat(photo), small = bench::AsMat(mask);
    cv::Mat large, red, w1, w2, out;
    for (auto _ : state) {
        cv::resize(small, large, in.size(), 0, 0, cv::INTER_LINEAR);
        cv::extractChannel(large, red, 2);
        red.convertTo(w1, CV_32F, 1.0 / 255);
        cv::subtract(1.0, w1, w2);
        cv::blendLinear(large, in, w1, w2, out);
        benchmark::DoNotOptimize(out.data);
    }
    gfx::Picture ours = bench::Photo();
    Overlay(ours);
    state.counters["mad"] = bench::MeanAbsDiff(ours, out);
}
BENCHMARK(OverlayOpenCV)->Name("MaskOverlay/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
