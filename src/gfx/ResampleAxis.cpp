/*
 * Builds the per-axis tables the resampling passes read: for each output index the first source
 * index of its window (start), for point and footprint axes its length (count), and fixed-point
 * weights, taps of them per output. MakeResampleAxis chooses the table from mode and filter. Min
 * and Max get footprint windows, rfNone gets point sampling, and any other filter gets
 * kernel-weighted windows of one fixed width. SplatPairs and PairUp repack an axis's weights into
 * 16-bit pairs for the vector kernels, so they must run after the axis is made.
 */
#include "gfx/ResampleAxis.h"

#include "gfx/CheckedAllocation.h"
#include "gfx/Parallel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace ix::gfx {

namespace {

constexpr int kWeightOne = 1 << kResampleWeightBits;
constexpr std::int64_t kKernelCost = 16;
using Axis = ResampleAxis;

// radius is the half-width in source pixels at scale 1 outside which f is zero; f is evaluated at
// the distance from the window's centre divided by the widening factor.
struct Kernel {
    double radius;
    double (*f)(double);
    bool widen; // widened by the reduction factor when reducing
};

double Box(double x) { return x >= -0.5 && x < 0.5 ? 1.0 : 0.0; }
double Tent(double x)
{
    x = std::fabs(x);
    return x < 1.0 ? 1.0 - x : 0.0;
}
double Hermite(double x)
{
    x = std::fabs(x);
    return x < 1.0 ? (2.0 * x - 3.0) * x * x + 1.0 : 0.0;
}
double Bell(double x)
{
    x = std::fabs(x);
    if (x < 0.5) return 0.75 - x * x;
    if (x < 1.5) return 0.5 * (x - 1.5) * (x - 1.5);
    return 0.0;
}
double BSpline(double x)
{
    x = std::fabs(x);
    if (x < 1.0) return (0.5 * x - 1.0) * x * x + 2.0 / 3.0;
    if (x < 2.0) {
        const double t = 2.0 - x;
        return t * t * t / 6.0;
    }
    return 0.0;
}
double Sinc(double x)
{
    if (x == 0.0) return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}
double Lanczos3(double x) { return std::fabs(x) < 3.0 ? Sinc(x) * Sinc(x / 3.0) : 0.0; }
// Cubic of the Mitchell–Netravali family with parameters b and c.
double Cubic(double x, double b, double c)
{
    x = std::fabs(x);
    if (x < 1.0)
        return ((12.0 - 9.0 * b - 6.0 * c) * x * x * x + (-18.0 + 12.0 * b + 6.0 * c) * x * x + (6.0 - 2.0 * b)) / 6.0;
    if (x < 2.0)
        return ((-b - 6.0 * c) * x * x * x + (6.0 * b + 30.0 * c) * x * x + (-12.0 * b - 48.0 * c) * x +
                (8.0 * b + 24.0 * c)) /
               6.0;
    return 0.0;
}
double Mitchell(double x) { return Cubic(x, 1.0 / 3.0, 1.0 / 3.0); }
double CatmullRom(double x) { return Cubic(x, 0.0, 0.5); }

Kernel KernelOf(ResampleFilter filter)
{
    switch (filter) {
    case ResampleFilter::rfTriangle:
    case ResampleFilter::rfLinear:
    case ResampleFilter::rfBilinear: return {1.0, Tent, true};
    case ResampleFilter::rfFastLinear: return {1.0, Tent, false};
    case ResampleFilter::rfHermite: return {1.0, Hermite, true};
    case ResampleFilter::rfBell: return {1.5, Bell, true};
    case ResampleFilter::rfBSpline: return {2.0, BSpline, true};
    case ResampleFilter::rfLanczos3: return {3.0, Lanczos3, true};
    case ResampleFilter::rfMitchell: return {2.0, Mitchell, true};
    case ResampleFilter::rfBicubic: return {2.0, CatmullRom, true};
    case ResampleFilter::rfNearest:
    case ResampleFilter::rfNone:
    case ResampleFilter::rfProjectBW:
    case ResampleFilter::rfProjectWB: break;
    }
    return {0.5, Box, true};
}

template <typename T>
void Allocate(std::vector<T>& v, std::size_t n)
{
    CheckedAllocation("resample: out of memory", [&] { v.assign(n, T{}); });
}

// Point sampling: each output takes the source index under its centre.
Axis PointAxis(int srcLen, int dstLen)
{
    Axis axis;
    axis.taps = 1;
    Allocate(axis.start, static_cast<std::size_t>(dstLen));
    Allocate(axis.count, static_cast<std::size_t>(dstLen));
    Allocate(axis.weights, static_cast<std::size_t>(dstLen));
    for (int i = 0; i < dstLen; ++i) {
        // This is floor((i + 0.5) * srcLen / dstLen), done in 64 bits so the product cannot
        // overflow int; for srcLen 3 and dstLen 2, output 0 takes 3 / 4 = 0 and output 1 takes 9 /
        // 4 = 2.
        const long long j = (2LL * i + 1) * srcLen / (2LL * dstLen);
        axis.start[static_cast<std::size_t>(i)] = static_cast<int>(std::min<long long>(j, srcLen - 1));
        axis.count[static_cast<std::size_t>(i)] = 1;
        axis.weights[static_cast<std::size_t>(i)] = kWeightOne;
    }
    return axis;
}

// Footprint windows for the projection filters: the source pixels an output pixel
// covers (at least the nearest one). Weights are unused.
Axis FootprintAxis(int srcLen, int dstLen)
{
    if (dstLen >= srcLen) return PointAxis(srcLen, dstLen);
    Axis axis;
    // It is ceil(srcLen / dstLen) plus one, because a window whose ends fall inside pixels can
    // straddle one more pixel. For 10 into 4 that gives 4, and output 1 spans source pixels 2 to
    // 4.
    axis.taps = (srcLen + dstLen - 1) / dstLen + 1;
    axis.taps = std::min(axis.taps, srcLen);
    Allocate(axis.start, static_cast<std::size_t>(dstLen));
    Allocate(axis.count, static_cast<std::size_t>(dstLen));
    for (int i = 0; i < dstLen; ++i) {
        const int first = static_cast<int>(static_cast<long long>(i) * srcLen / dstLen);
        // This is the exclusive end, rounded up, so a partly covered pixel at either end is kept;
        // the max with 1 below keeps at least one pixel per output.
        const int last = static_cast<int>(((static_cast<long long>(i) + 1) * srcLen + dstLen - 1) / dstLen);
        axis.start[static_cast<std::size_t>(i)] = first;
        axis.count[static_cast<std::size_t>(i)] = std::max(1, std::min(last, srcLen) - first);
    }
    return axis;
}

// std::floor and std::ceil of a window's end, within int's range: on the 32-bit target
// each of those is a call into the C library, four per output.
int FloorToInt(double x)
{
    // The cast truncates toward zero, so a negative non-integer needs one subtracted: for -1.5 the
    // cast gives -1 and the result is -2. x must lie within int's range.
    const int i = static_cast<int>(x); // toward zero
    return i - (x < i ? 1 : 0);
}
int CeilToInt(double x)
{
    const int i = static_cast<int>(x);
    return i + (x > i ? 1 : 0);
}

Axis ConvolutionAxis(int srcLen, int dstLen, const Kernel& kernel)
{
    const double scale = static_cast<double>(dstLen) / srcLen;
    // Only a reduction widens. For 400 into 100 the scale is 0.25 and the widening factor is 4, so
    // a Tent kernel then reaches 4 source pixels each way.
    const double widen = kernel.widen && scale < 1.0 ? 1.0 / scale : 1.0;
    const double support = kernel.radius * widen;
    Axis axis;
    // The widest window any output needs (|j − centre| < support, clamped to the source).
    int widest = 1;
    for (int i = 0; i < dstLen; ++i) {
        // Maps the output pixel's centre into source coordinates: at scale 0.25, output 0 sits at
        // 0.5 * 4 - 0.5 = 1.5.
        const double centre = (i + 0.5) / scale - 0.5;
        // The +1 and -1 keep the inequality strict. For centre 1.5 and support 4 this gives lo -2
        // and hi 5 before clamping, so 6 pixels fit if srcLen is at least 6.
        const int lo = std::clamp(FloorToInt(centre - support) + 1, 0, srcLen - 1);
        const int hi = std::clamp(CeilToInt(centre + support) - 1, 0, srcLen - 1);
        widest = std::max(widest, hi - lo + 1);
    }
    axis.taps = std::min(srcLen, widest);
    Allocate(axis.start, static_cast<std::size_t>(dstLen));
    Allocate(axis.weights, static_cast<std::size_t>(dstLen) * static_cast<std::size_t>(axis.taps));
    // Each output's weights are its own: bands of outputs are made at the same time (a
    // kernel value costs about kKernelCost pixel operations; Lanczos3's take two sines).
    ParallelRows(dstLen, static_cast<std::int64_t>(axis.taps) * kKernelCost, [&](int i0, int i1) {
        std::vector<double> w;
        Allocate(w, static_cast<std::size_t>(axis.taps));
        for (int i = i0; i < i1; ++i) {
            const double centre = (i + 0.5) / scale - 0.5;
            const int lo = FloorToInt(centre - support) + 1;
            const int hi = CeilToInt(centre + support) - 1;
            const int clampedLo = std::clamp(lo, 0, srcLen - 1);
            // The window is pulled back so that start + taps never passes srcLen, since the vector
            // kernels always read taps entries from start.
            const int start = std::min(clampedLo, srcLen - axis.taps);
            std::fill(w.begin(), w.end(), 0.0);
            double sum = 0.0;
            for (int j = lo; j <= hi; ++j) {
                const double v = kernel.f((j - centre) / widen);
                // Taps beyond either end fold onto the border pixel, which collects their weight;
                // any index still outside the table is skipped and left out of the sum.
                const int k = std::clamp(j, 0, srcLen - 1) - start; // edges repeat the border pixel
                if (k < 0 || k >= axis.taps) continue;
                w[static_cast<std::size_t>(k)] += v;
                sum += v;
            }
            // The weights are divided by sum below, so a near-zero sum would blow them up.
            if (std::fabs(sum) < 1e-12) {
                // A window that caught no weight (only with point-like kernels): nearest pixel.
                std::fill(w.begin(), w.end(), 0.0);
                const int j = std::clamp(static_cast<int>(std::lround(centre)), 0, srcLen - 1);
                w[static_cast<std::size_t>(j - start)] = 1.0;
                sum = 1.0;
            }
            std::int16_t* out = axis.weights.data() + static_cast<std::size_t>(i) * axis.taps;
            int total = 0;
            int biggest = 0;
            for (int k = 0; k < axis.taps; ++k) {
                // Each weight is normalised by sum and rounded to fixed point. Rounding can leave
                // the row's total a few units off kWeightOne, for example three equal thirds that
                // round alike.
                out[k] = static_cast<std::int16_t>(std::lround(w[static_cast<std::size_t>(k)] / sum * kWeightOne));
                total += out[k];
                if (std::abs(out[k]) > std::abs(out[biggest])) biggest = k;
            }
            // The rounding remainder goes onto the largest-magnitude weight, so every row sums to
            // exactly kWeightOne and a flat area keeps its value.
            out[biggest] = static_cast<std::int16_t>(out[biggest] + (kWeightOne - total));
            axis.start[static_cast<std::size_t>(i)] = start;
        }
    });
    return axis;
}

} // namespace

