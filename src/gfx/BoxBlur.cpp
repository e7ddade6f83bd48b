#include "gfx/BoxBlur.h"

#include "gfx/Lanes.h"
#include "gfx/Parallel.h"
#include "gfx/SimdKernels.h"
#include "gfx/WorkingMemory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace ix::gfx {

namespace {

// The widest window whose sums of 8-bit values still fit 16 bits: row passes up to it
// add the window's values directly (vectorised); wider ones keep a running sum.
constexpr int kMaxDirectTaps = 257;
// Column windows up to this many rows are summed directly rather than kept as running sums.
constexpr int kMaxColumnTaps = 7;

// The rounded mean (s + r) / w of a window sum: a float multiply where that gives the
// exact quotient for every sum a window of 8-bit values can have (checked once per
// radius), an integer division otherwise.
struct Divider {
    int r = 0;
    int w = 1;
    float inv = 1.0f;
    bool fast = false;

    explicit Divider(int radius) : r(radius), w(2 * radius + 1), inv(1.0f / static_cast<float>(2 * radius + 1))
    {
        if (w > 4095) return; // checking would cost more than it saves
        for (int attempt = 0; attempt < 4 && !fast; ++attempt) {
            fast = Exact();
            if (!fast) inv = std::nextafter(inv, 1.0f);
        }
    }
    bool Exact() const
    {
        for (int s = 0; s <= 255 * w; ++s)
            if (static_cast<int>(static_cast<float>(s + r) * inv) != (s + r) / w) return false;
        return true;
    }
};

// The same quotient by a 16-bit multiply-high and a shift, for windows up to 255 wide
// (their sums fit 16 bits): exact when some multiplier passes the check.
struct MultiplyHighDivider {
    int r = 0;
    std::uint16_t mul = 0;
    int shift = 0;
    bool fast = false;

