// The pages of the effects dialog on the 4000 × 3000 photo-like picture (the frequency
// filter on 2048 × 1536, the largest its transform takes), each beside OpenCV used as its
// experts use it: a lookup table for a per-channel curve (the table made once from our own
// curve, outside the timing, so the results are identical), cvtColor round trips for the
// hue models, filter2D, equalizeHist on the luma, Sobel and arithmetic for the bump map,
// remap over maps built per call for the lens and the wave, dilate, warpAffine, dft.
#include "BenchPictures.h"

#include "gfx/ops/Contrast.h"
#include "gfx/ops/Distort.h"
#include "gfx/ops/Equalize.h"
#include "gfx/ops/FftFilter.h"
#include "gfx/ops/GammaCorrect.h"
#include "gfx/ops/HueAdjust.h"
#include "gfx/ops/Morphology.h"
#include "gfx/ops/Relief.h"
#include "gfx/ops/RgbAdjust.h"
#include "gfx/ops/Rotate.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

using namespace ix;

namespace {

// The effects as the dialog's pages apply them, with typical settings.
const std::array<int, 9> kSharpKernel = {0, -1, 0, -1, 5, -1, 0, -1, 0};
// Each page applies one effect in place with fixed settings; the ours rows, the peers' reference
// results and the curve tables all call these, while the hue, lens and wave peers repeat their
// settings by hand, so a change here must be mirrored there.
void ContrastPage(gfx::Picture& p) { gfx::ContrastAndBrightness(p, 30, 10); }
void HslPage(gfx::Picture& p) { gfx::HueAdjust(p, gfx::HueModel::Hsl, 20, 10, 5); }
void RgbPage(gfx::Picture& p) { gfx::RgbAdjust(p, 20, -10, 5); }
void UserFilterPage(gfx::Picture& p) { gfx::UserFilter(p, kSharpKernel, 1, 0); }
void HsvPage(gfx::Picture& p) { gfx::HueAdjust(p, gfx::HueModel::Hsv, 20, 10, 5); }
void EqualizePage(gfx::Picture& p) { gfx::Equalize(p, gfx::EqualizeMode::Luminance); }
void BumpPage(gfx::Picture& p) { gfx::BumpMap(p, 135, 45, 3); }
void LensPage(gfx::Picture& p) { gfx::Lens(p, 50, 80, 50, 50); }
void WavePage(gfx::Picture& p) { gfx::Wave(p, 5, 40, 0, gfx::WaveDirection::Horizontal); }
void MorphPage(gfx::Picture& p) { gfx::Morphology(p, gfx::MorphOp::Dilate, 1); }
void RotationPage(gfx::Picture& p) { gfx::RotateSelected(p, 30, true, gfx::colors::White, {}); }
void FftPage(gfx::Picture& p) { gfx::FftFilter(p, gfx::FftPass::LowPass, 20); }
void GammaPage(gfx::Picture& p) { gfx::GammaCorrect(p, 1.5); }

// Built once on first use, 2048 × 1536 from seed 3, and shared by the FFT page and its peer so the
// mad counter compares like with like.
const gfx::Picture& FftPhoto()
{
    static const gfx::Picture photo = bench::PhotoLike({2048, 1536}, 3);
    return photo;
}

// small picks the FFT-sized picture instead of bench::Photo(); bench::OnFreshCopies runs and times
// the page.
void PageOurs(benchmark::State& state, void (*page)(gfx::Picture&), bool small)
{
    bench::OnFreshCopies(state, small ? FftPhoto() : bench::Photo(), page);
}

// Registers PageOurs for one page as "<name>/ours", so its rows sit beside the "<name>/opencv"
// peers, in milliseconds of wall-clock time.
#define IX_PAGE(name, fn, small)                                                                                       \
    BENCHMARK_CAPTURE(PageOurs, name, fn, small)->Name(#name "/ours")->Unit(benchmark::kMillisecond)->UseRealTime()

IX_PAGE(EffectContrast, ContrastPage, false);
IX_PAGE(EffectHsl, HslPage, false);
IX_PAGE(EffectRgb, RgbPage, false);
IX_PAGE(EffectUserFilter, UserFilterPage, false);
IX_PAGE(EffectHsv, HsvPage, false);
IX_PAGE(EffectEqualize, EqualizePage, false);
IX_PAGE(EffectBumpMap, BumpPage, false);
IX_PAGE(EffectLens, LensPage, false);
IX_PAGE(EffectWave, WavePage, false);
IX_PAGE(EffectMorphology, MorphPage, false);
IX_PAGE(EffectRotation, RotationPage, false);
IX_PAGE(EffectFft, FftPage, true);
IX_PAGE(EffectGamma, GammaPage, false);

#ifdef IX_HAVE_OPENCV
// Times peer(in, out) on the picture and reports how far its result is from ours.
void PagePeer(benchmark::State& state, const gfx::Picture& source, void (*page)(gfx::Picture&),
              const std::function<void(const cv::Mat&, cv::Mat&)>& peer)
{
    bench::PeersSingleThreaded();
    // The peer reads a local copy of source through the cv::Mat made from it; out is left for the
    // peer to allocate and is reused across iterations.
    gfx::Picture p = source;
    const cv::Mat in = bench::AsMat(p);
    cv::Mat out;
    for (auto _ : state) {
        peer(in, out);
        benchmark::DoNotOptimize(out.data);
    }
    // Only the last iteration's out is compared: our page runs once, untimed, on another copy of
    // source, and the mean absolute difference is reported as mad.
    gfx::Picture ours = source;
    page(ours);
    state.counters["mad"] = bench::MeanAbsDiff(ours, out);
}

// Our per-channel curve as a three-channel table: the page applied to a ramp.
cv::Mat CurveTable(void (*page)(gfx::Picture&))
{
    // Pixel v of the 256 × 1 ramp holds (v, v, v); after the page runs, pixel v holds each
    // channel's output for input v, the layout cv::LUT takes for a three-channel table. This
    // matches only pages whose result for a pixel depends on that pixel alone.
    gfx::Picture ramp(gfx::Size{256, 1});
    for (int v = 0; v < 256; ++v) {
        const auto c = static_cast<std::uint8_t>(v);
        ramp.BgrRow(0)[v] = {c, c, c};
    }
    page(ramp);
    // clone gives the table its own storage, since ramp is destroyed on return.
    return bench::AsMat(ramp).clone();
}

void CurvePeer(benchmark::State& state, void (*page)(gfx::Picture&))
{
    const cv::Mat table = CurveTable(page);
    PagePeer(state, bench::Photo(), page, [&](const cv::Mat& in, cv::Mat& out) { cv::LUT(in, table, out); });
}
BENCHMARK_CAPTURE(CurvePeer, contrast, ContrastPage)
    ->Name("EffectContrast/opencv-lut")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(CurvePeer, rgb, RgbPage)->Name("EffectRgb/opencv-lut")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(CurvePeer, gamma, GammaPage)
    ->Name("EffectGamma/opencv-lut")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Hue turned by 20°, saturation and lightness (value) moved by 10 and 5 %, through the
// 8-bit full-range conversions and one table per channel.
void HuePeer(benchmark::State& state, bool hsl)
{
    cv::Mat table(1, 256, CV_8UC3);
    // Moves v toward 255 by a percentage with integer division: v = 100 at 10 % gives 100 + 155 ·
    // 10 / 100 = 115.
    const auto toward = [](int v, int percent) { return v + (255 - v) * percent / 100; };
    for (int v = 0; v < 256; ++v) {
        // In the full-range 8-bit models 256 steps make a turn, so 20° is 20 · 256 / 360 = 14
        // steps; the mask wraps past 255, e.g. 250 becomes 8.
        const int hue = (v + 20 * 256 / 360) & 255;
        // HLS stores hue, lightness, saturation and HSV hue, saturation, value, so in both models
        // 10 % goes to saturation and 5 % to lightness or value.
        table.at<cv::Vec3b>(0, v) =
            hsl ? cv::Vec3b(static_cast<std::uint8_t>(hue), static_cast<std::uint8_t>(toward(v, 5)),
                            static_cast<std::uint8_t>(toward(v, 10)))
                : cv::Vec3b(static_cast<std::uint8_t>(hue), static_cast<std::uint8_t>(toward(v, 10)),
                            static_cast<std::uint8_t>(toward(v, 5)));
    }
    const int there = hsl ? cv::COLOR_BGR2HLS_FULL : cv::COLOR_BGR2HSV_FULL;
    const int back = hsl ? cv::COLOR_HLS2BGR_FULL : cv::COLOR_HSV2BGR_FULL;
    // model sits outside the lambda so its buffer is reused between iterations; the LUT runs in
    // place on it.
    cv::Mat model;
    PagePeer(state, bench::Photo(), hsl ? HslPage : HsvPage, [&](const cv::Mat& in, cv::Mat& out) {
        cv::cvtColor(in, model, there);
        cv::LUT(model, table, model);
        cv::cvtColor(model, out, back);
    });
}
BENCHMARK_CAPTURE(HuePeer, hsl, true)->Name("EffectHsl/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(HuePeer, hsv, false)->Name("EffectHsv/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();

void UserFilterPeer(benchmark::State& state)
{
    cv::Mat kernel(3, 3, CV_32F);
    // k / 3 and k % 3 lay the nine values out row by row, the 5 landing at the centre (1, 1);
    // filter2D correlates rather than convolves, which is the same for this symmetric kernel.
    for (int k = 0; k < 9; ++k) kernel.at<float>(k / 3, k % 3) = static_cast<float>(kSharpKernel[k]);
    PagePeer(state, bench::Photo(), UserFilterPage, [&](const cv::Mat& in, cv::Mat& out) {
        // Depth -1 keeps 8-bit output, saturated; the anchor is the centre and edge pixels are
        // repeated.
        cv::filter2D(in, out, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
    });
}
BENCHMARK(UserFilterPeer)->Name("EffectUserFilter/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();

void EqualizePeer(benchmark::State& state)
{
    cv::Mat ycc;
    std::vector<cv::Mat> planes;
    PagePeer(state, bench::Photo(), EqualizePage, [&](const cv::Mat& in, cv::Mat& out) {
        // Only the luma plane, channel 0 of YCrCb, is equalised; the chroma planes go back
        // unchanged.
        cv::cvtColor(in, ycc, cv::COLOR_BGR2YCrCb);
        cv::split(ycc, planes);
        cv::equalizeHist(planes[0], planes[0]);
        cv::merge(planes, ycc);
        cv::cvtColor(ycc, out, cv::COLOR_YCrCb2BGR);
    });
}
BENCHMARK(EqualizePeer)->Name("EffectEqualize/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();

// The same lighting: luminance heights, central differences (Sobel of size 1), the
// shade of each normal, every channel scaled by it.
void BumpPeer(benchmark::State& state)
{
    // Azimuth 135° and elevation 45° give the light direction (−0.5, −0.5, 0.707); scale is 6.
    const double az = 135 * std::numbers::pi / 180.0, el = 45 * std::numbers::pi / 180.0;
    const float lx = static_cast<float>(std::cos(az) * std::cos(el)),
                ly = static_cast<float>(-std::sin(az) * std::cos(el));
    const float lz = static_cast<float>(std::sin(el)), scale = 3 * 2.0f;
    // Weights 29, 150 and 77 for B, G, R sum to 256, so dividing by 256 · 255 maps white to a
    // height of 1.0.
    const cv::Matx13f luma(29 / (256.0f * 255.0f), 150 / (256.0f * 255.0f), 77 / (256.0f * 255.0f));
    cv::Mat wide, height, gx, gy, lit, norm, shade, shade3;
    PagePeer(state, bench::Photo(), BumpPage, [&](const cv::Mat& in, cv::Mat& out) {
        in.convertTo(wide, CV_32F); // transform keeps the depth: heights need fractions
        cv::transform(wide, height, luma);
        // Aperture 1 makes Sobel the plain difference h(x+1) − h(x−1) with no smoothing,
        // multiplied by −scale, with edges replicated.
        cv::Sobel(height, gx, CV_32F, 1, 0, 1, -scale, 0, cv::BORDER_REPLICATE);
        cv::Sobel(height, gy, CV_32F, 0, 1, 1, -scale, 0, cv::BORDER_REPLICATE);
        // lit = gx·lx + gy·ly + lz, clamped below at 0 so faces turned away from the light go
        // black.
        cv::addWeighted(gx, lx, gy, ly, lz, lit);
        cv::max(lit, 0, lit);
        // norm becomes sqrt(gx² + gy² + 1), the length of the surface normal.
        cv::magnitude(gx, gy, norm);
        cv::multiply(norm, norm, norm);
        cv::sqrt(norm + 1, norm);
        // Dividing by lz as well gives a flat area, where gx = gy = 0, lit = lz and norm = 1,
        // hence shade 1 and its pixels unchanged.
        cv::divide(lit, norm, shade, 1 / lz);
        cv::merge(std::vector<cv::Mat>{shade, shade, shade}, shade3);
        // Each 8-bit channel is multiplied by its float shade, then rounded and saturated back to
        // 8 bits.
        cv::multiply(in, shade3, out, 1, CV_8U);
    });
}
BENCHMARK(BumpPeer)->Name("EffectBumpMap/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();

// Maps built per call (the settings change between calls) with OpenCV's own vectorised
// arithmetic, as its experts write them: the offsets from the centre, their relative
// distance, the scale d^(power - 1) inside the lens (1 outside), then remap bilinear.
void LensPeer(benchmark::State& state)
{
    const gfx::Picture& photo = bench::Photo();
    const int w = photo.Width(), h = photo.Height();
    // For the 4000 × 3000 photo the radius is 1200 pixels about the centre (2000, 1500), and the
    // exponent used below is about 0.414.
    const double r = std::min(w, h) / 2.0 * 0.8, ox = w * 0.5, oy = h * 0.5, power = std::pow(2.0, 0.5);
    cv::Mat dx(h, w, CV_32F), dy(h, w, CV_32F), d, scale, outside, mapX, mapY;
    PagePeer(state, photo, LensPage, [&](const cv::Mat& in, cv::Mat& out) {
        for (int y = 0; y < h; ++y) {
            float* px = dx.ptr<float>(y);
            float* py = dy.ptr<float>(y);
            for (int x = 0; x < w; ++x) {
                // Offsets are taken from pixel centres, hence the 0.5; adding ox − 0.5 back below
                // makes the map the identity wherever scale is 1.
                px[x] = static_cast<float>(x + 0.5 - ox);
                py[x] = static_cast<float>(y + 0.5 - oy);
            }
        }
        cv::magnitude(dx, dy, d);
        d *= 1.0 / r;
        // Inside the lens a pixel at half the radius scales its offset by 0.5^0.414 ≈ 0.75, so it
        // samples nearer the centre and the middle is magnified; d = 0 gives scale 0, the centre
        // itself.
        cv::pow(d, power - 1, scale);
        // compare sets the mask to 255 where d ≥ 1, and setTo puts scale 1 there, leaving
        // everything outside the lens in place.
        cv::compare(d, 1.0, outside, cv::CMP_GE);
        scale.setTo(1.0, outside);
        cv::multiply(dx, scale, mapX);
        cv::multiply(dy, scale, mapY);
        mapX += ox - 0.5;
        mapY += oy - 0.5;
        cv::remap(in, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    });
}
BENCHMARK(LensPeer)->Name("EffectLens/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();

void WavePeer(benchmark::State& state)
{
    const gfx::Picture& photo = bench::Photo();
    const int w = photo.Width(), h = photo.Height();
    // k gives a wavelength of 40 rows; each row is shifted by 5 sin(k·y) pixels, e.g. row 10
    // samples 5 pixels to the right, while mapY keeps rows where they are.
    const double k = 2 * std::numbers::pi / 40;
    cv::Mat mapX(h, w, CV_32F), mapY(h, w, CV_32F);
    PagePeer(state, photo, WavePage, [&](const cv::Mat& in, cv::Mat& out) {
        for (int y = 0; y < h; ++y) {
            const auto shift = static_cast<float>(5 * std::sin(k * y));
            float* mx = mapX.ptr<float>(y);
            float* my = mapY.ptr<float>(y);
            for (int x = 0; x < w; ++x) {
                mx[x] = static_cast<float>(x) + shift;
                my[x] = static_cast<float>(y);
            }
        }
        // Bilinear sampling; positions past the sides repeat the edge pixel.
        cv::remap(in, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    });
}
BENCHMARK(WavePeer)->Name("EffectWave/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();

void MorphPeer(benchmark::State& state)
{
    // Dilation with a 3 × 3 square takes the per-channel maximum of each pixel's neighbourhood,
    // once, with edges replicated.
    const cv::Mat square = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3));
    PagePeer(state, bench::Photo(), MorphPage, [&](const cv::Mat& in, cv::Mat& out) {
        cv::dilate(in, out, square, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
    });
}
BENCHMARK(MorphPeer)->Name("EffectMorphology/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();

void RotationPeer(benchmark::State& state)
{
    const gfx::Picture& photo = bench::Photo();
    // Our Rotated is called once, untimed, only for its output size, so the peer's result has the
    // size of ours for the mad comparison.
    const gfx::Picture turned = gfx::Rotated(photo, 30, true, gfx::colors::White);
    // A positive angle turns counter-clockwise about the source centre; the translation then moves
    // by half the growth so the turned picture is centred on the larger canvas, e.g. 964 more
    // columns shift it 482 right.
    cv::Mat m = cv::getRotationMatrix2D(cv::Point2f(photo.Width() / 2.0f, photo.Height() / 2.0f), 30, 1.0);
    m.at<double>(0, 2) += (turned.Width() - photo.Width()) / 2.0;
    m.at<double>(1, 2) += (turned.Height() - photo.Height()) / 2.0;
    const cv::Size size(turned.Width(), turned.Height());
    PagePeer(state, photo, RotationPage, [&](const cv::Mat& in, cv::Mat& out) {
        // Pixels that map from outside the source become white.
        cv::warpAffine(in, out, m, size, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(255));
    });
}
BENCHMARK(RotationPeer)->Name("EffectRotation/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();

// Each channel extended by its edge to the power-of-two size, transformed, weighted by
// the same Gaussian (both parts of every coefficient) and transformed back.
void FftPeer(benchmark::State& state)
{
    const gfx::Picture& photo = FftPhoto();
    const int w = photo.Width(), h = photo.Height(), pw = 2048, ph = 2048;
    // sigma is in cycles per sample: a frequency of 0.1 keeps exp(−0.5) ≈ 0.61 of its amplitude.
    const double sigma = 0.2 * 0.5;
    std::vector<cv::Mat> planes, results(3);
    cv::Mat extended, wide, spectrum, back;
    cv::Mat weight(ph, pw, CV_32FC2);
    PagePeer(state, photo, FftPage, [&](const cv::Mat& in, cv::Mat& out) {
        // The Gaussian is the product of the two axes' (one exponential per row and column).
        const auto axis = [&](int n) {
            std::vector<float> g(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                // Indices past n / 2 stand for negative frequencies in the DFT's layout: with n =
                // 2048, index 2047 is −1/2048 and index 1024 is +0.5.
                const double f = (i <= n / 2 ? i : i - n) / static_cast<double>(n);
                g[static_cast<std::size_t>(i)] = static_cast<float>(std::exp(-(f * f) / (2 * sigma * sigma)));
            }
            return g;
        };
        const std::vector<float> gu = axis(pw), gv = axis(ph);
        for (int v = 0; v < ph; ++v) {
            auto* row = weight.ptr<cv::Vec2f>(v);
            for (int u = 0; u < pw; ++u) {
                const float g = gv[static_cast<std::size_t>(v)] * gu[static_cast<std::size_t>(u)];
                // Both channels of a coefficient get the same g, so the element-wise multiply
                // below scales real and imaginary parts alike, a real gain that keeps the phase.
                row[u] = cv::Vec2f(g, g);
            }
        }
        cv::split(in, planes);
        for (int c = 0; c < 3; ++c) {
            // The 1536 rows are extended to 2048 by repeating the last row; the columns already
            // number 2048.
            cv::copyMakeBorder(planes[static_cast<std::size_t>(c)], extended, 0, ph - h, 0, pw - w,
                               cv::BORDER_REPLICATE);
            extended.convertTo(wide, CV_32F);
            cv::dft(wide, spectrum, cv::DFT_COMPLEX_OUTPUT);
            cv::multiply(spectrum, weight, spectrum);
            // DFT_SCALE divides by the 2048 · 2048 samples so levels come back unchanged; the crop
            // then drops the added rows and convertTo rounds and saturates to 8 bits.
            cv::idft(spectrum, back, cv::DFT_SCALE | cv::DFT_REAL_OUTPUT);
            back(cv::Rect(0, 0, w, h)).convertTo(results[static_cast<std::size_t>(c)], CV_8U);
        }
        cv::merge(results, out);
    });
}
BENCHMARK(FftPeer)->Name("EffectFft/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
