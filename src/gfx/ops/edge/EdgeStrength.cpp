#include "gfx/ops/edge/EdgeStrength.h"

#include "gfx/Lanes.h"
#include "gfx/SimdKernels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace ix::gfx {

namespace {

// The strength of one pixel from its window's sums: luminance (thousandths) of all and
// of the positive pixels, the positive count and the window's pixel count. No division
// by zero is ever evaluated: a host may run with floating-point exceptions unmasked.
inline float Strength(std::uint8_t crossing, std::int32_t all, std::int32_t pos, std::int32_t count, std::int32_t area)
{
    const std::int32_t rest = area - count;
    const bool candidate = (crossing != 0) & (count > 0) & (rest > 0);
    const float meanPos = static_cast<float>(pos) / static_cast<float>(std::max(count, 1));
    const float meanRest = static_cast<float>(all - pos) / static_cast<float>(std::max(rest, 1));
    const float g = std::fabs(meanPos - meanRest) * 0.001f;
    return candidate ? g : -1.0f;
}

// A row's signs, where the band-limited Laplacian is positive, on top of its luminance.
// `out` may be `smooth`: each value is read before its own is written.
[[gnu::always_inline]] inline void SignsBody(const float* smooth, const float* __restrict grey,
                                             const std::int32_t* __restrict luma, float* out, int w)
{
    for (int x = 0; x < w; ++x) {
        const std::uint32_t sign = smooth[x] - grey[x] > 0.0f;
        out[x] = std::bit_cast<float>(static_cast<std::uint32_t>(luma[x]) | sign << 31);
    }
}

// The window's column sums moved by one row in (`in`) and one out: both at once. The
// pointers never alias, which the compiler must be told to vectorise the loop.
[[gnu::always_inline]] inline void SlideBody(const std::uint8_t* __restrict pin, const std::int32_t* __restrict lin,
                                             const std::uint8_t* __restrict pout, const std::int32_t* __restrict lout,
                                             std::int32_t* __restrict all, std::int32_t* __restrict pos,
                                             std::int32_t* __restrict count, int w)
{
    for (int x = 0; x < w; ++x) {
        all[x] += lin[x] - lout[x];
        pos[x] += (lin[x] & -static_cast<std::int32_t>(pin[x])) - (lout[x] & -static_cast<std::int32_t>(pout[x]));
        count[x] += pin[x] - pout[x];
    }
}

// 1 for a candidate's strength, 0 for the −1 of a pixel that is none.
inline std::uint32_t IsCandidate(float strength) { return (std::bit_cast<std::uint32_t>(strength) >> 31) ^ 1u; }

// The strengths of the pixels whose window is whole across (x from `from` to `to`), from
// the running totals of the column sums; returns how many are candidates.
[[gnu::always_inline]] inline std::uint32_t InsideBody(const std::uint8_t* __restrict crossing,
                                                       const std::uint32_t* __restrict all,
                                                       const std::uint32_t* __restrict pos,
                                                       const std::uint32_t* __restrict count, float* __restrict out,
                                                       int from, int to, int half, std::int32_t area)
{
    std::uint32_t candidates = 0;
    for (int x = from; x < to; ++x) {
        const float s = Strength(crossing[x], static_cast<std::int32_t>(all[x + half + 1] - all[x - half]),
                                 static_cast<std::int32_t>(pos[x + half + 1] - pos[x - half]),
                                 static_cast<std::int32_t>(count[x + half + 1] - count[x - half]), area);
        out[x] = s;
        candidates += IsCandidate(s);
    }
    return candidates;
}

} // namespace

void sse2::EdgeSigns(const float* smooth, const float* grey, const std::int32_t* luma, float* out, int w)
{
    SignsBody(smooth, grey, luma, out, w);
}
void sse2::EdgeSlide(const std::uint8_t* pin, const std::int32_t* lin, const std::uint8_t* pout,
                     const std::int32_t* lout, std::int32_t* all, std::int32_t* pos, std::int32_t* count, int w)
{
    SlideBody(pin, lin, pout, lout, all, pos, count, w);
}
std::uint32_t sse2::EdgeInside(const std::uint8_t* crossing, const std::uint32_t* all, const std::uint32_t* pos,
                               const std::uint32_t* count, float* out, int from, int to, int half, std::int32_t area)
{
    return InsideBody(crossing, all, pos, count, out, from, to, half, area);
}

