// Per-pixel operations on a 4000 × 3000 photo-like picture: a plain copy (the yardstick
// of the memory-bound ones; peer memcpy), negative through a rectangular selection and
// on a plain rectangle (peer cv::bitwise_not), vertical flip (cv::flip), colour count
// (peer: a bit set and popcount, the plain C++ formulation), the Sobel edge magnitude
// (peer: float Sobel per axis and cv::magnitude), edge detection (peers: Canny, a
// different algorithm of the same purpose, and our Shen–Castan pipeline written with
// OpenCV calls) and the password encryption (a ChaCha20 keystream over the colour bytes).
#include "BenchPictures.h"

#include "gfx/ops/EdgeDetect.h"
#include "gfx/ops/Flip.h"
#include "gfx/ops/Negative.h"
#include "gfx/ops/PictureCipher.h"
#include "gfx/ops/Sobel.h"
#include "gfx/ops/colors/ColorCount.h"
#include "gfx/view/Selection.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

using namespace ix;

namespace {

// The yardstick for the memory-bound rows. dst is made once before the loop, so each iteration
// times only the assignment of the 4000 × 3000 photo onto a picture that already has its size.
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
    // The whole pixel buffer, row padding included, is copied as one block from Row(0). Each
    // iteration therefore moves exactly Stride × Height bytes, with no per-row work.
    const std::size_t bytes = src.Stride() * static_cast<std::size_t>(src.Height());
    for (auto _ : state) {
        std::memcpy(dst.Row(0), src.Row(0), bytes);
        benchmark::DoNotOptimize(dst.Row(0));
    }
}
BENCHMARK(CopyMemcpy)->Name("Copy/memcpy")->Unit(benchmark::kMillisecond)->UseRealTime();

