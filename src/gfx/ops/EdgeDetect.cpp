#include "gfx/ops/EdgeDetect.h"

#include "gfx/Intrinsics.h"
#include "gfx/LargeBuffer.h"
#include "gfx/Parallel.h"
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
#include <mutex>
#include <utility>
#include <vector>

namespace ix::gfx {

namespace {

// Taller pictures have every eighth row's strengths ranked as the sample that tells
// where the threshold lies; smaller ones all.
constexpr int kSampledFrom = 64, kSampleEvery = 8;

// The luminance of a row of pixels as floats and, when `luma` is given, in thousandths
// as integers (the window sums of the strengths): one reading of the channels for both.
// The vector loops below do the same arithmetic and leave their last pixels to this one.
// No fused multiply-add anywhere, so the values are the same.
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

namespace {

// Three registers of four 32-bit lanes holding four pixels' channels in memory order
// (b0 g0 r0 b1 | g1 r1 b2 g2 | r2 b3 g3 r3) sorted into one register per channel.
struct Channels {
    __m128 b, g, r;
};
inline Channels SortChannels(__m128 a, __m128 m, __m128 c)
{
    const __m128 b2c1 = _mm_shuffle_ps(m, c, _MM_SHUFFLE(1, 1, 2, 2)); // b2 b2 b3 b3
    const __m128 a1b0 = _mm_shuffle_ps(a, m, _MM_SHUFFLE(0, 0, 1, 1)); // g0 g0 g1 g1
    const __m128 b3c2 = _mm_shuffle_ps(m, c, _MM_SHUFFLE(2, 2, 3, 3)); // g2 g2 g3 g3
    const __m128 a2b1 = _mm_shuffle_ps(a, m, _MM_SHUFFLE(1, 1, 2, 2)); // r0 r0 r1 r1
    const __m128 c0c3 = _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0)); // r2 r2 r3 r3
    return {_mm_shuffle_ps(a, b2c1, _MM_SHUFFLE(2, 0, 3, 0)), _mm_shuffle_ps(a1b0, b3c2, _MM_SHUFFLE(2, 0, 2, 0)),
            _mm_shuffle_ps(a2b1, c0c3, _MM_SHUFFLE(2, 0, 2, 0))};
}

} // namespace

// Four pixels at a time: 16 bytes read from pixel x on (the loop stops while they all lie
// inside the row), widened to 32-bit lanes and sorted by channel. The float luminance is
// the scalar loop's arithmetic in the same order; the integer one multiplies 16-bit
// halves (the upper ones zero) and adds.
void sse2::GreyRow(const Bgr* src, float* g, std::int32_t* luma, int w)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(src);
    const __m128i zero = _mm_setzero_si128();
    const __m128 fr = _mm_set1_ps(kLumaRed / 1000.0f), fg = _mm_set1_ps(kLumaGreen / 1000.0f),
                 fb = _mm_set1_ps(kLumaBlue / 1000.0f);
    const __m128i wr = _mm_set1_epi32(kLumaRed), wg = _mm_set1_epi32(kLumaGreen), wb = _mm_set1_epi32(kLumaBlue);
    int x = 0;
    for (; 3 * x + 16 <= 3 * w; x += 4) {
        if ((x & 15) == 0) _mm_prefetch(reinterpret_cast<const char*>(bytes + 3 * x + 2048), _MM_HINT_T0);
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 3 * x));
        const __m128i low = _mm_unpacklo_epi8(v, zero), high = _mm_unpackhi_epi8(v, zero);
        const __m128i a = _mm_unpacklo_epi16(low, zero), m = _mm_unpackhi_epi16(low, zero),
                      c = _mm_unpacklo_epi16(high, zero);
        const Channels f = SortChannels(_mm_cvtepi32_ps(a), _mm_cvtepi32_ps(m), _mm_cvtepi32_ps(c));
        _mm_storeu_ps(g + x, _mm_add_ps(_mm_add_ps(_mm_mul_ps(fr, f.r), _mm_mul_ps(fg, f.g)), _mm_mul_ps(fb, f.b)));
        if (luma != nullptr) {
            const Channels i = SortChannels(_mm_castsi128_ps(a), _mm_castsi128_ps(m), _mm_castsi128_ps(c));
            const __m128i sum = _mm_add_epi32(
                _mm_add_epi32(_mm_madd_epi16(_mm_castps_si128(i.r), wr), _mm_madd_epi16(_mm_castps_si128(i.g), wg)),
                _mm_madd_epi16(_mm_castps_si128(i.b), wb));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(luma + x), sum);
        }
    }
    GreyRowBody(src + x, g + x, luma == nullptr ? nullptr : luma + x, w - x);
}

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