    explicit MultiplyHighDivider(int radius) : r(radius)
    {
        const int w = 2 * radius + 1;
        if (w > 255) return;
        for (shift = 0; shift <= 8 && !fast; ++shift) {
            const std::uint32_t m = ((std::uint32_t{1} << (16 + shift)) + static_cast<std::uint32_t>(w) - 1) /
                                    static_cast<std::uint32_t>(w);
            if (m > 0xFFFF) break;
            mul = static_cast<std::uint16_t>(m);
            fast = true;
            for (std::uint32_t x = static_cast<std::uint32_t>(r);
                 x <= 255u * static_cast<std::uint32_t>(w) + static_cast<std::uint32_t>(r) && fast; ++x)
                fast = ((x * mul) >> (16 + shift)) == x / static_cast<std::uint32_t>(w);
        }
        --shift;
    }
};

// Row kernels, written plainly for the compiler to vectorise; built for each instruction
// set (SimdKernels).
[[gnu::always_inline]] inline void SumTapsBody(const std::uint8_t* pad, int step, int taps, std::uint16_t* acc,
                                               std::size_t n)
{
    for (std::size_t j = 0; j < n; ++j) acc[j] = pad[j];
    for (int k = 1; k < taps; ++k) {
        const std::uint8_t* p = pad + static_cast<std::size_t>(k) * static_cast<std::size_t>(step);
        for (std::size_t j = 0; j < n; ++j) acc[j] = static_cast<std::uint16_t>(acc[j] + p[j]);
    }
}

[[gnu::always_inline]] inline void DivideBody(const std::uint16_t* acc, std::uint8_t* out, std::size_t n, int r,
                                              float inv)
{
    for (std::size_t j = 0; j < n; ++j)
        out[j] = static_cast<std::uint8_t>(static_cast<int>(static_cast<float>(acc[j] + r) * inv));
}

[[gnu::always_inline]] inline void ColumnBody(std::int32_t* sum, const std::uint8_t* add, const std::uint8_t* sub,
                                              std::uint8_t* out, std::size_t n, int r, float inv)
{
    for (std::size_t j = 0; j < n; ++j) {
        const std::int32_t s = sum[j];
        out[j] = static_cast<std::uint8_t>(static_cast<int>(static_cast<float>(s + r) * inv));
        sum[j] = s + add[j] - sub[j];
    }
}

// The multiply-high division of 16-bit sums, written with vector operations (Lanes):
// compilers do not find the multiply-high themselves.
inline std::uint8_t Quotient16(std::uint16_t sum, int r, std::uint16_t mul, int shift)
{
    const auto x = static_cast<std::uint16_t>(sum + r);
    return static_cast<std::uint8_t>(((static_cast<std::uint32_t>(x) * mul) >> 16) >> shift);
}

// The same for a register of sums, in place.
template <class L>
void Quotients(typename L::Ints& sums, const typename L::Ints& r, const typename L::Ints& mul, int shift)
{
    L::Add16(sums, r);
    L::MulHighUnsigned16(sums, mul);
    L::ShiftRight16(sums, shift);
}

// Whole registers of the column pass with 16-bit sums from j on: the quotients of the
// sums written out, then the sums moved down one row. Returns where it stopped.
template <class L>
std::size_t Column16Loop(std::uint16_t* sum, const std::uint8_t* add, const std::uint8_t* sub, std::uint8_t* out,
                         std::size_t j, std::size_t n, int r, std::uint16_t mul, int shift)
{
    using V = typename L::Ints;
    V vr, vm;
    L::Splat16(vr, r);
    L::Splat16(vm, mul);
    for (; j + L::kBytes <= n; j += L::kBytes) {
        V sums[2], quotients[2], bytes;
        for (int h = 0; h < 2; ++h) {
            L::Load(sums[h], sum + j + h * L::kWords);
            quotients[h] = sums[h];
            Quotients<L>(quotients[h], vr, vm, shift);
        }
        L::NarrowWords(bytes, quotients[0], quotients[1]);
        L::Store(out + j, bytes);
        for (int h = 0; h < 2; ++h) {
            V a, b;
            L::WidenBytes(a, add + j + h * L::kWords);
            L::WidenBytes(b, sub + j + h * L::kWords);
            L::Add16(sums[h], a);
            L::Sub16(sums[h], b);
            L::Store(sum + j + h * L::kWords, sums[h]);
        }
    }
    return j;
}

// Taps > 0 fixes the window's width at compile time (the loads unrolled); 0 takes `taps`.
// Whole registers from j on; returns where it stopped.
template <class L, int Taps>
std::size_t Taps16Loop(const std::uint8_t* const* at, int taps, std::uint8_t* out, std::size_t j, std::size_t n, int r,
                       std::uint16_t mul, int shift)
{
    using V = typename L::Ints;
    V vr, vm;
    L::Splat16(vr, r);
    L::Splat16(vm, mul);
    const int count = Taps > 0 ? Taps : taps;
    for (; j + L::kBytes <= n; j += L::kBytes) {
        V sums[2], bytes;
        L::Zero(sums[0]);
        L::Zero(sums[1]);
        for (int k = 0; k < count; ++k)
            for (int h = 0; h < 2; ++h) {
                V v;
                L::WidenBytes(v, at[k] + j + h * L::kWords);
                L::Add16(sums[h], v);
            }
        for (V& q : sums) Quotients<L>(q, vr, vm, shift);
        L::NarrowWords(bytes, sums[0], sums[1]);
        L::Store(out + j, bytes);
    }
    return j;
}

// A wide window whose taps are evenly spaced (a row pass: one pixel apart) summed in
// two steps, a chunk of values at a time: the sums of each run of kBlock taps, kept in
// 16 bits on the stack, then kBlock of those sums apart added up with the taps left
// over. For 21 taps that is 10 additions a value instead of 21; the sums are the same.
constexpr int kBlock = 7;
constexpr std::size_t kChunk = 1024;

// Whether the taps lie 1 to 4 bytes apart, evenly (a row pass's windows).
bool EvenlySpaced(const std::uint8_t* const* at, int taps)
{
    const std::ptrdiff_t d = at[1] - at[0];
    if (d < 1 || d > 4) return false;
    for (int k = 2; k < taps; ++k)
        if (at[k] - at[0] != d * k) return false;
    return true;
}

// Whole chunks while the block sums, worked out a register at a time, read inside the
// row; returns where it stopped.
template <class L>
std::size_t SpacedTaps16Loop(const std::uint8_t* const* at, int taps, std::uint8_t* out, std::size_t n, int r,
                             std::uint16_t mul, int shift)
{
    using V = typename L::Ints;
    const std::ptrdiff_t d = at[1] - at[0];
    const int blocks = taps / kBlock;
    const std::size_t reach = static_cast<std::size_t>(d) * static_cast<std::size_t>(kBlock * (blocks - 1));
    alignas(32) std::uint16_t sums[kChunk + kMaxDirectTaps * 4 + 32];
    V vr, vm;
    L::Splat16(vr, r);
    L::Splat16(vm, mul);
    std::size_t j0 = 0;
    for (; j0 + kChunk + L::kWords <= n; j0 += kChunk) {
        // The block sums of every value the chunk's windows start a block at.
        for (std::size_t i = 0; i < kChunk + reach; i += L::kWords) {
            V v;
            L::Zero(v);
            for (int k = 0; k < kBlock; ++k) {
                V bytes;
                L::WidenBytes(bytes, at[k] + j0 + i);
                L::Add16(v, bytes);
            }
            L::Store(sums + i, v);
        }
        for (std::size_t j = 0; j < kChunk; j += L::kBytes) {
            V window[2], bytes;
            L::Zero(window[0]);
            L::Zero(window[1]);
            for (int b = 0; b < blocks; ++b)
                for (int h = 0; h < 2; ++h) {
                    V v;
                    L::Load(v, sums + j + static_cast<std::size_t>(d) * static_cast<std::size_t>(kBlock * b) +
                                   static_cast<std::size_t>(h * L::kWords));
                    L::Add16(window[h], v);
                }
            for (int k = blocks * kBlock; k < taps; ++k)
                for (int h = 0; h < 2; ++h) {
                    V v;
                    L::WidenBytes(v, at[k] + j0 + j + h * L::kWords);
                    L::Add16(window[h], v);
                }
            for (V& q : window) Quotients<L>(q, vr, vm, shift);
            L::NarrowWords(bytes, window[0], window[1]);
            L::Store(out + j0 + j, bytes);
        }
    }
    return j0;
}

// The taps from j on, moved there, for a loop that starts at 0.
struct TapsFrom {
    const std::uint8_t* at[kMaxDirectTaps];

