// Isef: the infinite symmetric exponential filter, the smoothing of the edge detection.
//
// Along a line the filter is a causal recursion c = a·in + b·c (a = 1 − b) and an
// anticausal one run backwards, combined as (causal + anticausal − a·in) / (1 + b); each
// recursion starts from the line's end value. In two dimensions the rows are filtered,
// then the columns.
//
// A recursion is a chain of dependent steps, so one row alone keeps the processor
// waiting. Rows are therefore filtered sixteen at a time, interleaved: value x of row r
// at [16·x + r], so that four SSE registers hold column x of the sixteen rows and sixteen
// recursions advance together. The column recursions run along rows of the plane, up to
// sixteen rows per call, with one state value per column, fed straight from the row
// filter's registers.
//
// The arithmetic is plain single precision in the order written above, so the results
// do not depend on how the rows are grouped.
#pragma once

#include <cstdint>

namespace ix::gfx::isef {

inline constexpr int kRows = 16;

// Interleaves sixteen rows of width w (rows[r]) into `out` (16·w floats).
void Interleave(const float* const* rows, int w, float* out);

// Both column passes start with the filter along sixteen interleaved rows of width w,
// in place (`scratch` holds 16·w floats), and take each group of four columns from it
// while it is still in registers.

// The causal recursion down the columns through `count` (1 to 16) interleaved rows: the
// state (w floats, one per column) is updated row by row and written to out[r]. On the
// first row of the plane (`first`) the state starts from that row's values.
void CausalColumns(float* rows, int count, int w, float b, float* scratch, bool first, float* state, float* const* out);

// The anticausal recursion up the columns through `count` interleaved rows, from the last
// to the first, combined with the causal values in causal[r] into the smoothed rows, of
// which only the sign against the original luminance grey[r] is kept: positive[r][x] is
// 1 where smoothed − grey > 0, else 0. The smoothed values are never stored, which spares
// a store and a second pass over each row. On the last row of the plane (`last`) the
// state starts from that row's values.
void AnticausalSigns(float* rows, int count, int w, float b, float* scratch, bool last, float* state,
                     const float* const* causal, const float* const* grey, std::uint8_t* const* positive);

} // namespace ix::gfx::isef