// The column recursions run in strips of columns, a multiple of this wide.
constexpr int kStripUnit = 64;
// How far ahead a row's bytes are asked for (GreyRow).
constexpr std::size_t kAhead = 2048;

// Up to isef::kRows rows of the columns [x0, x1): their luminance as floats (and, when
// asked, in thousandths), interleaved, then smoothed along x from the values the whole
// rows' recursions have at the strip's borders. Rows past the picture's end repeat its
// last row (their results are not used).
class StripRows {
public:
    StripRows(const Picture& picture, int x0, int x1, float b)
        : picture_(picture), x0_(x0), w_(x1 - x0), b_(b), grey_(static_cast<std::size_t>(isef::kRows) * w_),
          smooth_(grey_.size()), luma_(grey_.size())
    {
    }

    // Rows y0 … y0 + kRows − 1, interleaved into Interleaved() (not smoothed yet).
    void Load(int y0, bool luma)
    {
        const float* rows[isef::kRows];
        const int last = picture_.Height() - 1;
        const std::size_t ahead = std::min<std::size_t>(kAhead, 3 * static_cast<std::size_t>(w_));
        for (int r = 0; r < isef::kRows; ++r) {
            const Bgr* src = picture_.BgrRow(std::min(y0 + r, last)) + x0_;
            // The row's loop asks for its own bytes a little ahead; the next row's first
            // ones are asked for here. A strip's piece of the next row does not follow on
            // in memory, and without this the first third of each piece would wait.
            const auto* next = reinterpret_cast<const char*>(picture_.BgrRow(std::min(y0 + r + 1, last)) + x0_);
            for (std::size_t i = 0; i < ahead; i += 64) _mm_prefetch(next + i, _MM_HINT_T0);
            greyRow_(src, Grey(r), luma ? Luma(r) : nullptr, w_);
            rows[r] = Grey(r);
        }
        isef::Interleave(rows, w_, smooth_.data());
    }

    // The loaded rows smoothed along x; `from` and `to` as isef::SmoothRows takes them.
    // `scratch`: sixteen rows the caller has no use for meanwhile (the luminance rows
    // when they are not wanted after): one buffer less going through the caches.
    void Smooth(const float* from, const float* to, float* scratch)
    {
        isef::SmoothRows(smooth_.data(), w_, b_, scratch, from, to);
    }

    float* Grey(int r) { return grey_.data() + static_cast<std::size_t>(r) * w_; }
    std::int32_t* Luma(int r) { return luma_.data() + static_cast<std::size_t>(r) * w_; }
    const float* Interleaved() const { return smooth_.data(); }
    int Width() const { return w_; }

private:
    const Picture& picture_;
    GreyRowFn* greyRow_ = Kernels().greyRow;
    int x0_, w_;
    float b_;
    std::vector<float> grey_, smooth_;
    std::vector<std::int32_t> luma_;
};

