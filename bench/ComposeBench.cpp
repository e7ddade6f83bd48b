// Composing one 4000 × 3000 layer over an RGB picture: Normal with the layer's alpha
// (peer: OpenCV's per-pixel alpha blend, cv::blendLinear), and Mul and Screen without
// alpha (peers: cv::multiply and the screen formula written with OpenCV operations).
#include "BenchPictures.h"

#include "gfx/Compose.h"

#include <benchmark/benchmark.h>

#ifdef IX_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

using namespace ix;

namespace {

// Builds each layer once on first use, from seed 5, and hands the same picture to every benchmark
// that asks, with or without an alpha channel as requested.
const gfx::Picture& Layer(bool alpha)
{
    static const gfx::Picture withAlpha = bench::PhotoLike(bench::kPhoto, 5, true);
    static const gfx::Picture plain = bench::PhotoLike(bench::kPhoto, 5, false);
    return alpha ? withAlpha : plain;
}

void ComposeOurs(benchmark::State& state, gfx::BlendOp op, bool alpha)
{
    // The destination comes from a different seed (9) than the layer, so source and destination
    // differ pixel by pixel; it is drawn into in place and not restored, so each iteration
    // composes over the previous iteration's result.
    gfx::Picture dst = bench::PhotoLike(bench::kPhoto, 9);
    const gfx::Picture& layer = Layer(alpha);
    for (auto _ : state) {
        // The whole layer goes over the whole of dst with rfNone; both are bench::kPhoto in size,
        // so no resampling is involved.
        gfx::DrawPicture(dst, dst.Bounds(), layer, {gfx::ResampleFilter::rfNone, 255, op});
        // Touching the result's first row keeps the compiler from dropping the draw.
        benchmark::DoNotOptimize(dst.Row(0));
    }
}
// UseRealTime reports wall-clock time, so work done on threads other than the benchmark's own is
// counted.
BENCHMARK_CAPTURE(ComposeOurs, normal, gfx::BlendOp::Normal, true)
    ->Name("ComposeNormalAlpha/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
void ComposeThreads(benchmark::State& state)
{
    const auto threads = bench::ThreadsOf(state);
    ComposeOurs(state, gfx::BlendOp::Normal, true);
}
// Registered under the same name as the single run above, so both sets of rows list under
// ComposeNormalAlpha/ours, with bench::OnThreads applied to this registration.
BENCHMARK(ComposeThreads)->Name("ComposeNormalAlpha/ours")->Apply(bench::OnThreads);

BENCHMARK_CAPTURE(ComposeOurs, mul, gfx::BlendOp::Mul, false)
    ->Name("ComposeMul/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(ComposeOurs, screen, gfx::BlendOp::Screen, false)
    ->Name("ComposeScreen/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef IX_HAVE_OPENCV
void ComposeNormalOpenCV(benchmark::State& state)
{
    bench::PeersSingleThreaded();
    gfx::Picture dstPicture = bench::PhotoLike(bench::kPhoto, 9);
    gfx::Picture layer = Layer(true);
    const cv::Mat src = bench::AsMat(layer);
    const cv::Mat dst = bench::AsMat(dstPicture);
    // The weights are the layer's alpha as the floats blendLinear takes, made once.
    cv::Mat alpha(layer.Height(), layer.Width(), CV_8UC1, layer.AlphaRow(0));
    cv::Mat w1, w2;
    // w1 is alpha scaled to 0..1 and w2 its complement; blendLinear gives (src·w1 + dst·w2)/(w1 +
    // w2), which with weights summing to 1 is src·a + dst·(1 − a): alpha 51 weights the layer 0.2.
    alpha.convertTo(w1, CV_32F, 1.0 / 255);
    w2 = 1.0 - w1;
    cv::Mat out;
    for (auto _ : state) {
        cv::blendLinear(src, dst, w1, w2, out);
        benchmark::DoNotOptimize(out.data);
    }
}
BENCHMARK(ComposeNormalOpenCV)->Name("ComposeNormalAlpha/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();

void ComposeMulOpenCV(benchmark::State& state)
{
    bench::PeersSingleThreaded();
    gfx::Picture dstPicture = bench::PhotoLike(bench::kPhoto, 9);
    gfx::Picture layer = Layer(false);
    const cv::Mat src = bench::AsMat(layer);
    const cv::Mat dst = bench::AsMat(dstPicture);
    cv::Mat out;
    for (auto _ : state) {
        // Scale 1/255 brings the product of two 8-bit values back into 0..255, rounded and
        // saturated: 200 · 128 / 255 ≈ 100.4 gives 100.
        cv::multiply(src, dst, out, 1.0 / 255);
        benchmark::DoNotOptimize(out.data);
    }
}
BENCHMARK(ComposeMulOpenCV)->Name("ComposeMul/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();

void ComposeScreenOpenCV(benchmark::State& state)
{
    bench::PeersSingleThreaded();
    gfx::Picture dstPicture = bench::PhotoLike(bench::kPhoto, 9);
    gfx::Picture layer = Layer(false);
    const cv::Mat src = bench::AsMat(layer);
    const cv::Mat dst = bench::AsMat(dstPicture);
    // d + s(255 − d) / 255, three primitives per band of rows: the band's intermediates
    // stay in the cache, as an expert chains OpenCV operations on a large picture.
    constexpr int kBand = 16;
    // out is allocated up front so each band's cv::add writes into its rows through a row view;
    // inverse and product are reused while the band height stays the same.
    cv::Mat out(src.size(), src.type()), inverse, product;
    const auto screen = [&] {
        for (int y = 0; y < src.rows; y += kBand) {
            // The last band is clipped to the picture: with 3000 rows it covers rows 2992 to 2999,
            // eight rows.
            const cv::Range rows(y, std::min(src.rows, y + kBand));
            // For 8-bit data the bitwise complement is 255 − d.
            cv::bitwise_not(dst.rowRange(rows), inverse);
            cv::multiply(src.rowRange(rows), inverse, product, 1.0 / 255);
            // The sum cannot pass 255, since s(255 − d)/255 is at most 255 − d.
            cv::add(dst.rowRange(rows), product, out.rowRange(rows));
        }
    };
    for (auto _ : state) {
        screen();
        benchmark::DoNotOptimize(out.data);
    }
    // After the timing, our Screen is drawn on a copy of the untouched destination and compared
    // with OpenCV's last result; the mean absolute difference goes into the mad counter.
    gfx::Picture ours = dstPicture;
    gfx::DrawPicture(ours, ours.Bounds(), layer, {gfx::ResampleFilter::rfNone, 255, gfx::BlendOp::Screen});
    state.counters["mad"] = bench::MeanAbsDiff(ours, out);
}
BENCHMARK(ComposeScreenOpenCV)->Name("ComposeScreen/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
