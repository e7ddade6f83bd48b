// Deterministic test pictures for the gfx benchmarks, and the peers' single-thread setup.
//
// PhotoLike: smooth colour fields, a few soft shapes and fine noise, like a photograph
// (no long runs of one colour). FloodScene: a uniform background covering about three
// quarters of the picture with photo-like discs on it.
#pragma once

#include "PeakMemory.h"
#include "gfx/Parallel.h"
#include "gfx/Picture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <algorithm>
#include <vector>

#ifdef IX_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif
#ifdef IX_HAVE_VIPS
#include <vips/vips.h>
#endif

namespace ix::bench {

inline constexpr gfx::Size kPhoto{4000, 3000};
inline constexpr gfx::Size kQuarter{1000, 750};

inline std::uint32_t Hash(std::uint32_t v)
{
    v ^= v >> 16;
    v *= 0x7feb352du;
    v ^= v >> 15;
    v *= 0x846ca68bu;
    v ^= v >> 16;
    return v;
}

inline gfx::Picture PhotoLike(gfx::Size size, std::uint32_t seed = 1, bool alpha = false)
{
    gfx::Picture p(size);
    if (alpha) p.EnsureAlpha();
    const double w = size.width, h = size.height;
    for (int y = 0; y < size.height; ++y) {
        gfx::Bgr* row = p.BgrRow(y);
        for (int x = 0; x < size.width; ++x) {
            const double u = x / w, v = y / h;
            const int noise = static_cast<int>(Hash(static_cast<std::uint32_t>(x) * 73856093u ^
                                                    static_cast<std::uint32_t>(y) * 19349663u ^ seed) &
                                               15) -
                              8;
            const double r = 120 + 90 * std::sin(6.0 * u + seed) * std::cos(4.0 * v);
            const double g = 110 + 80 * std::sin(5.0 * v + 2.0 * u);
            const double b = 100 + 70 * std::cos(7.0 * u * v + seed);
            auto q = [&](double c) {
                return static_cast<std::uint8_t>(std::clamp(static_cast<int>(c) + noise, 0, 255));
            };
            row[x] = {q(b), q(g), q(r)};
        }
        if (alpha) {
            std::uint8_t* a = p.AlphaRow(y);
            for (int x = 0; x < size.width; ++x)
                a[x] = static_cast<std::uint8_t>(127 + 127 * std::sin(x / 97.0) * std::cos(y / 61.0));
        }
    }
    return p;
}

inline gfx::Picture FloodScene(gfx::Size size)
{
    gfx::Picture p = PhotoLike(size, 7);
    gfx::Picture out(size, gfx::colors::White);
    // 300 discs of photo content, about a quarter of the area in all.
    const int radius = static_cast<int>(std::sqrt(0.25 * size.width * size.height / 300.0 / 3.14159));
    for (std::uint32_t i = 0; i < 300; ++i) {
        const int cx = static_cast<int>(Hash(i * 2 + 1) % static_cast<std::uint32_t>(size.width));
        const int cy = static_cast<int>(Hash(i * 2 + 2) % static_cast<std::uint32_t>(size.height));
        for (int y = std::max(0, cy - radius); y < std::min(size.height, cy + radius); ++y)
            for (int x = std::max(0, cx - radius); x < std::min(size.width, cx + radius); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < radius * radius) out.BgrRow(y)[x] = p.BgrRow(y)[x];
    }
    return out;
}

// The 4000 × 3000 photo-like picture most benchmarks work on, made once.
inline const gfx::Picture& Photo()
{
    static const gfx::Picture photo = PhotoLike(kPhoto);
    return photo;
}

// Times op(picture) on a fresh copy of `source` in every iteration; the copy is not timed.
// Returns the last result, for the check against the peer.
// Reports the peak memory of the operation (PeakMemory.h) as well.
template <typename Op>
gfx::Picture OnFreshCopies(benchmark::State& state, const gfx::Picture& source, Op&& op)
{
    gfx::Picture p;
    const PeakMemory peak;
    for (auto _ : state) {
        state.PauseTiming();
        p = source;
        state.ResumeTiming();
        op(p);
        benchmark::DoNotOptimize(p.Row(0));
    }
    peak.Report(state);
    return p;
}

// The rows of the table run ours on one thread (tools/bench sets IX_THREADS=1). A row
// made with OnThreads runs again for each thread count, named .../threads:N; inside it,
// ThreadsOf(state) sets that count for ours (the usual threshold for small work kept).
inline void OnThreads(benchmark::internal::Benchmark* row)
{
    row->ArgName("threads")->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
}
inline gfx::ScopedParallelSettings ThreadsOf(const benchmark::State& state)
{
    return gfx::ScopedParallelSettings(static_cast<int>(state.range(0)), gfx::kMinBandWork);
}

// Peers run on one thread, as we do; vips also gets its cache switched off so every
// iteration computes. For the all-core table (tools/bench sets IX_BENCH_ALL_CORES) they
// keep their own defaults: OpenCV's thread count and libvips' concurrency.
inline void PeersSingleThreaded()
{
    static const bool done = [] {
        const bool allCores = std::getenv("IX_BENCH_ALL_CORES") != nullptr;
#ifdef IX_HAVE_OPENCV
        if (!allCores) cv::setNumThreads(1);
#endif
#ifdef IX_HAVE_VIPS
        if (VIPS_INIT("ixbench") == 0) {
            if (!allCores) vips_concurrency_set(1);
            vips_cache_set_max(0);
        }
#endif
        return allCores;
    }();
    (void)done;
}

// A black-and-white page: dark text-like strokes on white with salt-and-pepper specks
// (about 1 in 50 pixels flipped), as a scan to be cleaned.
inline gfx::Picture SpeckledPage(gfx::Size size)
{
    gfx::Picture p(size, gfx::colors::White);
    for (int y = 0; y < size.height; ++y) {
        gfx::Bgr* row = p.BgrRow(y);
        for (int x = 0; x < size.width; ++x) {
            const bool stroke = (y % 40 < 24) && ((x / 3 + y / 5) % 11 < 3) && (x % 200 < 170);
            const bool speck =
                Hash(static_cast<std::uint32_t>(y) * 40503u + static_cast<std::uint32_t>(x) * 2654435761u) % 50 == 0;
            if (stroke != speck) row[x] = {0, 0, 0};
        }
    }
    p.ConvertTo(gfx::PixelFormat::BlackWhite1);
    return p;
}

// One byte per pixel, 1 where the black-and-white picture is black (the foreground).
inline std::vector<std::uint8_t> BlackPlane(const gfx::Picture& p)
{
    std::vector<std::uint8_t> plane(static_cast<std::size_t>(p.Width()) * static_cast<std::size_t>(p.Height()));
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x)
            plane[static_cast<std::size_t>(y) * p.Width() + x] = ((p.Row(y)[x >> 3] >> (7 - (x & 7))) & 1) == 0;
    return plane;
}

#ifdef IX_HAVE_OPENCV
// A picture's pixels as an OpenCV matrix (3 channels, same memory).
inline cv::Mat AsMat(gfx::Picture& p) { return cv::Mat(p.Height(), p.Width(), CV_8UC3, p.Row(0)); }

// The mean absolute difference per channel between our result and the peer's (same
// size, 8-bit, same channel count): reported once per benchmark so that a reader sees
// that both computed the same thing.
inline double MeanAbsDiff(const gfx::Picture& ours, const cv::Mat& peer)
{
    gfx::Picture copy = ours;
    const cv::Mat mine(copy.Height(), copy.Width(), CV_8UC3, copy.Row(0));
    if (peer.size() != mine.size()) return 1e9;
    cv::Mat other = peer;
    if (peer.channels() == 1) cv::cvtColor(peer, other, cv::COLOR_GRAY2BGR);
    return cv::norm(mine, other, cv::NORM_L1) / (3.0 * static_cast<double>(mine.total()));
}
#endif

} // namespace ix::bench
