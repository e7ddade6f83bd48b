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

constexpr std::uint32_t kSign = 0x80000000u;

// Small windows keep the positive pixels' luminance and their count in one 32-bit sum,
// the count from bit 25 up: a window of at most kJoinedArea pixels, each at most
// kMaxLuma, sums below 2^25 and counts below 2^7, so neither reaches into the other and
// a window's difference of running totals (modulo 2^32) gives both exactly. One sum less
// to slide, total and read.
constexpr int kCountShift = 25;
constexpr std::uint32_t kPosBits = (1u << kCountShift) - 1;
constexpr std::int64_t kMaxLuma = 255000; // LuminanceThousandths of white
constexpr int kJoinedArea = 121;          // 11 × 11
static_assert(kJoinedArea * kMaxLuma < (std::int64_t{1} << kCountShift) && kJoinedArea < (1 << (32 - kCountShift)));

// A window's sums from the running totals at its ends.
struct WindowSums {
    std::int32_t all, pos, count;
};
template <bool kJoined>
[[gnu::always_inline]] inline WindowSums SumsBetween(const std::uint32_t* all, const std::uint32_t* pos,
                                                     const std::uint32_t* count, int x0, int x1)
{
    const std::uint32_t p = pos[x1] - pos[x0];
    if constexpr (kJoined)
        return {static_cast<std::int32_t>(all[x1] - all[x0]), static_cast<std::int32_t>(p & kPosBits),
                static_cast<std::int32_t>(p >> kCountShift)};
    else
        return {static_cast<std::int32_t>(all[x1] - all[x0]), static_cast<std::int32_t>(p),
                static_cast<std::int32_t>(count[x1] - count[x0])};
}

// The strength of one pixel from its window's sums: luminance (thousandths) of all and
// of the positive pixels, the positive count and the window's pixel count. No division
// by zero is ever evaluated: a host may run with floating-point exceptions unmasked.
inline float Strength(std::int32_t crossing, std::int32_t all, std::int32_t pos, std::int32_t count, std::int32_t area)
{
    const std::int32_t rest = area - count;
    const bool candidate = (crossing != 0) & (count > 0) & (rest > 0);
    const float meanPos = static_cast<float>(pos) / static_cast<float>(std::max(count, 1));
    const float meanRest = static_cast<float>(all - pos) / static_cast<float>(std::max(rest, 1));
    const float g = std::fabs(meanPos - meanRest) * 0.001f;
    return candidate ? g : -1.0f;
}

