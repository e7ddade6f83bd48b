// LensRow: the lens's reading of one row: each pixel inside the lens shows the picture
// at its offset from the centre scaled by d^(2·half), d being its distance from the
// centre relative to the radius; the others keep their own value. Reads are bilinear,
// clamped to the picture's edges.
#pragma once

#include "gfx/Color.h"

#include <cstddef>
#include <cstdint>

namespace ix::gfx {

// Where the lens reads: a copy of the pixels around it (rows of 3·width bytes, with at
// least 4 bytes to spare after the last, for reads of whole 32-bit words), its place in
// the picture, and the lens.
struct LensSource {
    const std::uint8_t* pixels;
    std::size_t stride;
    int width, height; // of the copy
    int left, top;     // the copy's place in the picture
    int pictureWidth, pictureHeight;
    double ox, oy;  // the centre, in the picture
    double inverse; // 1 / radius²
    float half;     // the power of d² that scales an offset
};

// Pixels x0 … x1 − 1 of picture row y, inside the copy, to out[0 … x1 − x0).
void LensRow(const LensSource& lens, Bgr* out, int y, int x0, int x1);

} // namespace ix::gfx
