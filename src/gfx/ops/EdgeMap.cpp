#include "gfx/ops/EdgeMap.h"

#include "gfx/CpuFeatures.h"

#include <algorithm>
#include <cstring>

namespace ix::gfx {

namespace {

constexpr std::uint8_t kNone = 0, kWeak = 1, kStrong = 2, kEdge = 3;
static_assert(kStrong == kWeak + 1, "weak and strong are tested as one range of states");

// The index of the first weak or strong byte of m[from, to), or to: eight bytes at a time
// (a state is weak or strong when exactly one of its two low bits is set).
std::size_t NextJoinable(const std::uint8_t* m, std::size_t from, std::size_t to)
{
    constexpr std::uint64_t kLow = 0x0101010101010101u;
    while (from + 8 <= to) {
        std::uint64_t v;
        std::memcpy(&v, m + from, 8);
        if (((v ^ (v >> 1)) & kLow) != 0) break;
        from += 8;
    }
    while (from < to && static_cast<std::uint8_t>(m[from] - kWeak) >= 2) ++from;
    return from;
}

// Eight states as a word (pixel x + k in byte k), and per byte all ones or all zeros.
constexpr std::uint64_t kLow = 0x0101010101010101u;

inline std::uint64_t Load(const std::uint8_t* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
inline std::uint64_t Edges(std::uint64_t v) { return (v & (v >> 1) & kLow) * 0xFF; }
inline std::uint64_t Candidates(std::uint64_t v) { return ((v | (v >> 1)) & kLow) * 0xFF; }

// Marks spread from `seeds` through the bytes of `alive` that follow them, towards higher
// bytes (Up) or lower ones, in three doubling steps.
template <bool Up>
inline std::uint64_t Spread(std::uint64_t seeds, std::uint64_t alive)
{
    const auto move = [](std::uint64_t v, int bytes) { return Up ? v << (8 * bytes) : v >> (8 * bytes); };
    std::uint64_t s = seeds & alive, path = alive;
    for (const int step : {1, 2, 4}) {
        s |= path & move(s, step);
        path &= move(path, step);
    }
    return s;
}

// One row of a sweep, eight pixels at a time: its runs of candidates (weak, strong or
// edge pixels side by side) that hold a strong pixel or an edge, or touch an edge in the
// row swept before (`prev`, diagonals included), become edges — spreading first
// rightwards, then leftwards. Bytes past the row's end are read but stay as they were.
void SweepRow(std::uint8_t* r, const std::uint8_t* prev, int w)
{
    const auto width = static_cast<std::size_t>(w);
    const auto inRow = [width](std::size_t x) {
        return width - x >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * (width - x))) - 1;
    };
    std::uint64_t carry = 0; // all ones when the pixel before the word is an edge of its run
    for (std::size_t x = 0; x < width; x += 8) {
        const std::uint64_t v = Load(r + x), alive = Candidates(v) & inRow(x);
        const std::uint64_t seeds = ((v >> 1) & kLow) * 0xFF | Edges(Load(prev + x - 1)) | Edges(Load(prev + x)) |
                                    Edges(Load(prev + x + 1)) | (carry & 0xFF);
        const std::uint64_t s = Spread<true>(seeds, alive);
        const std::uint64_t out = v | (s & (kLow * 3));
        std::memcpy(r + x, &out, 8);
        carry = (s >> 56) * kLow;
    }
    carry = 0;
    for (std::size_t x = (width - 1) / 8 * 8 + 8; x > 0;) {
        x -= 8;
        const std::uint64_t v = Load(r + x), alive = Candidates(v) & inRow(x);
        const std::uint64_t s = Spread<false>(Edges(v) | (carry & (std::uint64_t{0xFF} << 56)), alive);
        const std::uint64_t out = v | (s & (kLow * 3));
        std::memcpy(r + x, &out, 8);
        carry = (s & 0xFF) * kLow;
    }
}

// A row of strengths as states, and a row of states as white edges on black 24-bit
// pixels: loops the compiler vectorises, built a second time for AVX2 on x86-64.
[[gnu::always_inline]] inline void StatesBody(const float* s, std::uint8_t* m, int w, float high, float low)
{
    for (int x = 0; x < w; ++x)
        m[x] =
            static_cast<std::uint8_t>(static_cast<std::uint8_t>(s[x] >= high) + static_cast<std::uint8_t>(s[x] >= low));
}
[[gnu::always_inline]] inline void PaintBody(const std::uint8_t* m, std::uint8_t* out, int w)
{
    for (int x = 0; x < w; ++x) {
        const std::uint8_t v = m[x] == kEdge ? 255 : 0;
        out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = v;
    }
}

void StatesPlain(const float* s, std::uint8_t* m, int w, float high, float low) { StatesBody(s, m, w, high, low); }
void PaintPlain(const std::uint8_t* m, std::uint8_t* out, int w) { PaintBody(m, out, w); }

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) void StatesAvx2(const float* s, std::uint8_t* m, int w, float high, float low)
{
    StatesBody(s, m, w, high, low);
}
__attribute__((target("avx2"))) void PaintAvx2(const std::uint8_t* m, std::uint8_t* out, int w)
{
    PaintBody(m, out, w);
}
#endif