// A zero crossing from packed words (sign on top): positive with a 4-neighbour that is
// not: all ones when it is, else 0.
inline std::int32_t Crossing(std::uint32_t at, std::uint32_t left, std::uint32_t right, std::uint32_t up,
                             std::uint32_t down)
{
    return static_cast<std::int32_t>(at & ~(left & right & up & down)) >> 31;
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

// 1 for a candidate's strength, 0 for the −1 of a pixel that is none.
inline std::uint32_t IsCandidate(float strength) { return (std::bit_cast<std::uint32_t>(strength) >> 31) ^ 1u; }

// The strengths of the pixels whose window is whole across (x from `from` to `to`, each
// with both neighbours in the row), from the packed rows above, at and below and the
// running totals of the column sums (`count` unused when joined); returns how many are
// candidates.
template <bool kJoined>
[[gnu::always_inline]] inline std::uint32_t
InsideBody(const std::uint32_t* __restrict up, const std::uint32_t* __restrict at, const std::uint32_t* __restrict down,
           const std::uint32_t* __restrict all, const std::uint32_t* __restrict pos,
           const std::uint32_t* __restrict count, float* __restrict out, int from, int to, int half, std::int32_t area)
{
    std::uint32_t candidates = 0;
    for (int x = from; x < to; ++x) {
        const WindowSums sums = SumsBetween<kJoined>(all, pos, count, x - half, x + half + 1);
        const float s =
            Strength(Crossing(at[x], at[x - 1], at[x + 1], up[x], down[x]), sums.all, sums.pos, sums.count, area);
        out[x] = s;
        candidates += IsCandidate(s);
    }
    return candidates;
}

// The window's column sums moved by one packed row in and one out (a row of zeros for
// none), and the running totals of the new sums (two when joined: the count in the
// positive luminance's upper bits) (total[x] = col[0] + … + col[x − 1],
// total[0] = 0, modulo 2^32), in one pass: each register's sums by shifted additions,
// the carry into the next by one addition, so that the three rows' chains of carries
// overlap. Integer sums, so the totals are the same on every width.
template <class L, bool kJoined>
void WindowLoop(const std::uint32_t* in, const std::uint32_t* out, std::int32_t* const (&col)[3],
                std::uint32_t* const (&total)[3], int w)
{
    constexpr int kSums = kJoined ? 2 : 3;
    using V = typename L::Ints;
    // The rows' places held in locals: read through the arrays, each would be read again
    // after every store, which might have changed it.
    std::int32_t* const sums[3] = {col[0], col[1], col[2]};
    std::uint32_t* const totals[3] = {total[0], total[1], total[2]};
    V carry[3], lumaBits;
    L::Splat32(lumaBits, 0x7FFFFFFF);
    for (int i = 0; i < kSums; ++i) {
        totals[i][0] = 0;
        L::Zero(carry[i]);
    }
    int x = 0;
    for (; x + L::kInts <= w; x += L::kInts) {
        // The changes of the three sums: luminance, luminance of the positive pixels and
        // their count (the signs spread to masks of all ones).
        V a, b, signA, signB, delta[3];
        L::Load(a, in + x);
        L::Load(b, out + x);
        signA = a;
        signB = b;
        L::ShiftRightSigned32(signA, 31);
        L::ShiftRightSigned32(signB, 31);
        L::And(a, lumaBits);
        L::And(b, lumaBits);
        delta[0] = a;
        L::Sub32(delta[0], b);
        L::And(a, signA);
        L::And(b, signB);
        delta[1] = a;
        L::Sub32(delta[1], b);
        delta[2] = signB;
        L::Sub32(delta[2], signA);
        if constexpr (kJoined) {
            L::ShiftLeft32(delta[2], kCountShift);
            L::Add32(delta[1], delta[2]);
        }
        for (int i = 0; i < kSums; ++i) {
            V v, last;
            L::Load(v, sums[i] + x);
            L::Add32(v, delta[i]);
            L::Store(sums[i] + x, v);
            L::PrefixSums32(v);
            L::LastLane32(last, v);
            L::Add32(v, carry[i]);
            L::Store(totals[i] + x + 1, v);
            L::Add32(carry[i], last);
        }
    }
    for (; x < w; ++x) {
        const std::uint32_t a = in[x], b = out[x];
        const std::uint32_t la = a & 0x7FFFFFFFu, lb = b & 0x7FFFFFFFu;
        const std::uint32_t counted = (a >> 31) - (b >> 31);
        const std::uint32_t positive = (la & (0u - (a >> 31))) - (lb & (0u - (b >> 31)));
        const std::uint32_t delta[3] = {la - lb, kJoined ? positive + (counted << kCountShift) : positive, counted};
        for (int i = 0; i < kSums; ++i) {
            sums[i][x] = static_cast<std::int32_t>(static_cast<std::uint32_t>(sums[i][x]) + delta[i]);
            totals[i][x + 1] = totals[i][x] + static_cast<std::uint32_t>(sums[i][x]);
        }
    }
}

} // namespace

void sse2::EdgeSigns(const float* smooth, const float* grey, const std::int32_t* luma, float* out, int w)
{
    SignsBody(smooth, grey, luma, out, w);
}
[[gnu::flatten]] void sse2::EdgeWindow(const std::uint32_t* in, const std::uint32_t* out, std::int32_t* const (&col)[3],
                                       std::uint32_t* const (&total)[3], int w, bool joined)
{
    if (joined)
        WindowLoop<Sse2Lanes, true>(in, out, col, total, w);
    else
        WindowLoop<Sse2Lanes, false>(in, out, col, total, w);
}
std::uint32_t sse2::EdgeInside(const std::uint32_t* up, const std::uint32_t* at, const std::uint32_t* down,
                               const std::uint32_t* all, const std::uint32_t* pos, const std::uint32_t* count,
                               float* out, int from, int to, int half, std::int32_t area, bool joined)
{
    return joined ? InsideBody<true>(up, at, down, all, pos, count, out, from, to, half, area)
                  : InsideBody<false>(up, at, down, all, pos, count, out, from, to, half, area);
}

[[gnu::target("avx2")]] void avx2::EdgeSigns(const float* smooth, const float* grey, const std::int32_t* luma,
                                             float* out, int w)
{
    SignsBody(smooth, grey, luma, out, w);
}
[[gnu::target("avx2"), gnu::flatten]] void avx2::EdgeWindow(const std::uint32_t* in, const std::uint32_t* out,
                                                            std::int32_t* const (&col)[3],
                                                            std::uint32_t* const (&total)[3], int w, bool joined)
{
    if (joined)
        WindowLoop<Avx2Lanes, true>(in, out, col, total, w);
    else
        WindowLoop<Avx2Lanes, false>(in, out, col, total, w);
}
// No fused multiply-add is enabled, so the strengths are the same as the SSE2 loop's.
[[gnu::target("avx2")]] std::uint32_t avx2::EdgeInside(const std::uint32_t* up, const std::uint32_t* at,
                                                       const std::uint32_t* down, const std::uint32_t* all,
                                                       const std::uint32_t* pos, const std::uint32_t* count, float* out,
                                                       int from, int to, int half, std::int32_t area, bool joined)
{
    return joined ? InsideBody<true>(up, at, down, all, pos, count, out, from, to, half, area)
                  : InsideBody<false>(up, at, down, all, pos, count, out, from, to, half, area);
}