    TapsFrom(const std::uint8_t* const* taps, int count, std::size_t j)
    {
        for (int k = 0; k < count; ++k) at[k] = taps[k] + j;
    }
};

// Quotient16's scalar loops after the vector ones.
void Column16Rest(std::uint16_t* sum, const std::uint8_t* add, const std::uint8_t* sub, std::uint8_t* out,
                  std::size_t j, std::size_t n, int r, std::uint16_t mul, int shift)
{
    for (; j < n; ++j) {
        out[j] = Quotient16(sum[j], r, mul, shift);
        sum[j] = static_cast<std::uint16_t>(sum[j] + add[j] - sub[j]);
    }
}

void Taps16Rest(const std::uint8_t* const* at, int taps, std::uint8_t* out, std::size_t j, std::size_t n, int r,
                std::uint16_t mul, int shift)
{
    for (; j < n; ++j) {
        std::uint16_t sum = 0;
        for (int k = 0; k < taps; ++k) sum = static_cast<std::uint16_t>(sum + at[k][j]);
        out[j] = Quotient16(sum, r, mul, shift);
    }
}

// A whole pass for windows whose sums fit 16 bits: value j is the rounded mean of
// at[0][j] .. at[taps − 1][j] (the window's values along a row, or down a column), summed
// in registers and divided at once, so nothing but the output is written. Wide evenly
// spaced windows go by block sums, the small windows of the common blurs (deviations up
// to about 3) unrolled.
template <class L>
std::size_t Taps16Any(const std::uint8_t* const* at, int taps, std::uint8_t* out, std::size_t n, int r,
                      std::uint16_t mul, int shift)
{
    if (taps >= 2 * kBlock && EvenlySpaced(at, taps)) {
        const std::size_t j = SpacedTaps16Loop<L>(at, taps, out, n, r, mul, shift);
        if (j == n) return j;
        const TapsFrom rest(at, taps, j);
        return j + Taps16Loop<L, 0>(rest.at, taps, out + j, 0, n - j, r, mul, shift);
    }
    switch (taps) {
    case 3: return Taps16Loop<L, 3>(at, taps, out, 0, n, r, mul, shift);
    case 5: return Taps16Loop<L, 5>(at, taps, out, 0, n, r, mul, shift);
    case 7: return Taps16Loop<L, 7>(at, taps, out, 0, n, r, mul, shift);
    default: return Taps16Loop<L, 0>(at, taps, out, 0, n, r, mul, shift);
    }
}

} // namespace

