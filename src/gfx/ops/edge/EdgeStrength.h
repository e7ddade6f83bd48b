// EdgeStrength: the candidates of the edge detection and their strengths, row by row.
//
// A candidate is a pixel where the band-limited Laplacian (smoothed − original luminance)
// is positive beside a 4-neighbour where it is not: a zero crossing. Its strength is the
// difference of the mean luminance on the two sides (positive, not positive) inside the
// window × window square around it, clipped to the picture.
//
// Rows arrive from the bottom of the picture (or of a band of it) up, and the strengths of
// a row are asked for once the rows its window needs have arrived, so only a ring of rows
// is kept: the sign and the luminance (in thousandths, integers, so that the window sums
// are exact) of the window's rows and one more on each side, as the packed words they
// arrive in. The window sums are per-column sums over the window's rows, moved up one
// row at a time, and running totals along the row, both found in one pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ix::gfx {

// A row's signs of the band-limited Laplacian (smoothed − original luminance, 1 where
// positive) and its luminance in thousandths (LuminanceThousandths, at most 255000) packed
// into one 32-bit word a pixel, sign on top, stored as the bits of a float: so the
// smoothed row's plane carries all the strengths need of it. `out` may be `smooth`.
void PackSigns(const float* smooth, const float* grey, const std::int32_t* luma, float* out, int w);

class EdgeStrength {
public:
    // `end`: the rows asked for lie above it (a band of the picture's rows), so that the
    // rows added first are the last ones its windows reach.
    EdgeStrength(int width, int height, int half, int end);

    // Row y as PackSigns packed it (`width` 32-bit words, read as bytes). Rows come in
    // order from the last up.
    void AddRow(int y, const std::uint8_t* packed);

    // The strengths of row r into out (-1 where there is no candidate); returns how many
    // candidates the row has. Rows are asked for from the last up, each once rows
    // r − half − 1 … r + half + 1 (inside the picture) have been added.
    std::size_t Row(int r, float* out) { return Row(r, out, 0, w_); }
    // The same for the columns [from, to) alone (0 <= from <= to <= width): out[x] for
    // each of them, nothing else written.
    std::size_t Row(int r, float* out, int from, int to);

private:
    std::uint32_t* Packed(int y); // row y's place in the ring

    int w_, h_, half_, ringRows_;
    bool joined_;                       // the positive count kept in the positive luminance's sum (small windows)
    std::vector<std::uint32_t> packed_; // the ring of rows as PackSigns packed them
    std::vector<std::uint32_t> positive_, none_;            // rows beyond the picture; a row of nothing
    std::vector<std::int32_t> colAll_, colPos_, colCount_;  // per column over the window's rows (no count when joined)
    std::vector<std::uint32_t> sumAll_, sumPos_, sumCount_; // running totals along the row
    int top_, bottom_;                                      // the window's rows now summed
};

} // namespace ix::gfx
