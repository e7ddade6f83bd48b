// EdgeThreshold: the strong and joinable pixels of the edge map from the plane of the
// candidates' strengths, the strong threshold being the `ratio` quantile of the
// strengths (at least 1) and the joinable one half of it with hysteresis, the same
// without.
//
// The exact quantile needs every strength counted, which costs a pass of its own; a
// sample of the rows tells nearly where it lies instead. One pass over the plane then
// sets every pixel whose strength is clearly above or below the range of upper bits the
// sample allows (and the same range halved), counting those above; the few pixels
// inside the ranges are kept aside (their strengths copied while their row is read, at
// most one float per pixel), counted out exactly once the pass has shown the quantile
// is among them, and set by value. Should the sample have misled, the strengths
// are counted in full and the pass runs again on the one bin that holds the quantile:
// the result is always the exact one.
#pragma once

#include <cstddef>

namespace ix::gfx {

class EdgeMap;
class FloatRank;

// `plane`: the w × h strengths (negative where there is no candidate), `total` > 0 of
// them candidates; `sample`: the strengths of some of the rows.
void SetEdgeThresholds(const float* plane, int w, int h, std::size_t total, const FloatRank& sample, double ratio,
                       bool hysteresis, EdgeMap& map);

} // namespace ix::gfx
