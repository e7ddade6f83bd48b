// EdgeMap: the hysteresis step of the edge detection, on bits.
//
// Two bits a pixel, in two planes of 64-bit words: joinable (the strength reaches the low
// threshold) and edge (at first the pixels reaching the high one). Every edge spreads to
// the joinable pixels joined to it 8-connected. Sixty-four pixels are handled per word
// operation, and the two planes of a 4000 × 3000 picture take 3 MB, so the spreading runs
// in the cache. Each row has a frame bit of nothing before its first pixel (pixel x is
// bit x + 1) and after its last, and the planes have a row of nothing above and below,
// so neighbours need no bounds checks.
//
// The spreading runs in bands of rows at the same time, each on its own rows: it sweeps
// the rows down, up and down again (EdgeSweep): in each row the runs of joinable pixels
// that hold an edge or touch one in the row swept before become edges. What the sweeps
// leave — paths that turn back more often — is finished by a flood from every joinable
// pixel next to an edge; its stack holds each pixel at most once. Then floods from the
// joinable pixels next to an edge across each border between the bands join what the
// bands could not see of each other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/LargeBuffer.h"

namespace ix::gfx {

class EdgeMap {
public:
    // A w × h map of nothing.
    EdgeMap(int w, int h);

    // A map of the strengths of a w × h picture (negative where there is no candidate).
    EdgeMap(const std::vector<float>& plane, int w, int h, float high, float low);

    // Row y from its strengths: strong at `high` and above, joinable at `low` and above
    // (or at `high` when `low` is above it).
    void SetRow(int y, const float* strengths, float high, float low);

    // Row y from its strengths by their upper 16 bits alone (as FloatRank bins them), the
    // high threshold's bin known to lie in [strongLo, strongHi] and the low one's in
    // [joinLo, joinHi]: strong above the first range, joinable above the second. The
    // pixels inside either range are left to the caller, as bits of `undecided` (pixel x
    // is bit x % 64 of word x / 64). Returns how many strengths have upper bits of
    // strongLo or more.
    std::size_t SetRowByBins(int y, const float* strengths, std::uint32_t strongLo, std::uint32_t strongHi,
                             std::uint32_t joinLo, std::uint32_t joinHi, std::uint64_t* undecided);

    // Pixel (x, y) becomes strong (joinable too), or joinable only.
    void MarkStrong(int x, int y);
    void MarkJoinable(int x, int y);

    // Every joinable pixel joined to a strong one becomes an edge.
    void Grow();

    // Row y as 24-bit pixels: white edges on black.
    void Paint(int y, std::uint8_t* out) const;

private:
    // Row y's first word: past one word of nothing and the frame row.
    std::size_t At(int y) const { return 1 + static_cast<std::size_t>(y + 1) * stride_; }
    std::uint64_t* Joinable(int y) { return planes_.data() + At(y); }
    std::uint64_t* Edge(int y) { return planes_.data() + plane_ + At(y); }
    const std::uint64_t* Edge(int y) const { return planes_.data() + plane_ + At(y); }
    // Grows the edges of rows [first, end) inside them.
    void GrowBand(int first, int end);
    // Every joinable pixel joined to pixel (x, y) through rows [first, end) becomes an edge.
    void Flood(int x, int y, int first, int end, std::vector<std::uint32_t>& stack);
    struct Masks {
        int joinable, strong;
    };
    template <typename Four>
    void Pack(int y, const float* s, Four&& four);

    int w_, h_;
    std::size_t words_;  // words a row uses: w + 2 bits
    std::size_t stride_; // one spare word, so that a row's words can be read from the one before the first
                         // to the one after the last (rows are not aligned: their reads are unaligned)
    std::size_t plane_;  // words a plane takes
    // The joinable plane, then the edge plane: one buffer, which for large pictures takes
    // large pages (a fault and a clearing of the page for every 4 KiB would cost more than
    // the thresholds' pass).
    LargeBuffer<std::uint64_t> planes_;
};

} // namespace ix::gfx