[[gnu::flatten]] void sse2::BoxColumn16(std::uint16_t* sum, const std::uint8_t* add, const std::uint8_t* sub,
                                        std::uint8_t* out, std::size_t n, int r, std::uint16_t mul, int shift)
{
    Column16Rest(sum, add, sub, out, Column16Loop<Sse2Lanes>(sum, add, sub, out, 0, n, r, mul, shift), n, r, mul,
                 shift);
}

[[gnu::flatten]] void sse2::BoxTaps16(const std::uint8_t* const* at, int taps, std::uint8_t* out, std::size_t n, int r,
                                      std::uint16_t mul, int shift)
{
    Taps16Rest(at, taps, out, Taps16Any<Sse2Lanes>(at, taps, out, n, r, mul, shift), n, r, mul, shift);
}

void sse2::BoxSumTaps(const std::uint8_t* pad, int step, int taps, std::uint16_t* acc, std::size_t n)
{
    SumTapsBody(pad, step, taps, acc, n);
}
void sse2::BoxDivide(const std::uint16_t* acc, std::uint8_t* out, std::size_t n, int r, float inv)
{
    DivideBody(acc, out, n, r, inv);
}
void sse2::BoxColumn(std::int32_t* sum, const std::uint8_t* add, const std::uint8_t* sub, std::uint8_t* out,
                     std::size_t n, int r, float inv)
{
    ColumnBody(sum, add, sub, out, n, r, inv);
}

[[gnu::target("avx2")]] void avx2::BoxSumTaps(const std::uint8_t* pad, int step, int taps, std::uint16_t* acc,
                                              std::size_t n)
{
    SumTapsBody(pad, step, taps, acc, n);
}
[[gnu::target("avx2")]] void avx2::BoxDivide(const std::uint16_t* acc, std::uint8_t* out, std::size_t n, int r,
                                             float inv)
{
    DivideBody(acc, out, n, r, inv);
}
[[gnu::target("avx2"), gnu::flatten]] void avx2::BoxColumn16(std::uint16_t* sum, const std::uint8_t* add,
                                                             const std::uint8_t* sub, std::uint8_t* out, std::size_t n,
                                                             int r, std::uint16_t mul, int shift)
{
    std::size_t j = Column16Loop<Avx2Lanes>(sum, add, sub, out, 0, n, r, mul, shift);
    j = Column16Loop<Sse2Lanes>(sum, add, sub, out, j, n, r, mul, shift);
    Column16Rest(sum, add, sub, out, j, n, r, mul, shift);
}

[[gnu::target("avx2"), gnu::flatten]] void avx2::BoxTaps16(const std::uint8_t* const* at, int taps, std::uint8_t* out,
                                                           std::size_t n, int r, std::uint16_t mul, int shift)
{
    std::size_t j = Taps16Any<Avx2Lanes>(at, taps, out, n, r, mul, shift);
    if (j == n) return;
    const TapsFrom rest(at, taps, j);
    Taps16Rest(rest.at, taps, out + j, Taps16Loop<Sse2Lanes, 0>(rest.at, taps, out + j, 0, n - j, r, mul, shift), n - j,
               r, mul, shift);
}

[[gnu::target("avx2")]] void avx2::BoxColumn(std::int32_t* sum, const std::uint8_t* add, const std::uint8_t* sub,
                                             std::uint8_t* out, std::size_t n, int r, float inv)
{
    ColumnBody(sum, add, sub, out, n, r, inv);
}
namespace {

// Row y of the plane: where it lies, or made into `scratch` (as wide as a row).
const std::uint8_t* SourceRow(const BoxBlurPlane& plane, int y, std::uint8_t* scratch)
{
    if (plane.make == nullptr) return plane.first + static_cast<std::ptrdiff_t>(y) * plane.stride;
    (*plane.make)(plane.top + y, scratch);
    return scratch;
}

// The passes as a chain of stages pulled row by row. Stage 0 is the first row pass of
// the source rows; stage k (1..passes − 1) is the k-th column pass over stage k − 1
// followed by the next row pass; the last column pass writes straight into the row it is
// asked for. Every stage but the last keeps its last rows in a ring: the next stage's
// window of 2r + 2 rows.
class Chain {
public:
    Chain(const BoxBlurPlane& plane, int radius, int passes, BlurEdge edge)
        : plane_(plane), r_(radius), edge_(edge), div_(radius), div16_(radius), k_(Kernels()),
          bytes_(static_cast<std::size_t>(plane.width) * static_cast<std::size_t>(plane.channels)),
          slots_(std::min(2 * radius + 2, plane.height)), stages_(static_cast<std::size_t>(passes) + 1)
    {
        for (std::size_t k = 0; k + 1 < stages_.size(); ++k)
            stages_[k].ring.resize(bytes_ * static_cast<std::size_t>(slots_));
        zeros_.assign(bytes_, 0);
        column_.resize(bytes_);
        if (plane.make) made_.resize(bytes_);
        // One pixel more than the window needs: the running sum reads one past its end.
        pad_.resize(bytes_ + static_cast<std::size_t>(2 * r_ + 1) * static_cast<std::size_t>(plane.channels));
        acc_.resize(bytes_);
    }