void PackSigns(const float* smooth, const float* grey, const std::int32_t* luma, float* out, int w)
{
    Kernels().edgeSigns(smooth, grey, luma, out, w);
}

EdgeStrength::EdgeStrength(int width, int height, int half, int end)
    : w_(width), h_(height), half_(half), ringRows_(2 * half + 3),
      joined_((2 * half + 1) * (2 * half + 1) <= kJoinedArea),
      packed_(static_cast<std::size_t>(ringRows_) * static_cast<std::size_t>(width)),
      positive_(static_cast<std::size_t>(width), kSign), none_(static_cast<std::size_t>(width)),
      colAll_(static_cast<std::size_t>(width)), colPos_(colAll_.size()), colCount_(joined_ ? 0 : colAll_.size()),
      sumAll_(colAll_.size() + 1), sumPos_(sumAll_.size()), sumCount_(joined_ ? 0 : sumAll_.size()),
      top_(std::min(height, end + half)), bottom_(top_ - 1)
{
}

std::uint32_t* EdgeStrength::Packed(int y)
{
    return packed_.data() + static_cast<std::size_t>(y % ringRows_) * static_cast<std::size_t>(w_);
}

void EdgeStrength::AddRow(int y, const std::uint8_t* packed)
{
    std::memcpy(Packed(y), packed, static_cast<std::size_t>(w_) * sizeof(std::uint32_t));
}

std::size_t EdgeStrength::Row(int r, float* out, int from, int to)
{
    // The window moves up: a row enters at the top and one leaves at the bottom in one
    // pass over the column sums, which also finds their running totals (modulo 2^32: a
    // window's difference is exact, as every window sum stays below 2^31). Near the
    // picture's top and bottom, and at the first rows, only one side moves, or one moves
    // several rows: the other side is a row of nothing.
    const int top = std::max(0, r - half_), bottom = std::min(h_ - 1, r + half_);
    std::uint32_t *all = sumAll_.data(), *pos = sumPos_.data(), *count = sumCount_.data();
    while (top_ > top || bottom_ > bottom) {
        const std::uint32_t* in = top_ > top ? Packed(--top_) : none_.data();
        const std::uint32_t* leaving = bottom_ > bottom ? Packed(bottom_--) : none_.data();
        Kernels().edgeWindow(in, leaving, {colAll_.data(), colPos_.data(), colCount_.data()}, {all, pos, count}, w_,
                             joined_);
    }
    const int rows = bottom - top + 1;

    // Zero crossings: positive with a neighbour that is not (none beyond the picture).
    const std::uint32_t* p = Packed(r);
    const std::uint32_t* up = r > 0 ? Packed(r - 1) : positive_.data();
    const std::uint32_t* down = r + 1 < h_ ? Packed(r + 1) : positive_.data();
    const int w = w_;
    std::size_t candidates = 0;
    const auto at = [&](int x) {
        const std::uint32_t left = x > 0 ? p[x - 1] : kSign, right = x + 1 < w ? p[x + 1] : kSign;
        const int x0 = std::max(0, x - half_), x1 = std::min(w, x + half_ + 1);
        const WindowSums sums =
            joined_ ? SumsBetween<true>(all, pos, count, x0, x1) : SumsBetween<false>(all, pos, count, x0, x1);
        out[x] =
            Strength(Crossing(p[x], left, right, up[x], down[x]), sums.all, sums.pos, sums.count, (x1 - x0) * rows);
        candidates += IsCandidate(out[x]);
    };
    // Inside, the window is whole across (and both neighbours in the row): contiguous
    // loads the compiler vectorises.
    const int inFrom = std::clamp(std::max(half_, 1), from, to), inTo = std::clamp(w - half_, inFrom, to);
    for (int x = from; x < inFrom; ++x) at(x);
    const std::int32_t area = (2 * half_ + 1) * rows;
    candidates += Kernels().edgeInside(up, p, down, all, pos, count, out, inFrom, inTo, half_, area, joined_);
    for (int x = inTo; x < to; ++x) at(x);
    return candidates;
}

} // namespace ix::gfx
