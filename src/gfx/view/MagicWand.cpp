#include "gfx/view/MagicWand.h"

#include "gfx/CheckedAllocation.h"
#include "gfx/Intrinsics.h"
#include "gfx/SimdKernels.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace ix::gfx {

namespace {

// The pixels a flood may enter: those whose state, masked, equals the value (state 1 for
// the area, states 0 and 1 for the outside of it).
struct Open {
    std::uint8_t mask, value;

    bool operator()(std::uint8_t v) const { return (v & mask) == value; }
};

// Bit i set where the state at p + i is open, for sixteen states: SSE2, the floor of both
// targets, so that the first hit of a block is a 32-bit bit scan on the 32-bit plug-in
// too (a 64-bit word's would be two halves and a library call there).
inline unsigned OpenBits(const std::uint8_t* p, Open open)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i masked = _mm_and_si128(v, _mm_set1_epi8(static_cast<char>(open.mask)));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(masked, _mm_set1_epi8(static_cast<char>(open.value)))));
}

constexpr unsigned kBlock = 0xFFFFu; // all sixteen bits of a block

// The first state of row[from, to) that is open (or, for Closed, not open), or to.
template <bool Closed>
int FindFirst(const std::uint8_t* row, int from, int to, Open open)
{
    const auto hits = [&](const std::uint8_t* p) { return Closed ? ~OpenBits(p, open) & kBlock : OpenBits(p, open); };
    for (; from + 16 <= to; from += 16)
        if (const unsigned h = hits(row + from)) return from + std::countr_zero(h);
    if (from == to) return to;
    if (to >= 16) {
        // The block ending at `to`; its states before `from` have been looked at already.
        const unsigned h = hits(row + to - 16) >> (from - (to - 16));
        return h != 0 ? from + std::countr_zero(h) : to;
    }
    while (from < to && open(row[from]) == Closed) ++from;
    return from;
}

int FindOpen(const std::uint8_t* row, int from, int to, Open open) { return FindFirst<false>(row, from, to, open); }
int FindClosed(const std::uint8_t* row, int from, int to, Open open) { return FindFirst<true>(row, from, to, open); }

// One past the last state before `from` that is not open, going left (0 if none).
int FindClosedLeft(const std::uint8_t* row, int from, Open open)
{
    for (; from >= 16; from -= 16)
        if (const unsigned closed = ~OpenBits(row + from - 16, open) & kBlock)
            return from - 16 + (32 - std::countl_zero(closed)); // one past its highest
    while (from > 0 && open(row[from - 1])) --from;
    return from;
}

// Scan-line flood fill from the seeds over the open pixels, setting their state to
// `mark` (which is not open): each seed's run is filled, and the first pixel of every
// open run touching it in the rows above and below becomes a seed.
void Flood(std::vector<std::uint8_t>& state, Size size, std::vector<Point>& stack, std::uint8_t mark, Open open)
{
    const int w = size.width;
    while (!stack.empty()) {
        const Point p = stack.back();
        stack.pop_back();
        std::uint8_t* row = state.data() + static_cast<std::size_t>(p.y) * w;
        if (!open(row[p.x])) continue;
        const int left = FindClosedLeft(row, p.x, open);
        const int right = FindClosed(row, p.x + 1, w, open); // one past the run
        std::memset(row + left, mark, static_cast<std::size_t>(right - left));
        for (const int y : {p.y - 1, p.y + 1}) {
            if (y < 0 || y >= size.height) continue;
            const std::uint8_t* next = state.data() + static_cast<std::size_t>(y) * w;
            for (int x = FindOpen(next, left, right, open); x < right;
                 x = FindOpen(next, FindClosed(next, x, right, open), right, open))
                stack.push_back({x, y});
        }
    }
}

// 1 for every pixel of a row whose colour is close to the seed's (each channel inside
// [lo, lo + span]), else 0: a loop the compiler vectorises (with AVX2 it gathers the
// three channels by byte shuffles).
[[gnu::always_inline]] inline void CloseRowBody(const std::uint8_t* p, std::uint8_t* out, int w, const std::uint8_t* lo,
                                                const std::uint8_t* span)
{
    for (int x = 0; x < w; ++x) {
        const std::uint8_t* q = p + 3 * x;
        out[x] = static_cast<std::uint8_t>((static_cast<std::uint8_t>(q[0] - lo[0]) <= span[0]) &
                                           (static_cast<std::uint8_t>(q[1] - lo[1]) <= span[1]) &
                                           (static_cast<std::uint8_t>(q[2] - lo[2]) <= span[2]));
    }
}

} // namespace