    // What a chain over `plane` holds: a ring of rows per stage but the last, and a few
    // rows of sums, padding and column work.
    static std::uint64_t Bytes(const BoxBlurPlane& plane, int radius, int passes)
    {
        const std::uint64_t row = static_cast<std::uint64_t>(plane.width) * static_cast<std::uint64_t>(plane.channels);
        const auto slots = static_cast<std::uint64_t>(std::min(2 * radius + 2, plane.height));
        return row * (slots * static_cast<std::uint64_t>(passes) + 4) +
               row * 6 * (static_cast<std::uint64_t>(passes) + 1) + static_cast<std::uint64_t>(2 * radius + 1) * 4;
    }

    // Row y of the result into `out` (rows in order, 0 <= y < height). `out` may be row y
    // of the source plane: the passes have read it by then.
    void Result(int y, std::uint8_t* out) { ColumnStep(stages_.size() - 1, y, out); }

private:
    struct Stage {
        std::vector<std::uint8_t> ring;
        int next = 0;
        std::vector<std::int32_t> sum;    // the column window's running sums
        std::vector<std::uint16_t> sum16; // the same when they fit 16 bits
    };

    // Row y of stage k (k below the last, 0 <= y < height), produced on demand in order.
    const std::uint8_t* Row(std::size_t k, int y)
    {
        Stage& s = stages_[k];
        while (s.next <= y) {
            std::uint8_t* out = RingRow(s, s.next);
            if (k == 0) {
                RowPass(SourceRow(plane_, s.next, made_.data()), out);
            } else {
                ColumnStep(k, s.next, column_.data());
                RowPass(column_.data(), out);
            }
            ++s.next;
        }
        return RingRow(s, y);
    }

    std::uint8_t* RingRow(Stage& s, int y) { return s.ring.data() + static_cast<std::size_t>(y % slots_) * bytes_; }

    // Row t of stage k − 1 as the column pass sees it beyond the edges.
    const std::uint8_t* Input(std::size_t k, int t)
    {
        if (t < 0 || t >= plane_.height) {
            if (edge_ == BlurEdge::Zero) return zeros_.data();
            t = std::clamp(t, 0, plane_.height - 1);
        }
        return Row(k - 1, t);
    }

    void ColumnStep(std::size_t k, int y, std::uint8_t* out)
    {
        if (div16_.fast && 2 * r_ + 1 <= kMaxColumnTaps) {
            // A narrow window: its rows summed directly, fewer bytes moved than a running
            // sum's load, update and store.
            const std::uint8_t* last = Input(k, y + r_); // first: it may advance stage k − 1
            for (int t = -r_; t < r_; ++t) at_[static_cast<std::size_t>(t + r_)] = Input(k, y + t);
            at_[static_cast<std::size_t>(2 * r_)] = last;
            k_.boxTaps16(at_.data(), 2 * r_ + 1, out, bytes_, r_, div16_.mul, div16_.shift);
            return;
        }
        std::vector<std::int32_t>& sum = stages_[k].sum;
        if (y == 0) {
            sum.assign(bytes_, 0);
            for (int t = -r_; t <= r_; ++t) {
                const std::uint8_t* in = Input(k, t);
                for (std::size_t j = 0; j < bytes_; ++j) sum[j] += in[j];
            }
        }
        const std::uint8_t* add = Input(k, y + r_ + 1); // first: it may advance stage k − 1
        const std::uint8_t* sub = Input(k, y - r_);
        if (div16_.fast) {
            std::vector<std::uint16_t>& sum16 = stages_[k].sum16;
            if (y == 0) sum16.assign(sum.begin(), sum.end());
            k_.boxColumn16(sum16.data(), add, sub, out, bytes_, r_, div16_.mul, div16_.shift);
            return;
        }
        if (div_.fast) {
            k_.boxColumn(sum.data(), add, sub, out, bytes_, r_, div_.inv);
            return;
        }
        for (std::size_t j = 0; j < bytes_; ++j) {
            out[j] = static_cast<std::uint8_t>((sum[j] + r_) / div_.w);
            sum[j] += add[j] - sub[j];
        }
    }

