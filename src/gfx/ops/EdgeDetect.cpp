#include "gfx/ops/EdgeDetect.h"

#include "gfx/Intrinsics.h"
#include "gfx/LargeBuffer.h"
#include "gfx/SimdKernels.h"
#include "gfx/WorkingMemory.h"
#include "gfx/ops/edge/EdgeMap.h"
#include "gfx/ops/edge/EdgeStrength.h"
#include "gfx/ops/edge/EdgeThreshold.h"
#include "gfx/ops/edge/FloatRank.h"
#include "gfx/ops/edge/Isef.h"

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
// Without AVX2 the loop stays scalar; the AVX2 variant below does the same arithmetic.
// No fused multiply-add either way, so the values are the same.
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

// A byte shuffle that puts, for each of the four pixels (12 bytes) at the start of each
// 128-bit lane, its channels `low` and `high` (0 blue, 1 green, 2 red; −1 none) into the
// low bytes of the 16-bit halves of its 32-bit lane.
[[gnu::target("avx2")]] __m256i PickChannels(int low, int high)
{
    alignas(32) std::int8_t m[32];
    for (int i = 0; i < 32; ++i) {
        const int pixel = i % 16 / 4, byte = i % 4;
        const int channel = byte == 0 ? low : byte == 2 ? high : -1;
        m[i] = static_cast<std::int8_t>(channel < 0 ? -1 : 3 * pixel + channel);
    }
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(m));
}

// Eight pixels at a time: 32 bytes read from pixel x on (the loop stops while they all
// lie inside the row), pixels 4 to 7 moved to the upper lane, each channel picked into
// 32-bit lanes. The float luminance is the scalar loop's arithmetic in the same order;
// the integer one pairs green and red as 16-bit halves for one multiply-add.
} // namespace

void sse2::GreyRow(const Bgr* src, float* g, std::int32_t* luma, int w) { GreyRowBody(src, g, luma, w); }

[[gnu::target("avx2")]] void avx2::GreyRow(const Bgr* src, float* g, std::int32_t* luma, int w)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(src);
    const __m256i upper = _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6);
    const __m256i blue = PickChannels(0, -1), green = PickChannels(1, -1), red = PickChannels(2, -1),
                  greenRed = PickChannels(1, 2);
    const __m256 fr = _mm256_set1_ps(kLumaRed / 1000.0f), fg = _mm256_set1_ps(kLumaGreen / 1000.0f),
                 fb = _mm256_set1_ps(kLumaBlue / 1000.0f);
    const __m256i weightsGreenRed = _mm256_set1_epi32(kLumaGreen | kLumaRed << 16);
    const __m256i weightBlue = _mm256_set1_epi32(kLumaBlue);
    int x = 0;
    for (; 3 * x + 32 <= 3 * w; x += 8) {
        // The rows come from memory, and the processor's own prefetching stops at every
        // 4 KB page: asking 2 KB ahead keeps the reads streaming.
        _mm_prefetch(reinterpret_cast<const char*>(bytes + 3 * x + 2048), _MM_HINT_T0);
        const __m256i v =
            _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 3 * x)), upper);
        const __m256i b = _mm256_shuffle_epi8(v, blue);
        const __m256 r = _mm256_mul_ps(fr, _mm256_cvtepi32_ps(_mm256_shuffle_epi8(v, red)));
        const __m256 gr = _mm256_mul_ps(fg, _mm256_cvtepi32_ps(_mm256_shuffle_epi8(v, green)));
        _mm256_storeu_ps(g + x, _mm256_add_ps(_mm256_add_ps(r, gr), _mm256_mul_ps(fb, _mm256_cvtepi32_ps(b))));
        if (luma != nullptr) {
            const __m256i sum = _mm256_add_epi32(_mm256_madd_epi16(_mm256_shuffle_epi8(v, greenRed), weightsGreenRed),
                                                 _mm256_madd_epi16(b, weightBlue));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(luma + x), sum);
        }
    }
    _mm256_zeroupper();
    GreyRowBody(src + x, g + x, luma == nullptr ? nullptr : luma + x, w - x);
}

namespace {

// A band of up to isef::kRows rows: their luminance as floats (and, on the way up, in
// thousandths for the edge strengths), and the same rows interleaved and smoothed along
// x. Rows past the picture's end repeat its last row (their results are not used).
class RowBand {
public:
    RowBand(const Picture& picture, float b)
        : picture_(picture), w_(picture.Width()), b_(b), grey_(static_cast<std::size_t>(isef::kRows) * w_),
          smooth_(grey_.size()), scratch_(grey_.size())
    {
    }

    // Rows y0 … y0 + kRows − 1; with `strength`, their luminance in thousandths goes
    // straight into its ring of rows.
    void Load(int y0, EdgeStrength* strength)
    {
        const float* rows[isef::kRows];
        for (int r = 0; r < isef::kRows; ++r) {
            const int y = y0 + r;
            const Bgr* src = picture_.BgrRow(std::min(y, picture_.Height() - 1));
            float* g = Grey(r);
            greyRow_(src, g, strength != nullptr && y < picture_.Height() ? strength->Luma(y) : nullptr, w_);
            rows[r] = g;
        }
        isef::Interleave(rows, w_, smooth_.data());
        isef::SmoothRows(smooth_.data(), w_, b_, scratch_.data());
    }

    float* Grey(int r) { return grey_.data() + static_cast<std::size_t>(r) * w_; }
    const float* Smooth() const { return smooth_.data(); }

private:
    const Picture& picture_;
    GreyRowFn* greyRow_ = Kernels().greyRow;
    int w_;
    float b_;
    std::vector<float> grey_, smooth_, scratch_;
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
        band.Load(y0, nullptr);
        for (int r = 0; r < count; ++r) rows[r] = planeRow(y0 + r);
        isef::CausalColumns(band.Smooth(), count, w, b, y0 == 0, state.data(), rows);
    }

    // Up again: the rows are smoothed anew (cheaper than a second plane), the columns'
    // anticausal recursion finishes the smoothing, and each row's sign goes into the
    // strength computation, which trails half a window and one row behind. The
    // candidates are counted, and every eighth row's strengths are ranked as a sample.
    EdgeStrength strength(w, h, half, isef::kRows);
    FloatRank sample;
    std::size_t total = 0;
    const int every = h > kSampledFrom ? kSampleEvery : 1;
    const auto strengths = [&](int y) {
        float* row = planeRow(y);
        total += strength.Row(y, row);
        if (y % every == 0) sample.Count(row, static_cast<std::size_t>(w));
    };
    const int lag = half + 1;
    for (int y0 = (h - 1) / isef::kRows * isef::kRows; y0 >= 0; y0 -= isef::kRows) {
        const int count = std::min(isef::kRows, h - y0);
        band.Load(y0, &strength);
        for (int r = 0; r < count; ++r) rows[r] = planeRow(y0 + r);
        isef::AnticausalColumns(band.Smooth(), count, w, b, y0 + count == h, state.data(), rows);
        for (int r = count - 1; r >= 0; --r) {
            const int y = y0 + r;
            strength.AddRow(y, planeRow(y), band.Grey(r));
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
