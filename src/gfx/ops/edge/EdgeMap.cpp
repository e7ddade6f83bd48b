#include "gfx/ops/edge/EdgeMap.h"

#include "gfx/Lanes.h"
#include "gfx/Parallel.h"
#include "gfx/SimdKernels.h"
#include "gfx/ops/edge/EdgeSweep.h"
#include "gfx/ops/edge/RowWords.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace ix::gfx {

namespace {

using Word = std::uint64_t;
constexpr int kAbove = 4; // thresholds a row is compared with at once

// A row's n strengths, as integers, compared with t[0 … 3] into `out`. Pixels past n
// count as negative (below every threshold). Returns how many are above t[0].
//
// Four registers of pixels per step: a threshold's comparisons are narrowed to bytes in
// the pixels' order and read with one sign-bit mask; then a register of pixels at a
// time, then one by one.
template <class L>
std::size_t AboveWordsLoop(const float* s, int n, const std::int32_t* t, RowWords& out)
{
    using V = typename L::Ints;
    V vt[kAbove], one, counted, countedLanes;
    for (int i = 0; i < kAbove; ++i) L::Splat32(vt[i], t[i]);
    L::Splat8(one, 1);
    L::Zero(counted);      // sums of bytes
    L::Zero(countedLanes); // minus the count of single-register steps
    std::size_t rest = 0;
    std::size_t k = 0;
    for (int x0 = 0; x0 < n; x0 += 64, ++k) {
        const int m = n - x0 < 64 ? n - x0 : 64;
        // The plane comes from memory, and the processor's own prefetching stops at every
        // 4 KiB: its lines asked for 2 KiB ahead (a prefetch past the row never faults).
        for (int line = 0; line < 4; ++line)
            _mm_prefetch(reinterpret_cast<const char*>(s + x0) + 2048 + 64 * line, _MM_HINT_T0);
        Word w[kAbove] = {};
        int x = 0;
        for (; x + 4 * L::kInts <= m; x += 4 * L::kInts) {
            V v[4];
            for (int q = 0; q < 4; ++q) L::Load(v[q], s + x0 + x + q * L::kInts);
            for (int i = 0; i < kAbove; ++i) {
                V masks[4], bytes;
                for (int q = 0; q < 4; ++q) L::Greater32(masks[q], v[q], vt[i]);
                L::MasksToBytes(bytes, masks);
                if (i == 0) {
                    V ones = bytes;
                    L::And(ones, one);
                    L::AddByteSums(counted, ones);
                }
                w[i] |= static_cast<Word>(L::ByteSignBits(bytes)) << x;
            }
        }
        for (; x + L::kInts <= m; x += L::kInts) {
            V v;
            L::Load(v, s + x0 + x);
            for (int i = 0; i < kAbove; ++i) {
                V above;
                L::Greater32(above, v, vt[i]);
                if (i == 0) L::Add32(countedLanes, above);
                w[i] |= static_cast<Word>(L::LaneSignBits32(above)) << x;
            }
        }
        for (; x < m; ++x) {
            const std::int32_t v = std::bit_cast<std::int32_t>(s[x0 + x]);
            rest += v > t[0];
            for (int i = 0; i < kAbove; ++i) w[i] |= static_cast<Word>(v > t[i]) << x;
        }
        out.Put(k, w);
    }
    return rest + static_cast<std::size_t>(L::Total64(counted) - L::Total32(countedLanes));
}

} // namespace

[[gnu::flatten]] std::size_t sse2::AboveWords(const float* s, int n, const std::int32_t* t, RowWords& out)
{
    return AboveWordsLoop<Sse2Lanes>(s, n, t, out);
}

[[gnu::target("avx2"), gnu::flatten]] std::size_t avx2::AboveWords(const float* s, int n, const std::int32_t* t,
                                                                   RowWords& out)
{
    return AboveWordsLoop<Avx2Lanes>(s, n, t, out);
}

namespace {

// Eight pixels of a row as 24 bytes: white where the bit is set, black elsewhere.
constexpr std::array<std::array<std::uint8_t, 24>, 256> kSpread = [] {
    std::array<std::array<std::uint8_t, 24>, 256> t{};
    for (std::size_t v = 0; v < 256; ++v)
        for (std::size_t i = 0; i < 24; ++i) t[v][i] = (v >> (i / 3) & 1) != 0 ? 255 : 0;
    return t;
}();

} // namespace

