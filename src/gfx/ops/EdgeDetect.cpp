#include "gfx/ops/EdgeDetect.h"

#include "gfx/CpuFeatures.h"
#include "gfx/LargeBuffer.h"
#include "gfx/WorkingMemory.h"
#include "gfx/ops/EdgeMap.h"
#include "gfx/ops/EdgeStrength.h"
#include "gfx/ops/EdgeThreshold.h"
#include "gfx/ops/FloatRank.h"
#include "gfx/ops/Isef.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ix::gfx {

namespace {

// Taller pictures have every eighth row's strengths ranked as the sample that tells
// where the threshold lies; smaller ones all.
constexpr int kSampledFrom = 64, kSampleEvery = 8;

// The luminance of a row of pixels as floats and, when `luma` is given, in thousandths
// as integers (the window sums of the strengths): one reading of the channels for both.
// With AVX2 the compiler gathers the three channels by shuffles; without it the loop
// stays scalar. No fused multiply-add either way, so the values are the same.
[[gnu::always_inline]] inline void GreyRowBody(const Bgr* __restrict src, float* __restrict g,
                                               std::int32_t* __restrict luma, int w)
{
    if (luma == nullptr) {
        for (int x = 0; x < w; ++x) g[x] = LuminanceF(src[x]);
    } else {
        for (int x = 0; x < w; ++x) {
            g[x] = LuminanceF(src[x]);
            luma[x] = LuminanceThousandths(src[x]);
        }
    }
}

void GreyRowPlain(const Bgr* src, float* g, std::int32_t* luma, int w) { GreyRowBody(src, g, luma, w); }

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) void GreyRowAvx2(const Bgr* src, float* g, std::int32_t* luma, int w)
{
    GreyRowBody(src, g, luma, w);
}
#endif

using GreyRowFn = void (*)(const Bgr*, float*, std::int32_t*, int);

GreyRowFn GreyRow()
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasAvx2()) return GreyRowAvx2;
#endif
    return GreyRowPlain;
}

// A band of up to isef::kRows rows: their luminance (as floats, and on request in
// thousandths), and the same rows interleaved and smoothed along x. Rows past the
// picture's end repeat its last row (their results are not used).
class RowBand {
public:
    RowBand(const Picture& picture, float b)
        : picture_(picture), w_(picture.Width()), b_(b), grey_(static_cast<std::size_t>(isef::kRows) * w_),
          smooth_(grey_.size()), scratch_(grey_.size()), luma_(grey_.size())
    {
    }

    void Load(int y0, bool withLuma)
    {
        const float* rows[isef::kRows];
        for (int r = 0; r < isef::kRows; ++r) {
            const Bgr* src = picture_.BgrRow(std::min(y0 + r, picture_.Height() - 1));
            float* g = Grey(r);
            greyRow_(src, g, withLuma ? Luma(r) : nullptr, w_);
            rows[r] = g;
        }
        isef::Interleave(rows, w_, smooth_.data());
        isef::SmoothRows(smooth_.data(), w_, b_, scratch_.data());
    }

    float* Grey(int r) { return grey_.data() + static_cast<std::size_t>(r) * w_; }
    std::int32_t* Luma(int r) { return luma_.data() + static_cast<std::size_t>(r) * w_; }
    const float* Smooth() const { return smooth_.data(); }

private:
    const Picture& picture_;
    GreyRowFn greyRow_ = GreyRow();
    int w_;
    float b_;
    std::vector<float> grey_, smooth_, scratch_;
    std::vector<std::int32_t> luma_;
};

} // namespace

void EdgeDetect(Picture& picture, double smoothing, double ratio, int window, double /*thinning*/, bool hysteresis)
{
    if (picture.IsEmpty()) return picture.ConvertTo(PixelFormat::Bgr24);
    const int w = picture.Width();
    const int h = picture.Height();
    // What the call holds at once besides the picture: its 24-bit colour form when it has
    // another format, the float plane, and the edge map's and the thresholds' bit planes
    // (three bits a pixel with their frames). Asked before anything is converted or
    // allocated, so that a refused call leaves the picture as it was.
    const std::int64_t bitRow = (std::int64_t{w} + 2 + 63) / 64 + 1;
    CheckWorkingMemory({picture.Format() == PixelFormat::Bgr24 ? 0 : BufferBytes(w, h, 3), BufferBytes(w, h, 4),
                        BufferBytes(bitRow, std::int64_t{h} + 2, 3 * sizeof(std::uint64_t))},
                       "edge detection");
    picture.ConvertTo(PixelFormat::Bgr24);
    const float b = static_cast<float>(std::clamp(smoothing, 0.0, 0.999));
    window = std::clamp(window, 3, 63) | 1;
    ratio = std::clamp(ratio, 0.0, 1.0);
    const int half = window / 2;

    // The one picture-sized plane: the causal column recursion on the way down, then on
    // the way up the smoothed rows, then the candidates' strengths.
    LargeBuffer<float> plane(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const auto planeRow = [&](int y) { return plane.data() + static_cast<std::size_t>(y) * w; };
    std::vector<float> state(static_cast<std::size_t>(w));
    RowBand band(picture, b);
    float* rows[isef::kRows];
    for (int y0 = 0; y0 < h; y0 += isef::kRows) {
        const int count = std::min(isef::kRows, h - y0);
        band.Load(y0, false);
        for (int r = 0; r < count; ++r) rows[r] = planeRow(y0 + r);
        isef::CausalColumns(band.Smooth(), count, w, b, y0 == 0, state.data(), rows);
    }

    // Up again: the rows are smoothed anew (cheaper than a second plane), the columns'
    // anticausal recursion finishes the smoothing, and each row's sign goes into the
    // strength computation, which trails half a window and one row behind. The
    // candidates are counted, and every eighth row's strengths are ranked as a sample.
    EdgeStrength strength(w, h, half);
    FloatRank sample;
    std::size_t total = 0;
    const int every = h > kSampledFrom ? kSampleEvery : 1;
    const auto strengths = [&](int y) {
        float* row = planeRow(y);
        strength.Row(y, row);
        total += CountNonNegative(row, static_cast<std::size_t>(w));
        if (y % every == 0) sample.Count(row, static_cast<std::size_t>(w));
    };
    const int lag = half + 1;
    for (int y0 = (h - 1) / isef::kRows * isef::kRows; y0 >= 0; y0 -= isef::kRows) {
        const int count = std::min(isef::kRows, h - y0);
        band.Load(y0, true);
        for (int r = 0; r < count; ++r) rows[r] = planeRow(y0 + r);
        isef::AnticausalColumns(band.Smooth(), count, w, b, y0 + count == h, state.data(), rows);
        for (int r = count - 1; r >= 0; --r) {
            const int y = y0 + r;
            strength.AddRow(y, planeRow(y), band.Grey(r), band.Luma(r));
            if (y + lag < h) strengths(y + lag);
        }
    }
    for (int r = std::min(h, lag) - 1; r >= 0; --r) strengths(r);

    // The edges: strong candidates and, with hysteresis, weaker ones joined to them
    // 8-connected.
    if (total == 0) {
        for (int y = 0; y < h; ++y) std::memset(picture.Row(y), 0, static_cast<std::size_t>(w) * 3);
        return;
    }
    EdgeMap map(w, h);
    SetEdgeThresholds(plane.data(), w, h, total, sample, ratio, hysteresis, map);
    map.Grow();
    for (int y = 0; y < h; ++y) map.Paint(y, picture.Row(y));
}

} // namespace ix::gfx
