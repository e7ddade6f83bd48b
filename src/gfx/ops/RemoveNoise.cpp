#include "gfx/ops/RemoveNoise.h"

#include "gfx/ops/bitonal/BitPlane.h"

#include <algorithm>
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
    std::vector<std::uint64_t> above(static_cast<std::size_t>(words)), next(static_cast<std::size_t>(words));
    std::vector<std::uint64_t> inArea(static_cast<std::size_t>(words)), valid(static_cast<std::size_t>(words));
    for (int k = 0; k < words; ++k) {
        inArea[static_cast<std::size_t>(k)] = SpanMask(k, r.left, r.right);
        valid[static_cast<std::size_t>(k)] = SpanMask(k, 0, picture.Width());
    }
    for (int pass = 0; pass < passes; ++pass) {
        bool changed = false;
        // The original of the row above the one being worked on (rows change in place).
        if (r.top > 0)
            std::copy_n(plane.Row(r.top - 1), words, above.data());
        else
            std::fill(above.begin(), above.end(), 0);
        for (int y = r.top; y < r.bottom; ++y) {
            std::uint64_t* cur = plane.Row(y);
            const std::uint64_t* up = above.data();
            const std::uint64_t* down = y + 1 < h ? plane.Row(y + 1) : empty.data();
            for (int k = 0; k < words; ++k) {
                const std::uint64_t in[8] = {
                    FromLeft(up, k),   up[k],   FromRight(up, k, words),  FromLeft(cur, k), FromRight(cur, k, words),
                    FromLeft(down, k), down[k], FromRight(down, k, words)};
                AtLeastTwo fg, bg;
                for (const std::uint64_t x : in) {
                    fg.Add(x);
                    bg.Add(~x);
                }
                const std::uint64_t self = cur[k];
                const std::uint64_t speck = self & ~fg.twos; // fewer than 2 foreground neighbours
                const std::uint64_t hole = ~self & ~bg.twos; // at least 7 of the 8 are foreground
                const std::uint64_t mask = inArea[static_cast<std::size_t>(k)];
                next[static_cast<std::size_t>(k)] =
                    (self & ~mask) | (((self & ~speck) | hole) & mask & valid[static_cast<std::size_t>(k)]);
                changed = changed || next[static_cast<std::size_t>(k)] != self;
            }
            std::copy_n(cur, words, above.data());
            std::copy_n(next.data(), words, cur);
        }
        if (!changed) break;
    }
    PackBits(plane, picture, invert, r);
}

} // namespace ix::gfx
