// ResampleAxis: where each output pixel of one axis of a resampling reads, and with which
// weights: for every output index the first source index of its window and `taps`
// fixed-point weights (kResampleWeightBits fractional bits, summing to one) for the
// window's pixels, or for the projection filters the window's length.
//
// A convolution filter that reduces has its kernel widened by the reduction factor, so
// that every source pixel contributes; windows at the edges repeat the border pixel.
// Windows only move forward as the output index grows. Allocation failures throw GfxError.
#pragma once

#include "gfx/ResampleFilter.h"

#include <cstdint>
#include <vector>

namespace ix::gfx {

inline constexpr int kResampleWeightBits = 14;

// How a window's pixels make an output: a weighted sum, or their darkest or lightest
// value (ProjectBW, ProjectWB).
enum class ResampleMode { Convolve, Min, Max };

struct ResampleAxis {
    int taps = 0;                      // the widest window
    std::vector<int> start;            // first source index per output
    std::vector<int> count;            // window length per output (projections)
    std::vector<std::int16_t> weights; // taps per output (convolution)
    std::vector<std::int32_t> pairs;   // the same weights for the vector loops (SplatPairs, PairUp)
};

ResampleAxis MakeResampleAxis(int srcLen, int dstLen, ResampleFilter filter, ResampleMode mode);

// Fills axis.pairs: the weights two by two as 16-bit pairs (the odd last one with 0) for
// the pair multiply-adds of the horizontal loops (SimdKernels' pixelTaps). For outputs
// 2i and 2i + 1 and each pair of taps, output 2i's pair four times, then output 2i + 1's
// four times (zero past the last output): one load gives a register its weights whether
// each 128-bit half holds an output of its own or the register holds one output.
// Pairs come in whole groups of four taps (zero past the last), SplattedPairs(taps) of
// them per output.
void SplatPairs(ResampleAxis& axis, int dstLen);
constexpr int SplattedPairs(int taps) { return (taps + 3) / 4 * 2; }

// Fills axis.pairs for the vertical loop (SimdKernels' columnTaps): each output's weights
// two by two as 16-bit pairs, the odd last one with 0, (taps + 1) / 2 per output.
void PairUp(ResampleAxis& axis, int dstLen);

} // namespace ix::gfx
