// SkewDetect: how far a scanned page of text is turned, measured on its text rows.
//
// The ink is the darker or lighter of the two tones of the page, whichever covers less
// of it (Otsu's threshold on the luminance separates them). Every candidate angle within
// ±range degrees projects the ink onto the axis across the rows; the angle at which the
// projection profile is sharpest (the largest sum of squared row counts: rows of text
// and the gaps between them line up) is the turn of the text. A coarse search in steps
// of at most a degree is refined to `precision` around its best angle.
//
// The result is the counter-clockwise turn in degrees that straightens the page (the
// angle to give Rotate), a multiple of `precision`; 0 for an empty or single-toned
// picture. Memory: one entry per ink pixel, at most kSkewSamples of them (a larger page
// is sampled evenly).
#pragma once

#include "gfx/Picture.h"

#include <cstddef>

namespace ix::gfx {

inline constexpr std::size_t kSkewSamples = 400000;

double SkewAngle(const Picture& picture, double range = 20.0, double precision = 0.1);

} // namespace ix::gfx