// The strengths of a strip's rows, found as its rows' packed signs (PackSigns) arrive,
// trailing them by half a window and one row: the rows its windows reach are added from
// the last up. The strip's rows reach `margin` columns past its own columns on each side
// that lies inside the picture, so that every window of its own columns sees the same
// pixels as in the whole rows; the strengths of its own columns go into the plane. The
// candidates are counted, and every `every`-th row's strengths ranked as a sample of
// where the threshold lies.
class StrengthStrip {
public:
    // The strip's own columns [x0, x1) of the plane's w; its rows hold [e0, e1).
    StrengthStrip(float* plane, int w, int h, int half, int every, int e0, int x0, int x1, int e1)
        : plane_(plane), w_(w), every_(every), lag_(half + 1), own_(x0 - e0), x0_(x0), width_(x1 - x0), top_(h),
          strength_(e1 - e0, h, half, h)
    {
    }

    void Add(int y, const std::uint8_t* packed)
    {
        strength_.AddRow(y, packed);
        if (y + lag_ < top_) Strengths(--top_);
    }

    // After the last row added: the rows whose windows end at the picture's top.
    void Finish()
    {
        while (top_ > 0) Strengths(--top_);
    }

    std::size_t Candidates() const { return candidates_; }
    const FloatRank& Sample() const { return sample_; }

private:
    void Strengths(int y)
    {
        // The row's strengths of the strip's own columns, at their places in the plane.
        float* row = plane_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + x0_;
        candidates_ += strength_.Row(y, row - own_, own_, own_ + width_);
        if (y % every_ == 0) sample_.Count(row, static_cast<std::size_t>(width_));
    }

    float* plane_;
    int w_, every_, lag_, own_, x0_, width_;
    int top_; // the last row whose strengths are found (from the last up)
    EdgeStrength strength_;
    FloatRank sample_;
    std::size_t candidates_ = 0;
};

} // namespace