    // One row pass from `in` to another row `out`.
    void RowPass(const std::uint8_t* in, std::uint8_t* out)
    {
        const std::size_t ch = static_cast<std::size_t>(plane_.channels);
        const int taps = 2 * r_ + 1;
        if (taps > kMaxDirectTaps) {
            WideRowPass(in, out);
            return;
        }
        const std::size_t margin = static_cast<std::size_t>(r_) * ch;
        if (div16_.fast && bytes_ > 2 * margin) {
            // Inside, every window lies in the row: read it where it is; only the ends,
            // whose windows reach past the edge, are worked out value by value.
            EdgeValues(in, out, 0, margin);
            k_.boxTaps16(TapPointers(in, taps), taps, out + margin, bytes_ - 2 * margin, r_, div16_.mul, div16_.shift);
            EdgeValues(in, out, bytes_ - margin, bytes_);
            return;
        }
        std::copy_n(in, bytes_, pad_.data() + margin);
        for (std::size_t i = 0; i < margin; ++i) pad_[i] = edge_ == BlurEdge::Zero ? 0 : in[i % ch];
        for (std::size_t i = margin + bytes_; i < pad_.size(); ++i)
            pad_[i] = edge_ == BlurEdge::Zero ? 0 : in[bytes_ - ch + i % ch];
        if (div16_.fast) {
            k_.boxTaps16(TapPointers(pad_.data(), taps), taps, out, bytes_, r_, div16_.mul, div16_.shift);
            return;
        }
        k_.boxSumTaps(pad_.data(), plane_.channels, taps, acc_.data(), bytes_);
        if (div_.fast) {
            k_.boxDivide(acc_.data(), out, bytes_, r_, div_.inv);
        } else {
            for (std::size_t j = 0; j < bytes_; ++j) out[j] = static_cast<std::uint8_t>((acc_[j] + r_) / div_.w);
        }
    }

    // The taps of a row window starting at `first`, one pixel apart.
    const std::uint8_t* const* TapPointers(const std::uint8_t* first, int taps)
    {
        for (int k = 0; k < taps; ++k)
            at_[static_cast<std::size_t>(k)] = first + static_cast<std::ptrdiff_t>(k) * plane_.channels;
        return at_.data();
    }

    // Values [from, to) of a row pass whose windows may reach past the row's ends (16-bit
    // sums only).
    void EdgeValues(const std::uint8_t* in, std::uint8_t* out, std::size_t from, std::size_t to) const
    {
        const auto ch = static_cast<std::ptrdiff_t>(plane_.channels);
        const auto last = static_cast<std::ptrdiff_t>(plane_.width) - 1;
        for (std::size_t j = from; j < to; ++j) {
            const auto c = static_cast<std::ptrdiff_t>(j) % ch, p = static_cast<std::ptrdiff_t>(j) / ch;
            std::uint32_t sum = 0;
            for (std::ptrdiff_t t = p - r_; t <= p + r_; ++t) {
                if ((t < 0 || t > last) && edge_ == BlurEdge::Zero) continue;
                sum += in[std::clamp<std::ptrdiff_t>(t, 0, last) * ch + c];
            }
            out[j] = Quotient16(static_cast<std::uint16_t>(sum), r_, div16_.mul, div16_.shift);
        }
    }