void EncryptOurs(benchmark::State& state)
{
    gfx::Picture p = bench::Photo();
    for (auto _ : state) {
        // The photo is encrypted in place again on every pass. The result is never checked, so
        // only the keystream work over the bytes is timed.
        gfx::Encrypt(p, "password");
        benchmark::DoNotOptimize(p.Row(0));
    }
    // Only the colour bytes count. For the 4000 × 3000 photo that is 36,000,000 bytes per
    // iteration.
    state.SetBytesProcessed(state.iterations() * p.Width() * p.Height() * 3);
}
BENCHMARK(EncryptOurs)->Name("Encrypt/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void NegativeSelectionOurs(benchmark::State& state)
{
    gfx::Picture p = bench::Photo();
    gfx::Selection selection;
    // The selection covers the whole picture at full value 255. The same pixels change as in
    // NegativeRect, so the two rows differ only by the path through the selection.
    selection.SelectRect(p.Dimensions(), p.Bounds(), 255);
    const gfx::SelectedArea area(selection, {0, 0});
    for (auto _ : state) {
        // Negated in place each pass, so the picture alternates between the photo and its
        // negative; both have the same size and the same work.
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
        // p is the shared photo itself, since counting only reads it. The last count becomes the
        // colours counter, which can be checked against the bitset row's.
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
    // One bit for each possible 24-bit colour: 2^24 / 64 = 262,144 words, 2 MiB. They are cleared
    // at the start of each iteration, so the clearing is timed too.
    std::vector<std::uint64_t> seen((1u << 24) / 64);
    std::int64_t n = 0;
    for (auto _ : state) {
        std::fill(seen.begin(), seen.end(), 0);
        for (int y = 0; y < p.Height(); ++y) {
            const std::uint8_t* row = p.Row(y);
            for (int x = 0; x < p.Width(); ++x) {
                // The three bytes of a pixel are packed into one index, the first byte lowest. v
                // >> 6 picks the word and v & 63 the bit; e.g. v = 200 sets bit 8 of word 3.
                const std::uint32_t v = row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16;
                seen[v >> 6] |= std::uint64_t{1} << (v & 63);
            }
        }
        n = 0;
        // Every distinct colour has set exactly one bit, so the sum of the words' bit counts is
        // the number of colours.
        for (const std::uint64_t w : seen) n += std::popcount(w);
        benchmark::DoNotOptimize(n);
    }
    state.counters["colours"] = static_cast<double>(n);
}
BENCHMARK(CountBitset)->Name("CountColors/bitset")->Unit(benchmark::kMillisecond)->UseRealTime();

void SobelOurs(benchmark::State& state)
{
    // Sobel rewrites the picture it is given, so it runs through bench::OnFreshCopies with the
    // photo as the source.
    bench::OnFreshCopies(state, bench::Photo(), [&](gfx::Picture& q) { gfx::Sobel(q); });
}
BENCHMARK(SobelOurs)->Name("Sobel/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
void SobelThreads(benchmark::State& state)
{
    const auto threads = bench::ThreadsOf(state);
    SobelOurs(state);
}
BENCHMARK(SobelThreads)->Name("Sobel/ours")->Apply(bench::OnThreads);

void EdgeDetectOurs(benchmark::State& state)
{
    // The arguments 0.9, 0.99 and 7 match b, ratio and window in ShenCastanOpenCV, so that row's
    // differ counter compares the same settings.
    bench::OnFreshCopies(state, bench::Photo(), [&](gfx::Picture& q) { gfx::EdgeDetect(q, 0.9, 0.99, 7, 0.0, true); });
}
BENCHMARK(EdgeDetectOurs)->Name("EdgeDetect/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
void EdgeDetectThreads(benchmark::State& state)
{
    const auto threads = bench::ThreadsOf(state);
    EdgeDetectOurs(state);
}
BENCHMARK(EdgeDetectThreads)->Name("EdgeDetect/ours")->Apply(bench::OnThreads);

#ifdef IX_HAVE_OPENCV
void NegativeOpenCV(benchmark::State& state)
{
    bench::PeersSingleThreaded();
    gfx::Picture p = bench::Photo();
    cv::Mat m = bench::AsMat(p);
    for (auto _ : state) {
        // Negated in place as ours is, so the matrix alternates across iterations. The mad check
        // below therefore uses fresh copies negated exactly once.
        cv::bitwise_not(m, m);
        benchmark::DoNotOptimize(m.data);
    }
    gfx::Picture ours = bench::Photo(), theirs = bench::Photo();
    gfx::Negative(ours, ours.Bounds());
    cv::Mat t = bench::AsMat(theirs);
    cv::bitwise_not(t, t);
    state.counters["mad"] = bench::MeanAbsDiff(ours, t);
}
// The same peer function serves both Negative rows, since bitwise_not has no selection form; its
// whole-picture time stands for both.
BENCHMARK(NegativeOpenCV)->Name("NegativeSelection/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(NegativeOpenCV)->Name("NegativeRect/opencv")->Unit(benchmark::kMillisecond)->UseRealTime();

void FlipOpenCV(benchmark::State& state)
{
    bench::PeersSingleThreaded();
    gfx::Picture p = bench::Photo();
    const cv::Mat in = bench::AsMat(p);
    cv::Mat out;
    for (auto _ : state) {
        // Flip code 0 turns the picture upside down, as FlipDirection::Vertical does. The result
        // goes to a separate matrix, while ours flips in place.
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
        // Float derivatives per channel, with a 3 × 3 kernel and replicated border. Values can be
        // negative or above 255 until the magnitude and the conversion.
        cv::Sobel(in, gx, CV_32F, 1, 0, 3, 1, 0, cv::BORDER_REPLICATE);
        cv::Sobel(in, gy, CV_32F, 0, 1, 3, 1, 0, cv::BORDER_REPLICATE);
        // reshape(1) views each three-channel float matrix as one channel three times as wide.
        // magnitude then gives sqrt(gx² + gy²) per channel value; e.g. gx = 300, gy = 400 gives
        // 500.
        cv::magnitude(gx.reshape(1), gy.reshape(1), magnitude);
        // Back to three channels and saturated to 8 bits, so 500 becomes 255, matching the byte
        // range of ours.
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
        // Canny works on one channel, with 50 and 150 as its low and high hysteresis thresholds.
        // There is no mad counter, as the algorithm differs from ours.
        cv::cvtColor(in, grey, cv::COLOR_BGR2GRAY);
        cv::Canny(grey, edges, 50, 150);
        benchmark::DoNotOptimize(edges.data);
    }
}
BENCHMARK(CannyOpenCV)->Name("EdgeDetect/opencv-canny")->Unit(benchmark::kMillisecond)->UseRealTime();

// The same Shen–Castan detector as OpenCV calls. OpenCV has no recursive filter, so the
// exponential smoothing is its impulse response, (1 − b)/(1 + b)·b^|k|, as a separable
// kernel cut where the weights fall below 1/1000 of the centre's; the rest is one call
// a step: the Laplacian's sign, crossings by erosion, window sums by boxFilter, the
// quantile by nth_element, hysteresis by connected components. "differ" is the share
// of pixels whose edge / no-edge differs from ours.
void ShenCastanOpenCV(benchmark::State& state)
{
    bench::PeersSingleThreaded();
    gfx::Picture p = bench::Photo();
    const cv::Mat in = bench::AsMat(p);
    const double b = 0.9, ratio = 0.99;
    const int window = 7;
    // The kernel reaches as far as b^k stays at or above 1/1000: for b = 0.9, ln(0.001)/ln(0.9) ≈
    // 65.6, so reach is 66 and the kernel has 133 taps.
    const int reach = static_cast<int>(std::ceil(std::log(1e-3) / std::log(b)));
    cv::Mat kernel(2 * reach + 1, 1, CV_32F);
    // The centre weight is 0.1/1.9 ≈ 0.0526. The full two-sided series sums to 1, so the cut
    // kernel sums to just under 1 and keeps the grey level.
    for (int k = -reach; k <= reach; ++k)
        kernel.at<float>(k + reach) = static_cast<float>((1 - b) / (1 + b) * std::pow(b, std::abs(k)));
    // The luma constants divided by 1000, in the blue, green, red order of the picture's channels,
    // so transform gives one grey value per pixel.
    const cv::Matx13f luma(gfx::kLumaBlue / 1000.0f, gfx::kLumaGreen / 1000.0f, gfx::kLumaRed / 1000.0f);
    const cv::Mat cross = cv::getStructuringElement(cv::MORPH_CROSS, cv::Size(3, 3));
    cv::Mat wide, grey, smooth, positive, inner, crossing, weighted, all, pos, count, area, meanPos, meanRest, rest,
        strength, candidate, weak, labels, edges;
    std::vector<float> values;
    for (auto _ : state) {
        in.convertTo(wide, CV_32F);
        cv::transform(wide, grey, luma);
        cv::sepFilter2D(grey, smooth, CV_32F, kernel, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
        cv::compare(smooth, grey, positive, cv::CMP_GT); // 255 where the Laplacian is positive
        // A pixel stays in inner only if it and its four neighbours are all positive. The border
        // counts as positive, so the picture's edges create no crossings.
        cv::erode(positive, inner, cross, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::Scalar(255));
        // Crossings are positive pixels with at least one non-positive four-neighbour.
        cv::bitwise_and(positive, ~inner, crossing);
        positive.convertTo(weighted, CV_32F, 1.0 / 255);
        const cv::Mat ones = cv::Mat::ones(grey.size(), CV_32F);
        const cv::Size box(window, window);
        // Unnormalised sums over 7 × 7 windows with zero border. area counts the window's pixels
        // inside the picture, e.g. 4 × 4 = 16 at a corner, so edge windows are averaged correctly.
        cv::boxFilter(grey, all, CV_32F, box, cv::Point(-1, -1), false, cv::BORDER_CONSTANT);
        cv::boxFilter(grey.mul(weighted), pos, CV_32F, box, cv::Point(-1, -1), false, cv::BORDER_CONSTANT);
        cv::boxFilter(weighted, count, CV_32F, box, cv::Point(-1, -1), false, cv::BORDER_CONSTANT);
        cv::boxFilter(ones, area, CV_32F, box, cv::Point(-1, -1), false, cv::BORDER_CONSTANT);
        // count is the window's positive pixels and pos their grey sum; the rest are the others.
        // strength is the gap between the two sides' mean grey.
        rest = area - count;
        cv::divide(pos, count, meanPos);
        cv::divide(all - pos, rest, meanRest);
        strength = cv::abs(meanPos - meanRest);
        // Only crossings with pixels on both sides of the window are kept, so the strengths where
        // a divisor is zero are never used.
        candidate = crossing & (count > 0) & (rest > 0);
        values.clear();
        for (int y = 0; y < strength.rows; ++y) {
            const float* s = strength.ptr<float>(y);
            const std::uint8_t* c = candidate.ptr<std::uint8_t>(y);
            for (int x = 0; x < strength.cols; ++x)
                if (c[x]) values.push_back(s[x]);
        }
        // With no candidates there is no threshold to take, and the iteration ends there.
        if (values.empty()) continue;
        // The index is truncated; e.g. 1001 values give index 990. After nth_element, that slot
        // holds the value 99% of the way up the sorted strengths.
        const auto kth = values.begin() + static_cast<std::ptrdiff_t>(ratio * static_cast<double>(values.size() - 1));
        std::nth_element(values.begin(), kth, values.end());
        // The high threshold is at least 1, so a flat picture with tiny strengths yields no edges.
        // The low threshold is half of it.
        const float high = std::max(*kth, 1.0f);
        weak = (strength >= high / 2) & candidate;
        // Eight-connected regions of weak pixels are labelled, with 0 for the background.
        const int n = cv::connectedComponents(weak, labels, 8, CV_32S);
        std::vector<std::uint8_t> keep(static_cast<std::size_t>(n), 0);
        for (int y = 0; y < labels.rows; ++y) {
            const int* l = labels.ptr<int>(y);
            const float* s = strength.ptr<float>(y);
            for (int x = 0; x < labels.cols; ++x)
                if (l[x] != 0 && s[x] >= high) keep[static_cast<std::size_t>(l[x])] = 255;
        }
        edges.create(labels.size(), CV_8U);
        for (int y = 0; y < labels.rows; ++y) {
            const int* l = labels.ptr<int>(y);
            std::uint8_t* e = edges.ptr<std::uint8_t>(y);
            // Each pixel takes its region's verdict, 255 for an edge and 0 otherwise.
            for (int x = 0; x < labels.cols; ++x) e[x] = keep[static_cast<std::size_t>(l[x])];
        }
        benchmark::DoNotOptimize(edges.data);
    }
    gfx::Picture ours = bench::Photo();
    gfx::EdgeDetect(ours, b, ratio, window, 0.0, true);
    state.counters["differ"] = bench::MeanAbsDiff(ours, edges) / 255.0;
}
BENCHMARK(ShenCastanOpenCV)->Name("EdgeDetect/opencv-isef")->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
