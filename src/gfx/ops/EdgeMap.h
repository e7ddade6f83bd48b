// EdgeMap: the hysteresis step of the edge detection, on a byte per pixel.
//
// Each pixel's strength becomes a state: none, weak (at least the low threshold), strong
// (at least the high one) or edge. Every strong pixel becomes an edge and spreads to the
// weak pixels joined to it 8-connected. The map has a one-pixel frame of none, so the
// spreading needs no bounds checks, and it is laid over memory already there: a byte map
// is a quarter of the float plane of strengths it is made from, and it is written over
// that plane's rows already read (only a picture too small for the frame gets its own).
// The spreading sweeps the map down and up row by row (memory read in order), then
// floods what the sweeps left from the weak pixels next to edges; the flood's stack holds
// each pixel at most once, four bytes an entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ix::gfx {

class EdgeMap {
public:
    // Takes over the memory of `plane`, the strengths of a w × h picture (negative where
    // there is no candidate).
    EdgeMap(std::vector<float>& plane, int w, int h, float high, float low);

    // Every weak pixel joined to a strong one becomes an edge.
    void Grow();

    // Row y as 24-bit pixels: white edges on black.
    void Paint(int y, std::uint8_t* out) const;

private:
    std::uint8_t* Row(int y) const { return map_ + static_cast<std::size_t>(y + 1) * stride_ + 1; }

    std::vector<std::uint8_t> own_;
    std::uint8_t* map_;
    int w_, h_;
    std::size_t stride_;
};

} // namespace ix::gfx