void States(const float* s, std::uint8_t* m, int w, float high, float low)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasAvx2()) return StatesAvx2(s, m, w, high, low);
#endif
    StatesPlain(s, m, w, high, low);
}

} // namespace

EdgeMap::EdgeMap(std::vector<float>& plane, int w, int h, float high, float low)
    : w_(w), h_(h), stride_(static_cast<std::size_t>(w) + 2)
{
    // Sixteen spare bytes at the end: the sweeps read whole words of up to nine bytes past
    // a row's last pixel (what they write there they leave as it was).
    const std::size_t bytes = stride_ * (static_cast<std::size_t>(h) + 2) + 16;
    // Row y of the map ends at byte (y + 2)(w + 2), before row y + 1 of floats begins at
    // byte 4(y + 1)w when w >= 2: each row is written over floats already read.
    if (w >= 2 && bytes <= plane.size() * sizeof(float)) {
        map_ = reinterpret_cast<std::uint8_t*>(plane.data());
    } else {
        own_.resize(bytes);
        map_ = own_.data();
    }
    // A low threshold above the high one leaves no pixel weak.
    const float lowest = std::min(low, high);
    std::vector<float> row(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        std::memcpy(row.data(), plane.data() + static_cast<std::size_t>(y) * w, row.size() * sizeof(float));
        const float* s = row.data();
        std::uint8_t* m = Row(y);
        m[-1] = m[w] = kNone;
        States(s, m, w, high, lowest); // none 0, weak 1, strong 2
    }
    std::memset(map_, kNone, stride_);
    std::memset(map_ + (static_cast<std::size_t>(h) + 1) * stride_, kNone, stride_ + 16);
}

void EdgeMap::Grow()
{
    // Most of the spreading in two sweeps that read the map in order, down and then up
    // (each row against the one swept before it); what they leave — paths that turn back
    // more than once — is completed by a flood from every weak pixel next to an edge, so
    // the result is exactly the weak pixels joined to strong ones.
    for (int y = 0; y < h_; ++y) SweepRow(Row(y), Row(y - 1), w_);
    for (int y = h_ - 1; y >= 0; --y) SweepRow(Row(y), Row(y + 1), w_);

    const auto s = static_cast<std::ptrdiff_t>(stride_);
    const std::ptrdiff_t around[8] = {-s - 1, -s, -s + 1, -1, 1, s - 1, s, s + 1};
    // Offsets into the map fit 32 bits (a picture holds at most 2^29 bytes of pixels): the
    // stack, which may hold a good part of the pixels, takes four bytes per entry.
    std::vector<std::uint32_t> stack(1024);
    std::uint8_t* m = map_;
    const std::size_t end = stride_ * (static_cast<std::size_t>(h_) + 1);
    const auto touchesEdge = [&](std::size_t i) {
        for (const std::ptrdiff_t d : around)
            if (m[static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) + d)] == kEdge) return true;
        return false;
    };
    for (std::size_t i = NextJoinable(m, stride_, end); i < end; i = NextJoinable(m, i + 1, end)) {
        if (!touchesEdge(i)) continue;
        m[i] = kEdge;
        stack[0] = static_cast<std::uint32_t>(i);
        std::size_t top = 1;
        while (top > 0) {
            // Up to four pixels at a time: their loads do not wait on one another.
            const std::size_t take = std::min<std::size_t>(top, 4);
            std::uint32_t at[4];
            for (std::size_t k = 0; k < take; ++k) at[k] = stack[top - 1 - k];
            top -= take;
            if (stack.size() < top + 32) stack.resize(stack.size() * 2);
            // Without branches: each neighbour is written to the stack and kept there when
            // it was weak or strong; it becomes an edge.
            for (std::size_t k = 0; k < take; ++k) {
                for (const std::ptrdiff_t d : around) {
                    const std::size_t n = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at[k]) + d);
                    const std::uint8_t v = m[n];
                    const bool join = static_cast<std::uint8_t>(v - kWeak) < 2;
                    m[n] = static_cast<std::uint8_t>(v | (join ? kEdge : 0));
                    stack[top] = static_cast<std::uint32_t>(n);
                    top += join;
                }
            }
        }
    }
}

void EdgeMap::Paint(int y, std::uint8_t* out) const
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasAvx2()) return PaintAvx2(Row(y), out, w_);
#endif
    PaintPlain(Row(y), out, w_);
}

} // namespace ix::gfx