[[gnu::target("avx2")]] void avx2::EdgeSigns(const float* smooth, const float* grey, const std::int32_t* luma,
                                             float* out, int w)
{
    SignsBody(smooth, grey, luma, out, w);
}
[[gnu::target("avx2")]] void avx2::EdgeSlide(const std::uint8_t* pin, const std::int32_t* lin, const std::uint8_t* pout,
                                             const std::int32_t* lout, std::int32_t* all, std::int32_t* pos,
                                             std::int32_t* count, int w)
{
    SlideBody(pin, lin, pout, lout, all, pos, count, w);
}
// No fused multiply-add is enabled, so the strengths are the same as the SSE2 loop's.
[[gnu::target("avx2")]] std::uint32_t avx2::EdgeInside(const std::uint8_t* crossing, const std::uint32_t* all,
                                                       const std::uint32_t* pos, const std::uint32_t* count, float* out,
                                                       int from, int to, int half, std::int32_t area)
{
    return InsideBody(crossing, all, pos, count, out, from, to, half, area);
}

namespace {

// The running totals of three rows of column sums at once (total[x] = col[0] + … +
// col[x − 1], total[0] = 0, modulo 2^32), a register of columns at a time: each
// register's sums by shifted additions, the carry into the next by one addition, so that
// the three rows' chains of carries overlap. Integer sums, so the totals are the same on
// every width.
template <class L>
void RunningTotalsLoop(const std::int32_t* const (&col)[3], std::uint32_t* const (&total)[3], int w)
{
    using V = typename L::Ints;
    V carry[3];
    for (int i = 0; i < 3; ++i) {
        total[i][0] = 0;
        L::Zero(carry[i]);
    }
    int x = 0;
    for (; x + L::kInts <= w; x += L::kInts)
        for (int i = 0; i < 3; ++i) {
            V v, last;
            L::Load(v, col[i] + x);
            L::PrefixSums32(v);
            L::LastLane32(last, v);
            L::Add32(v, carry[i]);
            L::Store(total[i] + x + 1, v);
            L::Add32(carry[i], last);
        }
    for (int i = 0; i < 3; ++i)
        for (int xi = x; xi < w; ++xi) total[i][xi + 1] = total[i][xi] + static_cast<std::uint32_t>(col[i][xi]);
}

} // namespace

[[gnu::flatten]] void sse2::RunningTotals(const std::int32_t* const (&col)[3], std::uint32_t* const (&total)[3], int w)
{
    RunningTotalsLoop<Sse2Lanes>(col, total, w);
}

[[gnu::target("avx2"), gnu::flatten]] void avx2::RunningTotals(const std::int32_t* const (&col)[3],
                                                               std::uint32_t* const (&total)[3], int w)
{
    RunningTotalsLoop<Avx2Lanes>(col, total, w);
}

void PackSigns(const float* smooth, const float* grey, const std::int32_t* luma, float* out, int w)
{
    Kernels().edgeSigns(smooth, grey, luma, out, w);
}

EdgeStrength::EdgeStrength(int width, int height, int half, int end)
    : w_(width), h_(height), half_(half), ringRows_(2 * half + 3),
      positive_(static_cast<std::size_t>(ringRows_) * static_cast<std::size_t>(width)),
      ones_(static_cast<std::size_t>(width), 1), crossing_(static_cast<std::size_t>(width)), luma_(positive_.size()),
      colAll_(static_cast<std::size_t>(width)), colPos_(colAll_.size()), colCount_(colAll_.size()),
      sumAll_(colAll_.size() + 1), sumPos_(sumAll_.size()), sumCount_(sumAll_.size()),
      top_(std::min(height, end + half)), bottom_(top_ - 1)
{
}

std::uint8_t* EdgeStrength::Positive(int y)
{
    return positive_.data() + static_cast<std::size_t>(y % ringRows_) * static_cast<std::size_t>(w_);
}

std::int32_t* EdgeStrength::Luma(int y)
{
    return luma_.data() + static_cast<std::size_t>(y % ringRows_) * static_cast<std::size_t>(w_);
}

void EdgeStrength::AddRow(int y, const std::uint8_t* packed)
{
    std::uint8_t* __restrict p = Positive(y);
    std::int32_t* __restrict l = Luma(y);
    // Sixteen pixels a step: the luminance masked out of each word, the signs shifted down
    // and narrowed to bytes.
    const __m128i lumaBits = _mm_set1_epi32(0x7FFFFFFF);
    int x = 0;
    for (; x + 16 <= w_; x += 16) {
        __m128i v[4];
        for (int i = 0; i < 4; ++i) {
            v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(packed + 4 * static_cast<std::size_t>(x + 4 * i)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(l + x + 4 * i), _mm_and_si128(v[i], lumaBits));
        }
        const __m128i low = _mm_packs_epi32(_mm_srli_epi32(v[0], 31), _mm_srli_epi32(v[1], 31));
        const __m128i high = _mm_packs_epi32(_mm_srli_epi32(v[2], 31), _mm_srli_epi32(v[3], 31));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x), _mm_packus_epi16(low, high));
    }
    for (; x < w_; ++x) {
        std::uint32_t v;
        std::memcpy(&v, packed + 4 * static_cast<std::size_t>(x), sizeof v);
        p[x] = static_cast<std::uint8_t>(v >> 31);
        l[x] = static_cast<std::int32_t>(v & 0x7FFFFFFFu);
    }
}

