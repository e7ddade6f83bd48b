#include "gfx/ops/RemoveNoise.h"

#include "gfx/Parallel.h"
#include "gfx/ops/bitonal/BitPlane.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

namespace ix::gfx {

namespace {

// The neighbour to the left (x − 1) and to the right (x + 1) of every pixel of word k.
inline std::uint64_t FromLeft(const std::uint64_t* row, int k) { return row[k] >> 1 | (k > 0 ? row[k - 1] << 63 : 0); }
inline std::uint64_t FromRight(const std::uint64_t* row, int k, int words)
{
    return row[k] << 1 | (k + 1 < words ? row[k + 1] >> 63 : 0);
}

// Bit-parallel "at least two of these are set" over the eight neighbours.
struct AtLeastTwo {
    std::uint64_t ones = 0, twos = 0;
    void Add(std::uint64_t x)
    {
        twos |= ones & x;
        ones |= x;
    }
};

// One 64-pixel word's work for the parallel pool's threshold.
constexpr std::int64_t kNoiseWordCost = 64;

} // namespace

void RemoveNoise(Picture& picture, int passes, bool invert, const Rect& area)
{
    // Foreground is black unless inverted; one bit per pixel, 64 pixels per step.
    BitPlane plane = UnpackBits(picture, invert);
    const Rect r = area.Intersected(picture.Bounds());
    if (r.IsEmpty()) return;
    passes = std::min(passes, kMaxNoisePasses);
    const int words = plane.words;
    const int h = picture.Height();
    const std::vector<std::uint64_t> empty(static_cast<std::size_t>(words), 0);
    std::vector<std::uint64_t> inArea(static_cast<std::size_t>(words)), valid(static_cast<std::size_t>(words));
    for (int k = 0; k < words; ++k) {
        inArea[static_cast<std::size_t>(k)] = SpanMask(k, r.left, r.right);
        valid[static_cast<std::size_t>(k)] = SpanMask(k, 0, picture.Width());
    }
    // A pass reads the plane as it was before the pass and writes the next one, so that
    // its rows can be worked on in parallel bands. A pass writes every word of the area's
    // rows; the rows outside it never change, and both planes keep them alike (copied
    // once, rather than the whole plane on one thread before the bands start).
    BitPlane next{plane.width, plane.height, plane.words, {}};
    next.bits.resize(plane.bits.size());
    const auto copyRows = [&](int first, int end) { std::copy(plane.Row(first), plane.Row(end), next.Row(first)); };
    copyRows(0, r.top);
    copyRows(r.bottom, h);
    for (int pass = 0; pass < passes; ++pass) {
        std::atomic<bool> changed{false};
        ParallelRows(r.Height(), std::int64_t{words} * kNoiseWordCost, [&](int first, int end) {
            bool bandChanged = false;
            for (int y = r.top + first; y < r.top + end; ++y) {
                const std::uint64_t* cur = plane.Row(y);
                const std::uint64_t* up = y > 0 ? plane.Row(y - 1) : empty.data();
                const std::uint64_t* down = y + 1 < h ? plane.Row(y + 1) : empty.data();
                std::uint64_t* out = next.Row(y);
                for (int k = 0; k < words; ++k) {
                    const std::uint64_t in[8] = {FromLeft(up, k),
                                                 up[k],
                                                 FromRight(up, k, words),
                                                 FromLeft(cur, k),
                                                 FromRight(cur, k, words),
                                                 FromLeft(down, k),
                                                 down[k],
                                                 FromRight(down, k, words)};
                    AtLeastTwo fg, bg;
                    for (const std::uint64_t x : in) {
                        fg.Add(x);
                        bg.Add(~x);
                    }
                    const std::uint64_t self = cur[k];
                    const std::uint64_t speck = self & ~fg.twos; // fewer than 2 foreground neighbours
                    const std::uint64_t hole = ~self & ~bg.twos; // at least 7 of the 8 are foreground
                    const std::uint64_t mask = inArea[static_cast<std::size_t>(k)];
                    out[k] = (self & ~mask) | (((self & ~speck) | hole) & mask & valid[static_cast<std::size_t>(k)]);
                    bandChanged = bandChanged || out[k] != self;
                }
            }
            if (bandChanged) changed.store(true, std::memory_order_relaxed);
        });
        std::swap(plane.bits, next.bits);
        if (!changed.load(std::memory_order_relaxed)) break;
    }
    PackBits(plane, picture, invert, r);
}

} // namespace ix::gfx
