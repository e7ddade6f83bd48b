// FloatRank: the k-th smallest of many non-negative floats, found without keeping them.
//
// The bit patterns of non-negative floats sort as the values do. A first pass counts the
// values by their upper 16 bits; the count then tells in which of those bins the k-th
// lies and its rank there, and a second pass over the same values counts, for that bin
// only, the lower 16 bits. The answer is exact (the value nth_element would give) and
// the memory is two small tables, whatever the number of values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ix::gfx {

class FloatRank {
public:
    FloatRank();

    // First pass: n values; negative ones are left out.
    void Count(const float* v, std::size_t n);
    std::size_t Total() const { return total_; }

    // Between the passes: the rank (0 = smallest, below Total()) to find.
    void Aim(std::size_t k);

    // Second pass: every value again (negative ones skipped), in any grouping.
    void Refine(const float* v, std::size_t n);

    // The k-th smallest value.
    float Value() const;

private:
    std::vector<std::size_t> upper_, lower_;
    std::size_t total_ = 0;
    std::uint32_t bin_ = 0;  // the upper bits of the k-th value
    std::size_t within_ = 0; // its rank among the values of that bin
};

} // namespace ix::gfx