    // A wide window: one running sum a channel over the row itself, the values beyond the
    // ends counted rather than padded, so a row costs its width whatever the radius (a
    // radius of 32768 over rows one pixel wide must not cost 65537 taps a row).
    void WideRowPass(const std::uint8_t* in, std::uint8_t* out)
    {
        const std::size_t ch = static_cast<std::size_t>(plane_.channels);
        const int width = plane_.width;
        std::copy_n(in, bytes_, pad_.data()); // out may be the same row as in
        const std::uint8_t* row = pad_.data();
        const bool repeat = edge_ == BlurEdge::Repeat;
        for (std::size_t c = 0; c < ch; ++c) {
            const std::int64_t first = row[c], last = row[bytes_ - ch + c];
            const auto at = [&](int t) -> std::int64_t {
                if (t < 0) return repeat ? first : 0;
                if (t >= width) return repeat ? last : 0;
                return row[static_cast<std::size_t>(t) * ch + c];
            };
            const int inside = std::min(r_, width - 1);
            std::int64_t s = repeat ? r_ * first + (r_ - inside) * last : 0;
            for (int t = 0; t <= inside; ++t) s += row[static_cast<std::size_t>(t) * ch + c];
            for (int p = 0; p < width; ++p) {
                out[static_cast<std::size_t>(p) * ch + c] = static_cast<std::uint8_t>((s + r_) / div_.w);
                s += at(p + r_ + 1) - at(p - r_);
            }
        }
    }

    BoxBlurPlane plane_;
    int r_;
    BlurEdge edge_;
    Divider div_;
    MultiplyHighDivider div16_;
    const SimdKernels& k_;
    std::size_t bytes_;
    int slots_;
    std::vector<Stage> stages_;
    std::vector<std::uint8_t> zeros_;
    std::vector<std::uint8_t> column_;                     // a column pass's row before its row pass
    std::vector<std::uint8_t> made_;                       // a source row made on demand
    std::array<const std::uint8_t*, kMaxDirectTaps> at_{}; // a window's taps
    std::vector<std::uint8_t> pad_;
    std::vector<std::uint16_t> acc_;
};

} // namespace

namespace {

// The passes in bands of rows at the same time; false (nothing done) when the plane is
// one band. A result row depends on the source rows within passes·radius of it, so each
// band runs the passes over its rows and that many more on either side (whose results it
// drops): its own rows come out exactly as from one run down the whole plane. Its first
// and last `halo` rows are what its neighbours read as their margins, so their results
// are kept aside and handed to late(y, row) once every band has ended; the rows between
// go to emit(chain, index in the band's run, y, scratch row of the band) as they come.
// The kept rows are a quarter of the plane at most, and late() may be the costly part
// of a user's work (the shadow composes each row): they go out in bands too, each band
// handing out its own, so that nothing but the kept rows' hand-over waits for a thread.
template <typename Emit, typename Late>
bool InBands(const BoxBlurPlane& plane, int radius, int passes, BlurEdge edge, Emit&& emit, Late&& late)
{
    const std::size_t bytes = static_cast<std::size_t>(plane.width) * static_cast<std::size_t>(plane.channels);
    const int halo = static_cast<int>(std::min<std::int64_t>(std::int64_t{passes} * radius, plane.height));
    const std::int64_t rowCost = static_cast<std::int64_t>(bytes) * passes * 4;
    // Every border between bands costs about one and a half margins of rows computed
    // twice: a wide blur in the pool's usual bands (a few per thread) spent a tenth of its
    // work there. Bands are made few enough that this stays near 5 % of the plane, as long
    // as every thread still gets a band, and at least 8 margins high: the margins computed
    // twice and the rows kept aside stay within a quarter of the plane.
    int bandRows = BandRows(plane.height, rowCost);
    const int usual = (plane.height + bandRows - 1) / bandRows;
    const int affordable = 1 + plane.height / std::max(1, 30 * halo);
    if (usual > affordable) {
        const int threads = ParallelThreads();
        const int wanted = std::min(usual, std::max(threads, affordable / threads * threads));
        bandRows = (plane.height + wanted - 1) / wanted;
    }
    bandRows = std::max(bandRows, 8 * halo);
    const int bands = (plane.height + bandRows - 1) / bandRows;
    if (bands <= 1) return false;
    // Every band at work holds a chain over its rows and margins and a row: as many bands
    // at once as fit beside the plane and the kept rows (one is what the plain run takes).
    const std::size_t keptBytes = bytes * 2 * static_cast<std::size_t>(halo) * static_cast<std::size_t>(bands);
    BoxBlurPlane band = plane;
    band.height = std::min(plane.height, bandRows + 2 * halo);
    const int threads = ThreadsWithinMemory(BufferBytes(static_cast<std::int64_t>(bytes), plane.height, 1) + keptBytes,
                                            Chain::Bytes(band, radius, passes) + bytes);
    if (threads <= 1) return false;
    // Band b's kept rows: its first `halo`, then its last `halo`.
    std::vector<std::uint8_t> kept(keptBytes);
    const auto keptRow = [&](int y) -> std::uint8_t* {
        const int band = y / bandRows;
        const int first = band * bandRows;
        const int end = std::min(plane.height, first + bandRows);
        const std::size_t slot = 2 * static_cast<std::size_t>(halo) * static_cast<std::size_t>(band);
        if (y < first + halo && band > 0) return kept.data() + bytes * (slot + static_cast<std::size_t>(y - first));
        if (y >= end - halo && end < plane.height)
            return kept.data() + bytes * (slot + static_cast<std::size_t>(halo + y - (end - halo)));
        return nullptr;
    };
    ParallelBands(
        plane.height, bandRows,
        [&](int first, int end) {
            const int top = std::max(0, first - halo);
            const int bottom = std::min(plane.height, end + halo);
            BoxBlurPlane part = plane;
            if (plane.make == nullptr)
                part.first = plane.first + static_cast<std::ptrdiff_t>(top) * plane.stride;
            else
                part.top = plane.top + top;
            part.height = bottom - top;
            Chain chain(part, radius, passes, edge);
            std::vector<std::uint8_t> scratch(bytes);
            for (int y = top; y < end; ++y) {
                if (y < first)
                    chain.Result(y - top, scratch.data()); // dropped
                else if (std::uint8_t* row = keptRow(y))
                    chain.Result(y - top, row);
                else
                    emit(chain, y - top, y, scratch.data());
            }
        },
        threads);
    ParallelBands(plane.height, bandRows, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            if (const std::uint8_t* row = keptRow(y)) late(y, row);
    });
    return true;
}

} // namespace