EdgeMap::EdgeMap(int w, int h)
    : w_(w), h_(h), words_((static_cast<std::size_t>(w) + 2 + 63) / 64), stride_(words_ + 1),
      plane_(1 + stride_ * (static_cast<std::size_t>(h) + 2)), planes_(2 * plane_)
{
    // Cleared in bands of 64 KiB on every core: the fresh pages' faults come with it.
    constexpr std::size_t kChunk = (std::size_t{64} << 10) / sizeof(Word);
    const std::size_t n = planes_.size();
    ParallelRows(static_cast<int>((n + kChunk - 1) / kChunk), kChunk, [&](int first, int end) {
        const std::size_t from = static_cast<std::size_t>(first) * kChunk;
        std::memset(planes_.data() + from, 0,
                    (std::min(n, static_cast<std::size_t>(end) * kChunk) - from) * sizeof(Word));
    });
}

EdgeMap::EdgeMap(const std::vector<float>& plane, int w, int h, float high, float low) : EdgeMap(w, h)
{
    for (int y = 0; y < h; ++y) SetRow(y, plane.data() + static_cast<std::size_t>(y) * w, high, low);
}

// Sixty-four pixels at a time: `four` gives the masks of four strengths (bit i for s[i]),
// which are gathered into words and stored one bit on (the frame bit).
template <typename Four>
void EdgeMap::Pack(int y, const float* s, Four&& four)
{
    Word* joinable = Joinable(y);
    Word* edge = Edge(y);
    Word carryJ = 0, carryE = 0;
    std::size_t k = 0;
    for (int x0 = 0; x0 < w_; x0 += 64, ++k) {
        const int n = w_ - x0 < 64 ? w_ - x0 : 64;
        Word j = 0, e = 0;
        int x = 0;
        for (; x + 4 <= n; x += 4) {
            const Masks m = four(_mm_loadu_ps(s + x0 + x));
            j |= static_cast<Word>(m.joinable) << x;
            e |= static_cast<Word>(m.strong) << x;
        }
        if (x < n) {
            float rest[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
            std::memcpy(rest, s + x0 + x, static_cast<std::size_t>(n - x) * sizeof(float));
            const Masks m = four(_mm_loadu_ps(rest));
            j |= static_cast<Word>(m.joinable) << x;
            e |= static_cast<Word>(m.strong) << x;
        }
        joinable[k] = j << 1 | carryJ;
        edge[k] = e << 1 | carryE;
        carryJ = j >> 63;
        carryE = e >> 63;
    }
    if (k < words_) {
        joinable[k] = carryJ;
        edge[k] = carryE;
    }
}

void EdgeMap::SetRow(int y, const float* s, float high, float low)
{
    // A low threshold above the high one leaves no pixel weak.
    const __m128 vh = _mm_set1_ps(high), vl = _mm_set1_ps(low < high ? low : high);
    Pack(y, s, [&](__m128 v) {
        return Masks{_mm_movemask_ps(_mm_cmpge_ps(v, vl)), _mm_movemask_ps(_mm_cmpge_ps(v, vh))};
    });
}

std::size_t EdgeMap::SetRowByBins(int y, const float* s, std::uint32_t strongLo, std::uint32_t strongHi,
                                  std::uint32_t joinLo, std::uint32_t joinHi, std::uint64_t* undecided)
{
    // Non-negative floats order as their bits do as integers; negative ones (no candidate)
    // are negative integers, below everything. Four comparisons a pixel: from the first
    // bin of each range on, and past its last bin. Bins are at most 0x7FFF.
    const std::int32_t thresholds[kAbove] = {
        static_cast<std::int32_t>(strongLo << 16) - 1, static_cast<std::int32_t>(strongHi << 16 | 0xFFFFu),
        static_cast<std::int32_t>(joinLo << 16) - 1, static_cast<std::int32_t>(joinHi << 16 | 0xFFFFu)};
    RowWords out{Joinable(y), Edge(y), undecided};
    const std::size_t counted = Kernels().aboveWords(s, w_, thresholds, out);
    const std::size_t used = (static_cast<std::size_t>(w_) + 63) / 64;
    if (used < words_) {
        out.joinable[used] = out.carryJ;
        out.edge[used] = out.carryE;
    }
    return counted;
}

void EdgeMap::MarkStrong(int x, int y)
{
    const auto bit = static_cast<std::size_t>(x) + 1;
    Joinable(y)[bit / 64] |= Word{1} << (bit % 64);
    Edge(y)[bit / 64] |= Word{1} << (bit % 64);
}

void EdgeMap::MarkJoinable(int x, int y)
{
    const auto bit = static_cast<std::size_t>(x) + 1;
    Joinable(y)[bit / 64] |= Word{1} << (bit % 64);
}

void EdgeMap::Grow()
{
    // Bands of rows grow their edges each inside itself at the same time; then the edges
    // that meet a neighbouring band's joinable pixels across a border are followed by
    // floods, which go wherever the pixels lead. A pixel left out by the bands is joined
    // by a path whose first pixel left out lies next to an edge; inside its own band that
    // edge would have taken it, so the two lie on either side of a border, where the
    // floods start. The result is exactly the joinable pixels joined to strong ones,
    // whatever the bands.
    const int bandRows = BandRows(h_, static_cast<std::int64_t>(words_) * 64);
    ParallelBands(h_, bandRows, [&](int first, int end) { GrowBand(first, end); });
    std::vector<Word> widened(words_), open(words_);
    std::vector<std::uint32_t> stack;
    // The joinable pixels of row `to` that are no edges yet and lie next to an edge of row
    // `from`, flooded from.
    const auto across = [&](int from, int to) {
        edgesweep::Widen(Edge(from), widened.data(), words_);
        const Word* joinable = Joinable(to);
        Word* edge = Edge(to);
        for (std::size_t k = 0; k < words_; ++k) open[k] = joinable[k] & ~edge[k] & widened[k];
        for (std::size_t k = 0; k < words_; ++k)
            for (Word todo = open[k] & ~edge[k]; todo != 0; todo = open[k] & ~edge[k])
                Flood(static_cast<int>(k * 64) + std::countr_zero(todo) - 1, to, 0, h_, stack);
    };
    for (int border = bandRows; border < h_; border += bandRows) {
        across(border - 1, border);
        across(border, border - 1);
    }
}

void EdgeMap::GrowBand(int first, int end)
{
    // Rows outside the band are read as nothing: a neighbouring band writes them now.
    const std::vector<Word> nothing(stride_ + 1);
    const Word* none = nothing.data() + 1;
    const auto edgeIn = [&](int y) -> const Word* { return y >= first && y < end ? Edge(y) : none; };
    std::vector<Word> tops(words_);
    // Most of the spreading in three sweeps, down, up and down again (each row against the
    // one swept before it); what they leave is completed by floods from every joinable
    // pixel next to an edge, so the result is exactly the joinable pixels joined to strong
    // ones inside the band. On photographs the third sweep costs less than the floods it
    // saves (seven in eight of the paths the two sweeps leave).
    for (int y = first; y < end; ++y) edgesweep::SweepRow(Joinable(y), Edge(y), edgeIn(y - 1), tops.data(), words_);
    for (int y = end - 1; y >= first; --y)
        edgesweep::SweepRow(Joinable(y), Edge(y), edgeIn(y + 1), tops.data(), words_);
    for (int y = first; y < end; ++y) edgesweep::SweepRow(Joinable(y), Edge(y), edgeIn(y - 1), tops.data(), words_);

    // The rows' edges widened to their neighbours in the row, each row once, in a ring of
    // three (the rows above, at and below y), and from them a row's joinable pixels next
    // to an edge. Both go stale when a flood adds edges, which loses nothing: a flood
    // takes every joinable neighbour of the edges it makes. The current edges are read
    // again before each flood.
    std::vector<Word> ring(3 * stride_), open(words_);
    std::vector<std::uint32_t> stack;
    const auto widened = [&](int y) { return ring.data() + static_cast<std::size_t>((y + 3) % 3) * stride_; };
    edgesweep::Widen(edgeIn(first - 1), widened(first - 1), words_);
    edgesweep::Widen(edgeIn(first), widened(first), words_);
    for (int y = first; y < end; ++y) {
        edgesweep::Widen(edgeIn(y + 1), widened(y + 1), words_);
        const Word *above = widened(y - 1), *at = widened(y), *below = widened(y + 1);
        const Word* joinable = Joinable(y);
        Word* edge = Edge(y);
        // The pixels to flood from, found for the whole row in a loop the compiler
        // vectorises; most rows have none.
        Word any = 0;
        for (std::size_t k = 0; k < words_; ++k) {
            open[k] = joinable[k] & ~edge[k] & (above[k] | at[k] | below[k]);
            any |= open[k];
        }
        if (any == 0) continue;
        for (std::size_t k = 0; k < words_; ++k)
            for (Word todo = open[k] & ~edge[k]; todo != 0; todo = open[k] & ~edge[k])
                Flood(static_cast<int>(k * 64) + std::countr_zero(todo) - 1, y, first, end, stack);
    }
}

void EdgeMap::Flood(int x, int y, int first, int end, std::vector<std::uint32_t>& stack)
{
    // Pixels as y·w + x: a picture has fewer than 2^32 of them.
    const auto w = static_cast<std::uint32_t>(w_);
    // The joinable pixels among the three at bits b − 1 … b + 1 of row py that are not
    // edges yet become edges and are put on the stack. The frame bits and rows hold
    // nothing joinable, so the three are always inside the planes; rows outside
    // [first, end) are left alone.
    const auto take = [&](std::size_t bit, int py) {
        if (py < first || py >= end) return;
        Word* edge = Edge(py);
        const Word* joinable = Joinable(py);
        const std::size_t from = bit - 1, k = from / 64, shift = from % 64;
        Word open = (joinable[k] & ~edge[k]) >> shift;
        if (shift > 61) open |= (joinable[k + 1] & ~edge[k + 1]) << (64 - shift);
        for (open &= 7; open != 0; open &= open - 1) {
            const std::size_t b = from + static_cast<std::size_t>(std::countr_zero(open));
            edge[b / 64] |= Word{1} << (b % 64);
            stack.push_back(static_cast<std::uint32_t>(py) * w + static_cast<std::uint32_t>(b - 1));
        }
    };
    stack.clear();
    take(static_cast<std::size_t>(x) + 1, y); // the pixel itself and its neighbours in the row
    while (!stack.empty()) {
        const std::uint32_t at = stack.back();
        stack.pop_back();
        const auto bit = static_cast<std::size_t>(at % w) + 1;
        const int py = static_cast<int>(at / w);
        for (int dy = -1; dy <= 1; ++dy) take(bit, py + dy);
    }
}

void EdgeMap::Paint(int y, std::uint8_t* out) const
{
    // The words' bytes in memory order (the planes are little-endian words).
    const auto* e = reinterpret_cast<const unsigned char*>(Edge(y));
    // The bits of pixels x … x + 15 (past the row's end: the spare word's nothing), from
    // four bytes read where the first bit lies: a 32-bit processor shifts a 64-bit word
    // by a variable count in several steps and a branch.
    const auto bits = [e](int x) {
        const auto bit = static_cast<std::size_t>(x) + 1;
        std::uint32_t v;
        std::memcpy(&v, e + bit / 8, sizeof v);
        return static_cast<unsigned>(v >> (bit % 8) & 0xFFFF);
    };
    const auto eight = [](unsigned v) { return kSpread[v & 0xFF].data(); };
    // Sixteen pixels are 48 bytes, three aligned 16-byte blocks once the row has reached
    // an aligned one: those are streamed past the cache, as the output is far larger than
    // it and is not read again here (nor is a line of it read before being written).
    const auto misalign = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(out) % 16);
    int x = static_cast<int>((16 - misalign) * 11 % 16); // 3·11 ≡ 1 (mod 16)
    if (x > w_) x = w_;
    for (int i = 0; i < x; i += 8) {
        const int n = x - i < 8 ? x - i : 8;
        std::memcpy(out + 3 * static_cast<std::size_t>(i), eight(bits(i)), 3 * static_cast<std::size_t>(n));
    }
    for (; x + 16 <= w_; x += 16) {
        const unsigned v = bits(x);
        const std::uint8_t *lo = eight(v), *hi = eight(v >> 8);
        auto* to = reinterpret_cast<__m128i*>(out + 3 * static_cast<std::size_t>(x));
        _mm_stream_si128(to, _mm_loadu_si128(reinterpret_cast<const __m128i*>(lo)));
        _mm_stream_si128(to + 1, _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(lo + 16)),
                                                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(hi))));
        _mm_stream_si128(to + 2, _mm_loadu_si128(reinterpret_cast<const __m128i*>(hi + 8)));
    }
    _mm_sfence();
    for (; x < w_; x += 8) {
        const int n = w_ - x < 8 ? w_ - x : 8;
        std::memcpy(out + 3 * static_cast<std::size_t>(x), eight(bits(x)), 3 * static_cast<std::size_t>(n));
    }
}

} // namespace ix::gfx