ResampleAxis MakeResampleAxis(int srcLen, int dstLen, ResampleFilter filter, ResampleMode mode)
{
    // The projection modes take no kernel, so filter is ignored here.
    if (mode != ResampleMode::Convolve) return FootprintAxis(srcLen, dstLen);
    if (filter == ResampleFilter::rfNone) return PointAxis(srcLen, dstLen);
    return ConvolutionAxis(srcLen, dstLen, KernelOf(filter));
}

namespace {

// Weights k and k + 1 of output i as a 16-bit pair (0 past the last).
std::int32_t PairAt(const ResampleAxis& axis, int i, int k)
{
    const std::int16_t* w = axis.weights.data() + static_cast<std::size_t>(i) * axis.taps;
    // The cast to 16 unsigned bits keeps a negative weight's bits without sign-extending them into
    // the high half. A missing second weight, as with an odd taps, is padded with 0.
    const std::uint16_t w0 = k < axis.taps ? static_cast<std::uint16_t>(w[k]) : 0;
    const std::uint16_t w1 = k + 1 < axis.taps ? static_cast<std::uint16_t>(w[k + 1]) : 0;
    return static_cast<std::int32_t>(w0 | static_cast<std::uint32_t>(w1) << 16);
}

} // namespace

void SplatPairs(ResampleAxis& axis, int dstLen)
{
    const int n = SplattedPairs(axis.taps);
    // Outputs are laid out in twos, and the count is rounded up so an odd last output still has
    // its block.
    const auto outputPairs = static_cast<std::size_t>(dstLen + 1) / 2;
    Allocate(axis.pairs, outputPairs * static_cast<std::size_t>(n) * 8);
    for (int i = 0; i < dstLen; ++i) {
        // Each pair-step of two neighbouring outputs fills 8 ints. The even output takes slots 0
        // to 3 and the odd one slots 4 to 7, each weight pair written four times, once per 32-bit
        // lane of a 128-bit half, as the 3-channel horizontal kernels load them.
        std::int32_t* out = axis.pairs.data() + static_cast<std::size_t>(i / 2) * 8 * n + (i % 2) * 4;
        for (int k = 0; k < n; ++k, out += 8) std::fill_n(out, 4, PairAt(axis, i, 2 * k));
    }
}

void PairUp(ResampleAxis& axis, int dstLen)
{
    // Gives ceil(taps / 2) packed pairs per output row, one 32-bit value each, which the column
    // kernels splat across a register when they use them.
    const int n = (axis.taps + 1) / 2;
    Allocate(axis.pairs, static_cast<std::size_t>(dstLen) * static_cast<std::size_t>(n));
    for (int i = 0; i < dstLen; ++i)
        for (int k = 0; k < n; ++k) axis.pairs[static_cast<std::size_t>(i) * n + k] = PairAt(axis, i, 2 * k);
}

} // namespace ix::gfx