void BoxBlurRows(const BoxBlurPlane& plane, int radius, int passes, BlurEdge edge,
                 const std::function<void(int y, const std::uint8_t* row)>& sink)
{
    if (plane.width <= 0 || plane.height <= 0 || plane.channels <= 0) return;
    const std::size_t bytes = static_cast<std::size_t>(plane.width) * static_cast<std::size_t>(plane.channels);
    if (radius <= 0 || passes <= 0) {
        std::vector<std::uint8_t> made(plane.make ? bytes : 0);
        for (int y = 0; y < plane.height; ++y) sink(y, SourceRow(plane, y, made.data()));
        return;
    }
    const auto emit = [&](Chain& chain, int index, int y, std::uint8_t* row) {
        chain.Result(index, row);
        sink(y, row);
    };
    if (InBands(plane, radius, passes, edge, emit, sink)) return;
    Chain chain(plane, radius, passes, edge);
    std::vector<std::uint8_t> row(bytes);
    for (int y = 0; y < plane.height; ++y) {
        chain.Result(y, row.data());
        sink(y, row.data());
    }
}

void BoxBlurInto(const BoxBlurPlane& plane, int radius, int passes, BlurEdge edge, std::uint8_t* target,
                 std::ptrdiff_t targetStride)
{
    if (plane.width <= 0 || plane.height <= 0 || plane.channels <= 0) return;
    const std::size_t bytes = static_cast<std::size_t>(plane.width) * static_cast<std::size_t>(plane.channels);
    const auto out = [&](int y) { return target + static_cast<std::ptrdiff_t>(y) * targetStride; };
    if (radius <= 0 || passes <= 0) {
        std::vector<std::uint8_t> made(plane.make ? bytes : 0);
        for (int y = 0; y < plane.height; ++y) std::memmove(out(y), SourceRow(plane, y, made.data()), bytes);
        return;
    }
    const auto emit = [&](Chain& chain, int index, int y, std::uint8_t*) { chain.Result(index, out(y)); };
    const auto late = [&](int y, const std::uint8_t* row) { std::memcpy(out(y), row, bytes); };
    if (InBands(plane, radius, passes, edge, emit, late)) return;
    Chain chain(plane, radius, passes, edge);
    for (int y = 0; y < plane.height; ++y) chain.Result(y, out(y));
}

} // namespace ix::gfx