void EdgeStrength::Enter(int y)
{
    const std::uint8_t* p = Positive(y);
    const std::int32_t* l = Luma(y);
    std::int32_t *all = colAll_.data(), *pos = colPos_.data(), *count = colCount_.data();
    for (int x = 0; x < w_; ++x) {
        all[x] += l[x];
        pos[x] += l[x] & -static_cast<std::int32_t>(p[x]);
        count[x] += p[x];
    }
}

void EdgeStrength::Leave(int y)
{
    const std::uint8_t* p = Positive(y);
    const std::int32_t* l = Luma(y);
    std::int32_t *all = colAll_.data(), *pos = colPos_.data(), *count = colCount_.data();
    for (int x = 0; x < w_; ++x) {
        all[x] -= l[x];
        pos[x] -= l[x] & -static_cast<std::int32_t>(p[x]);
        count[x] -= p[x];
    }
}

std::size_t EdgeStrength::Row(int r, float* out, int from, int to)
{
    const int top = std::max(0, r - half_), bottom = std::min(h_ - 1, r + half_);
    if (top_ - 1 == top && bottom_ - 1 == bottom) {
        // The window moves up one row, as it does for all but the first rows asked for.
        --top_;
        Kernels().edgeSlide(Positive(top_), Luma(top_), Positive(bottom_), Luma(bottom_), colAll_.data(),
                            colPos_.data(), colCount_.data(), w_);
        --bottom_;
    }
    while (top_ > top) Enter(--top_);
    while (bottom_ > bottom) Leave(bottom_--);
    const int rows = bottom - top + 1;

    // Zero crossings: positive with a neighbour that is not (none beyond the picture).
    const std::uint8_t* p = Positive(r);
    const std::uint8_t* up = r > 0 ? Positive(r - 1) : ones_.data();
    const std::uint8_t* down = r + 1 < h_ ? Positive(r + 1) : ones_.data();
    std::uint8_t* crossing = crossing_.data();
    const int w = w_;
    const auto side = [&](int x) {
        const std::uint8_t left = x > 0 ? p[x - 1] : 1, right = x + 1 < w ? p[x + 1] : 1;
        return static_cast<std::uint8_t>(p[x] & ((left & right & up[x] & down[x]) ^ 1));
    };
    crossing[0] = side(0);
    for (int x = 1; x + 1 < w; ++x)
        crossing[x] = static_cast<std::uint8_t>(p[x] & ((p[x - 1] & p[x + 1] & up[x] & down[x]) ^ 1));
    if (w > 1) crossing[w - 1] = side(w - 1);

    // Running totals of the column sums (modulo 2^32: a window's difference is exact, as
    // every window sum stays below 2^31).
    std::uint32_t *all = sumAll_.data(), *pos = sumPos_.data(), *count = sumCount_.data();
    Kernels().runningTotals({colAll_.data(), colPos_.data(), colCount_.data()}, {all, pos, count}, w);
    std::size_t candidates = 0;
    const auto at = [&](int x) {
        const int x0 = std::max(0, x - half_), x1 = std::min(w, x + half_ + 1);
        out[x] = Strength(crossing[x], static_cast<std::int32_t>(all[x1] - all[x0]),
                          static_cast<std::int32_t>(pos[x1] - pos[x0]),
                          static_cast<std::int32_t>(count[x1] - count[x0]), (x1 - x0) * rows);
        candidates += IsCandidate(out[x]);
    };
    // Inside, the window is whole across: contiguous loads the compiler vectorises.
    const int inFrom = std::clamp(half_, from, to), inTo = std::clamp(w - half_, inFrom, to);
    for (int x = from; x < inFrom; ++x) at(x);
    const std::int32_t area = (2 * half_ + 1) * rows;
    candidates += Kernels().edgeInside(crossing, all, pos, count, out, inFrom, inTo, half_, area);
    for (int x = inTo; x < to; ++x) at(x);
    return candidates;
}

} // namespace ix::gfx
