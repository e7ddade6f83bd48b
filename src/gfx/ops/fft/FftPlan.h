// FftPlan: the fast Fourier transform of one power-of-two length in single precision.
//
// The values are kept as separate arrays of real and imaginary parts, the form in which
// the compiler vectorises the butterflies; the plan holds the bit-reversal order and the
// twiddle factors of every stage, made once per length. Transform is the forward
// transform (exponent -2πi jk/n) in place, unscaled; Inverse is the backward transform,
// unscaled (divide by n to undo a Transform).
#pragma once

#include <cstdint>
#include <vector>

namespace ix::gfx {

class FftPlan {
public:
    explicit FftPlan(int n); // n: a power of two, at least 1

    int Size() const { return n_; }
    void Transform(float* re, float* im) const;
    // The backward transform is the forward one of the values with their parts swapped.
    void Inverse(float* re, float* im) const { Transform(im, re); }

private:
    int n_ = 1;
    std::vector<std::uint32_t> reversed_; // pairs (i, j), i < j, to swap into bit-reversed order
    std::vector<float> cos_, sin_;        // stage of half-length h: entries h .. 2h - 1
};

} // namespace ix::gfx
