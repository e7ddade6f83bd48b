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
// sixteen rows per call, with one state value per column.
//
// The column recursions of a strip of columns need nothing of the others, so strips can
// be smoothed at the same time. Their rows are then filtered strip by strip, each strip's
// recursions starting from the values the whole rows' recursions have at its borders
// (RowStates): the same arithmetic in the same order, so the same values.
//
// The arithmetic is plain single precision in the order written above, so the results
// do not depend on how the rows are grouped.
#pragma once

namespace ix::gfx::isef {

inline constexpr int kRows = 16;

// Interleaves sixteen rows of width w (rows[r]) into `out` (16·w floats).
void Interleave(const float* const* rows, int w, float* out);

// The filter along sixteen interleaved rows of width w, in place; `scratch` holds 16·w
// floats. `from` (16 floats, one a row) is the causal recursion's value at the column
// before the first and `to` the anticausal one's at the column after the last, for a
// strip of longer rows; null: the rows' own ends.
void SmoothRows(float* rows, int w, float b, float* scratch, const float* from = nullptr, const float* to = nullptr);

// The borders of strips of sixteen interleaved rows of width w: for each of the n cuts
// (ascending, 0 < cuts[i] < w), from[16·i …] becomes the causal values at column
// cuts[i] − 1 and to[16·i …] the anticausal ones at column cuts[i], as SmoothRows wants
// them for the strips on either side. A null `from` or `to`: that recursion is not run.
void RowStates(const float* rows, int w, float b, const int* cuts, int n, float* from, float* to);

// The causal recursion down the columns through `count` (1 to 16) interleaved rows: the
// state (w floats, one per column) is updated row by row and written to out[r] (out null:
// only the state is wanted). On the first row of the plane (`first`) the state starts
// from that row's values.
void CausalColumns(const float* rows, int count, int w, float b, bool first, float* state, float* const* out);

// Both recursions through `count` interleaved rows, combined into the smoothed rows
// out[r]: the causal one down from the state `causal` (w floats, one per column; on the
// first row of the plane, `first`, from that row's values), left as the state at the last
// row, and the anticausal one up from `anticausal` (on the last row of the plane, `last`,
// from that row's values), left as the state at the first row.
void BothColumns(const float* rows, int count, int w, float b, bool first, bool last, float* causal, float* anticausal,
                 float* const* out);

} // namespace ix::gfx::isef