void EdgeDetect(Picture& picture, double smoothing, double ratio, int window, double /*thinning*/, bool hysteresis)
{
    if (picture.IsEmpty()) return picture.ConvertTo(PixelFormat::Bgr24);
    const int w = picture.Width();
    const int h = picture.Height();
    const float b = static_cast<float>(std::clamp(smoothing, 0.0, 0.999));
    window = std::clamp(window, 3, 63) | 1;
    ratio = std::clamp(ratio, 0.0, 1.0);
    const int half = window / 2;
    // What the call holds at once besides the picture: its 24-bit colour form when it has
    // another format, the float plane and the smoothing's states (a row for every sixteen,
    // with the columns the strips repeat at their sides), and the edge map's and the
    // thresholds' bit planes (three bits a pixel with their frames); and each thread's
    // scratch, sixteen rows of the smoothing (five buffers of four bytes a pixel), the
    // strengths' ring of rows (four bytes a pixel), their column sums and totals with
    // the rows beyond the picture, and a sample's ranking. Asked before anything is
    // converted or allocated, so that a refused call leaves the picture as it was; the
    // threads are as many as the ceiling leaves room for.
    const int margin = half + 1;
    const std::int64_t wide = std::int64_t{w} + 2 * margin;
    const std::int64_t bitRow = (std::int64_t{w} + 2 + 63) / 64 + 1;
    const std::uint64_t colour = picture.Format() == PixelFormat::Bgr24 ? 0 : BufferBytes(w, h, 3);
    const std::uint64_t floats =
        BufferBytes(w, h, 4) + BufferBytes(w + std::int64_t{2} * margin * (kMaxThreads - 1),
                                           (std::int64_t{h} + isef::kRows - 1) / isef::kRows, 4);
    const std::uint64_t bits = BufferBytes(bitRow, std::int64_t{h} + 2, 3 * sizeof(std::uint64_t));
    const std::uint64_t perThread = BufferBytes(wide, isef::kRows, 20) + BufferBytes(wide, 2 * half + 3, 4) +
                                    BufferBytes(wide, 1, 32) + FloatRank::kCountBytes;
    CheckWorkingMemory({colour, floats, bits, perThread}, "edge detection");
    const int memoryThreads = ThreadsWithinMemory(colour + floats + bits, perThread); // all within the ceiling now
    picture.ConvertTo(PixelFormat::Bgr24);
    const int groups = (h + isef::kRows - 1) / isef::kRows;

    // The strips of columns the work up to the strengths runs in, side by side. A strip's
    // rows reach `margin` columns into its neighbours (the strengths' windows and the
    // zero crossings' neighbours), whose smoothing it repeats: a few columns against the
    // pass over the plane that strengths found in bands of rows would cost.
    const int units = (w + kStripUnit - 1) / kStripUnit;
    // One strip a thread: a strip's rows are read and written in pieces as wide as it is,
    // and narrow pieces cost the memory's prefetching more than evening out the threads'
    // shares brings.
    const int threads =
        BandRows(units, std::int64_t{kStripUnit} * h) < units ? std::min(ParallelThreads(), memoryThreads) : 1;
    const int stripUnits = (units + threads - 1) / threads;
    const int strips = (units + stripUnits - 1) / stripUnits;
    struct Strip {
        int e0, x0, x1, e1; // its own columns [x0, x1), its rows' [e0, e1)
        int from, to;       // its rows' cuts' places in their lists (below), −1 at the picture's sides
        std::size_t at;     // its checkpoints' first column
    };
    std::vector<Strip> layout(static_cast<std::size_t>(strips));
    // The columns where the rows' recursions are cut for the strips' rows, ascending: the
    // causal one's at the strips' first columns, the anticausal one's past their last.
    std::vector<int> causalCuts, anticausalCuts;
    std::size_t columns = 0;
    for (int s = 0; s < strips; ++s) {
        Strip& strip = layout[static_cast<std::size_t>(s)];
        strip.x0 = s * stripUnits * kStripUnit;
        strip.x1 = std::min(w, (s + 1) * stripUnits * kStripUnit);
        strip.e0 = std::max(0, strip.x0 - margin);
        strip.e1 = std::min(w, strip.x1 + margin);
        strip.at = columns;
        columns += static_cast<std::size_t>(strip.e1 - strip.e0);
        strip.from = strip.e0 > 0 ? static_cast<int>(causalCuts.size()) : -1;
        if (strip.e0 > 0) causalCuts.push_back(strip.e0);
        strip.to = strip.e1 < w ? static_cast<int>(anticausalCuts.size()) : -1;
        if (strip.e1 < w) anticausalCuts.push_back(strip.e1);
    }
    const auto causalCount = static_cast<int>(causalCuts.size());
    const auto anticausalCount = static_cast<int>(anticausalCuts.size());

    // First the rows' recursions alone, in bands of rows, for their values at the cuts:
    // each strip then smooths its part of the rows by itself. Sixteen floats a row and cut,
    // each recursion run only as far as its last cut.
    const std::size_t fromPerGroup = static_cast<std::size_t>(causalCount) * isef::kRows;
    const std::size_t toPerGroup = static_cast<std::size_t>(anticausalCount) * isef::kRows;
    std::vector<float> from(fromPerGroup * static_cast<std::size_t>(groups)),
        to(toPerGroup * static_cast<std::size_t>(groups));
    if (causalCount + anticausalCount > 0)
        ParallelBands(
            groups, BandRows(groups, std::int64_t{isef::kRows} * w),
            [&](int first, int end) {
                StripRows rows(picture, 0, w, b);
                for (int g = first; g < end; ++g) {
                    rows.Load(g * isef::kRows, false);
                    if (causalCount > 0)
                        isef::RowStates(rows.Interleaved(), w, b, causalCuts.data(), causalCount,
                                        from.data() + fromPerGroup * g, nullptr);
                    if (anticausalCount > 0)
                        isef::RowStates(rows.Interleaved(), w, b, anticausalCuts.data(), anticausalCount, nullptr,
                                        to.data() + toPerGroup * g);
                }
            },
            memoryThreads);

    // The columns, strip by strip. Down, the causal recursion, of which only the state at
    // the top of each group of rows is kept; up, each group's causal values again from it
    // (kept in registers, cheaper than a plane of them to write and read back) combined
    // with the anticausal recursion, each row's Laplacian's sign and luminance packed
    // (PackSigns) and the strengths found while the rows are in the cache.
    LargeBuffer<float> plane(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    LargeBuffer<float> checkpoints(columns * static_cast<std::size_t>(groups));
    const int every = h > kSampledFrom ? kSampleEvery : 1;
    std::size_t total = 0;
    FloatRank sample;
    std::mutex joining;
    ParallelBands(
        strips, 1,
        [&](int first, int /*end*/) {
            const Strip& strip = layout[static_cast<std::size_t>(first)];
            StripRows rows(picture, strip.e0, strip.e1, b);
            const int sw = rows.Width();
            std::vector<float> causal(static_cast<std::size_t>(sw)), anticausal(causal.size()),
                smooth(static_cast<std::size_t>(isef::kRows) * sw);
            // On the way down the luminance rows are not wanted after they are
            // interleaved, and on the way up the smoothed rows are written only after the
            // rows' smoothing: either serves as its scratch.
            const auto load = [&](int g, bool luma) {
                const auto gs = static_cast<std::size_t>(g);
                rows.Load(g * isef::kRows, luma);
                rows.Smooth(strip.from >= 0
                                ? from.data() + fromPerGroup * gs + static_cast<std::size_t>(strip.from) * isef::kRows
                                : nullptr,
                            strip.to >= 0
                                ? to.data() + toPerGroup * gs + static_cast<std::size_t>(strip.to) * isef::kRows
                                : nullptr,
                            luma ? smooth.data() : rows.Grey(0));
            };
            const auto checkpoint = [&](int g) {
                return checkpoints.data() + static_cast<std::size_t>(g) * columns + strip.at;
            };
            float* out[isef::kRows];
            for (int r = 0; r < isef::kRows; ++r) out[r] = smooth.data() + static_cast<std::size_t>(r) * sw;
            // Every group but the last is whole; the last one needs no state below it.
            for (int g = 0; g + 1 < groups; ++g) {
                load(g, false);
                isef::CausalColumns(rows.Interleaved(), isef::kRows, sw, b, g == 0, causal.data(), nullptr);
                std::copy(causal.begin(), causal.end(), checkpoint(g + 1));
            }
            StrengthStrip strengths(plane.data(), w, h, half, every, strip.e0, strip.x0, strip.x1, strip.e1);
            for (int g = groups - 1; g >= 0; --g) {
                const int y0 = g * isef::kRows, count = std::min(isef::kRows, h - y0);
                load(g, true);
                if (g > 0) std::copy(checkpoint(g), checkpoint(g) + sw, causal.begin());
                isef::BothColumns(rows.Interleaved(), count, sw, b, g == 0, g == groups - 1, causal.data(),
                                  anticausal.data(), out);
                for (int r = 0; r < count; ++r) PackSigns(out[r], rows.Grey(r), rows.Luma(r), out[r], sw);
                for (int r = count - 1; r >= 0; --r)
                    strengths.Add(y0 + r, reinterpret_cast<const std::uint8_t*>(out[r]));
            }
            strengths.Finish();
            const std::lock_guard lock(joining);
            total += strengths.Candidates();
            sample.Add(strengths.Sample());
        },
        memoryThreads);

    // The edges: strong candidates and, with hysteresis, weaker ones joined to them
    // 8-connected.
    if (total == 0) {
        ParallelRows(h, w, [&](int first, int end) {
            for (int y = first; y < end; ++y) std::memset(picture.Row(y), 0, static_cast<std::size_t>(w) * 3);
        });
        return;
    }
    EdgeMap map(w, h);
    SetEdgeThresholds(plane.data(), w, h, total, sample, ratio, hysteresis, map);
    map.Grow();
    ParallelRows(h, w, [&](int first, int end) {
        for (int y = first; y < end; ++y) map.Paint(y, picture.Row(y));
    });
}

} // namespace ix::gfx
