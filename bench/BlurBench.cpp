// Blurs of a 4000 × 3000 photo-like picture: the Gaussian-like blur at σ 1, 3 and 10
// (peers: cv::GaussianBlur, and three cv::blur box passes of our width, the fastest
// OpenCV formulation of a wide blur), sharpening by unsharp masking (peer: GaussianBlur
// and addWeighted) and the soft drop shadow (peer: the same pipeline in OpenCV
// operations). Each peer reports "mad", the mean absolute difference from our result.
#include "BenchPictures.h"

#include "gfx/ops/Blur.h"
#include "gfx/ops/Sharpen.h"
#include "gfx/ops/SoftShadow.h"

#include <benchmark/benchmark.h>

using namespace ix;

namespace {

// Built once, on first call, into a function-local static: the photo-like picture with seed 4 and
// an alpha plane. The loop below then replaces every alpha value with a hard-edged rectangle. For
// 4000 × 3000, the opaque part is x 301..3699 and y 301..2699, and everything else is 0.
const gfx::Picture& PhotoWithAlpha()
{
    static const gfx::Picture photo = [] {
        // PhotoLike fills a sine-shaped alpha here, but the loop overwrites all of it, so only the
        // colour of this call survives.
        gfx::Picture p = bench::PhotoLike(bench::kPhoto, 4, true);
        // An opaque subject in a transparent frame, as a cut-out photo has.
        for (int y = 0; y < p.Height(); ++y) {
            std::uint8_t* a = p.AlphaRow(y);
            for (int x = 0; x < p.Width(); ++x) {
                const bool inside = x > 300 && x < p.Width() - 300 && y > 300 && y < p.Height() - 300;
                a[x] = inside ? 255 : 0;
            }
        }
        return p;
    }();
    return photo;
}

// Sigma comes from the BENCHMARK_CAPTURE argument. Each iteration blurs an untimed fresh copy of
// the shared photo. BlurThreads also calls this, so it is timed under whatever thread setting is
// in force.
void BlurOurs(benchmark::State& state, double sigma)
{
    bench::OnFreshCopies(state, bench::Photo(), [&](gfx::Picture& q) { gfx::Blur(q, sigma); });
}
BENCHMARK_CAPTURE(BlurOurs, s1, 1.0)->Name("Blur1/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BlurOurs, s3, 3.0)->Name("Blur3/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BlurOurs, s10, 10.0)->Name("Blur10/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void SharpenOurs(benchmark::State& state)
{
    bench::OnFreshCopies(state, bench::Photo(), [&](gfx::Picture& q) { gfx::Sharpen(q, 10); });
}
BENCHMARK(SharpenOurs)->Name("Sharpen/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void BlurThreads(benchmark::State& state)
{
    // Held in a named variable so the setting lives through the whole timed loop in BlurOurs; a
    // discarded temporary would end at the semicolon.
    const auto threads = bench::ThreadsOf(state);
    BlurOurs(state, 3.0);
}
// Same base name as the Blur3/ours row above. OnThreads adds /threads:N and runs it for 1, 2 and 4
// threads.
BENCHMARK(BlurThreads)->Name("Blur3/ours")->Apply(bench::OnThreads);

void SharpenThreads(benchmark::State& state)
{
    const auto threads = bench::ThreadsOf(state);
    SharpenOurs(state);
}
BENCHMARK(SharpenThreads)->Name("Sharpen/ours")->Apply(bench::OnThreads);

// Radius 10, offset 8 right and 8 down, black, strength 70. The OpenCV peer below models these
// same arguments as sigma 10, offset 8 and opacity 0.7.
void SoftShadowOurs(benchmark::State& state)
{
    bench::OnFreshCopies(state, PhotoWithAlpha(),
                         [&](gfx::Picture& q) { gfx::AddSoftShadow(q, 10.0, 8, 8, gfx::colors::Black, 70); });
}
BENCHMARK(SoftShadowOurs)->Name("SoftShadow/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef IX_HAVE_OPENCV
void BlurGaussianOpenCV(benchmark::State& state, double sigma)
{
    bench::PeersSingleThreaded();
    // A non-const copy, because AsMat needs a mutable Picture. The Mat shares src's memory, and
    // the peer never writes to it.
    gfx::Picture src = bench::Photo();
    const cv::Mat in = bench::AsMat(src);
    cv::Mat out;
    for (auto _ : state) {
        // cv::Size() lets OpenCV derive the kernel size from sigma. Edges replicate the border
        // pixel.
        cv::GaussianBlur(in, out, cv::Size(), sigma, sigma, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(out.data);
    }
    // Our blur runs once after timing. "mad" compares it with the peer's output from the last
    // iteration.
    gfx::Picture ours = bench::Photo();
    gfx::Blur(ours, sigma);
    state.counters["mad"] = bench::MeanAbsDiff(ours, out);
}
BENCHMARK_CAPTURE(BlurGaussianOpenCV, s1, 1.0)->Name("Blur1/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BlurGaussianOpenCV, s3, 3.0)->Name("Blur3/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BlurGaussianOpenCV, s10, 10.0)->Name("Blur10/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();

void BlurBoxesOpenCV(benchmark::State& state, double sigma)
{
    bench::PeersSingleThreaded();
    gfx::Picture src = bench::Photo();
    const cv::Mat in = bench::AsMat(src);
    // Each box is 2·radius+1 wide, with the radius taken from our own blur. Both sides therefore
    // average over the same windows.
    const int width = 2 * gfx::BlurBoxRadius(sigma) + 1;
    cv::Mat a, b;
    for (auto _ : state) {
        // The passes ping-pong in → a → b → a, so the result ends in a and in is never
        // overwritten.
        cv::blur(in, a, cv::Size(width, width), cv::Point(-1, -1), cv::BORDER_REPLICATE);
        cv::blur(a, b, cv::Size(width, width), cv::Point(-1, -1), cv::BORDER_REPLICATE);
        cv::blur(b, a, cv::Size(width, width), cv::Point(-1, -1), cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(a.data);
    }
    gfx::Picture ours = bench::Photo();
    gfx::Blur(ours, sigma);
    state.counters["mad"] = bench::MeanAbsDiff(ours, a);
}
BENCHMARK_CAPTURE(BlurBoxesOpenCV, s1, 1.0)->Name("Blur1/opencv-box3")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BlurBoxesOpenCV, s3, 3.0)->Name("Blur3/opencv-box3")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BlurBoxesOpenCV, s10, 10.0)->Name("Blur10/opencv-box3")->Unit(benchmark::kMillisecond)->UseRealTime();

void SharpenOpenCV(benchmark::State& state)
{
    bench::PeersSingleThreaded();
    gfx::Picture src = bench::Photo();
    const cv::Mat in = bench::AsMat(src);
    cv::Mat soft, out;
    for (auto _ : state) {
        // c + (c − blurred) · 10 / 10, saturated
        cv::GaussianBlur(in, soft, cv::Size(), 1.0, 1.0, cv::BORDER_REPLICATE);
        // Weights 2 and −1 give in + (in − soft) per channel. The 8-bit output rounds and
        // saturates to 0..255.
        cv::addWeighted(in, 2.0, soft, -1.0, 0.0, out);
        benchmark::DoNotOptimize(out.data);
    }
    gfx::Picture ours = bench::Photo();
    gfx::Sharpen(ours, 10);
    state.counters["mad"] = bench::MeanAbsDiff(ours, out);
}
BENCHMARK(SharpenOpenCV)->Name("Sharpen/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();

void SoftShadowOpenCV(benchmark::State& state)
{
    bench::PeersSingleThreaded();
    gfx::Picture src = PhotoWithAlpha();
    const cv::Mat colour = bench::AsMat(src);
    // Treats the alpha plane as one block of Width bytes per row, starting at AlphaRow(0).
    const cv::Mat alpha8(src.Height(), src.Width(), CV_8UC1, src.AlphaRow(0));
    // grow = 2·8 + 50 = 66 and margin = 33. The canvas is 4066 × 3066, the picture sits at (33,
    // 33) and the shadow at (41, 41).
    const int grow = 2 * 8 + 50, margin = grow / 2;
    const cv::Size size(src.Width() + grow, src.Height() + grow);
    // lround(10 / 1.73) = lround(5.78) = 6, so each of the three box passes is 13 × 13.
    const int r = static_cast<int>(std::lround(10.0 / 1.73));
    cv::Mat shadow, a, blurred, outA, fg, bg, out, alphaOut;
    std::vector<cv::Mat> a3(3), s3(3);
    for (auto _ : state) {
        // The opacity moved by the offset and blurred by three box passes, scaled by 0.7.
        shadow = cv::Mat::zeros(size, CV_32F);
        alpha8.convertTo(shadow(cv::Rect(margin + 8, margin + 8, src.Width(), src.Height())), CV_32F, 1.0 / 255);
        for (int pass = 0; pass < 3; ++pass)
            cv::blur(shadow, shadow, cv::Size(2 * r + 1, 2 * r + 1), cv::Point(-1, -1), cv::BORDER_CONSTANT);
        shadow *= 0.7;
        // The picture over the shadow: outA = a + s(1 − a); colour = (c·a + black·s(1 − a)) / outA.
        a = cv::Mat::zeros(size, CV_32F);
        alpha8.convertTo(a(cv::Rect(margin, margin, src.Width(), src.Height())), CV_32F, 1.0 / 255);
        outA = a + shadow.mul(1.0 - a);
        fg = cv::Mat::zeros(size, CV_32FC3);
        colour.convertTo(fg(cv::Rect(margin, margin, src.Width(), src.Height())), CV_32FC3);
        // The shadow is black, so its colour term is zero. Only the picture's colour, scaled by a
        // / outA, remains.
        cv::Mat ratio;
        cv::divide(a, outA, ratio);
        // Despite its name, blurred holds the ratio repeated in three channels, so it can multiply
        // the colour planes.
        cv::merge(std::vector<cv::Mat>{ratio, ratio, ratio}, blurred);
        cv::multiply(fg, blurred, fg);
        fg.convertTo(out, CV_8UC3);
        // Opacity 0..1 scaled to 0..255, with rounding and saturation from convertTo.
        outA.convertTo(alphaOut, CV_8U, 255.0);
        benchmark::DoNotOptimize(out.data);
        benchmark::DoNotOptimize(alphaOut.data);
    }
    gfx::Picture ours = PhotoWithAlpha();
    gfx::AddSoftShadow(ours, 10.0, 8, 8, gfx::colors::Black, 70);
    const cv::Mat ourAlpha(ours.Height(), ours.Width(), CV_8UC1, ours.AlphaRow(0));
    // MeanAbsDiff returns 1e9 when our picture's size differs from the peer's 4066 × 3066 canvas.
    // mad_alpha is the mean absolute difference per pixel of the alpha planes.
    state.counters["mad"] = bench::MeanAbsDiff(ours, out);
    state.counters["mad_alpha"] = cv::norm(ourAlpha, alphaOut, cv::NORM_L1) / static_cast<double>(ourAlpha.total());
}
BENCHMARK(SoftShadowOpenCV)->Name("SoftShadow/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