void sse2::CloseRow(const std::uint8_t* p, std::uint8_t* out, int w, const std::uint8_t* lo, const std::uint8_t* span)
{
    CloseRowBody(p, out, w, lo, span);
}

[[gnu::target("avx2")]] void avx2::CloseRow(const std::uint8_t* p, std::uint8_t* out, int w, const std::uint8_t* lo,
                                            const std::uint8_t* span)
{
    CloseRowBody(p, out, w, lo, span);
}

namespace {

void MarkClose(const Picture& pic, Bgr seed, int tolerance, std::vector<std::uint8_t>& out)
{
    CloseRowFn* const closeRow = Kernels().closeRow;
    const std::uint8_t s[3] = {seed.b, seed.g, seed.r};
    // Any tolerance of 255 or more reaches every level; capping it keeps s + t in range.
    const int t = std::min(tolerance, 255);
    std::uint8_t lo[3], span[3];
    for (int c = 0; c < 3; ++c) {
        const int from = std::max(0, s[c] - t), to = std::min(255, s[c] + t);
        lo[c] = static_cast<std::uint8_t>(from);
        span[c] = static_cast<std::uint8_t>(to - from);
    }
    for (int y = 0; y < pic.Height(); ++y)
        closeRow(pic.Row(y), out.data() + static_cast<std::size_t>(y) * pic.Width(), pic.Width(), lo, span);
}

} // namespace

std::vector<std::uint8_t> MagicWandMarks(const Picture& picture, Point seed, int tolerance, MagicWandMode mode)
{
    std::vector<std::uint8_t> marks;
    MagicWandMarks(picture, seed, tolerance, mode, marks);
    return marks;
}

void MagicWandMarks(const Picture& picture, Point seed, int tolerance, MagicWandMode mode,
                    std::vector<std::uint8_t>& state)
{
    const Size size = picture.Dimensions();
    if (!picture.Bounds().Contains(seed)) {
        state.clear();
        return;
    }
    const std::size_t count = static_cast<std::size_t>(size.width) * size.height;
    Picture colour;
    const Picture* pic = &picture;
    if (picture.Format() != PixelFormat::Bgr24) {
        colour = picture;
        colour.ConvertTo(PixelFormat::Bgr24);
        pic = &colour;
    }
    // One state per pixel: 0 far from the seed's colour, 1 close, 2 in the area, 3 reached
    // from the border around the area. MarkClose writes every one of them, so what the
    // buffer held before needs no clearing.
    try {
        CheckedAllocation("magic wand: out of memory", [&] { state.resize(count); });
    } catch (...) {
        state.clear();
        throw;
    }
    if (tolerance < 0) { // nothing is that close, not even the seed
        std::fill(state.begin(), state.end(), 0);
        return;
    }
    MarkClose(*pic, pic->BgrRow(seed.y)[seed.x], tolerance, state);
    if (mode == MagicWandMode::Global) return;
    std::vector<Point> stack{seed};
    Flood(state, size, stack, 2, Open{0xFF, 1});
    if (mode == MagicWandMode::Exclusive) {
        for (std::size_t i = 0; i < count; ++i) state[i] = state[i] == 2;
        return;
    }
    // Holes are the pixels outside the area that the picture's border cannot reach
    // through other such pixels: one flood from every border pixel, and whatever stays
    // unreached joins the area.
    for (int x = 0; x < size.width; ++x) {
        stack.push_back({x, 0});
        stack.push_back({x, size.height - 1});
    }
    for (int y = 0; y < size.height; ++y) {
        stack.push_back({0, y});
        stack.push_back({size.width - 1, y});
    }
    Flood(state, size, stack, 3, Open{0xFE, 0});
    for (std::size_t i = 0; i < count; ++i) state[i] = state[i] != 3;
}

} // namespace ix::gfx
