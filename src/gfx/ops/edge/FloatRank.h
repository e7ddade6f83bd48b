// FloatRank: the k-th smallest of many non-negative floats, found without keeping them.
//
// The bit patterns of non-negative floats sort as the values do. A first pass counts the
// values by their upper 16 bits; the count then tells in which of those bins the k-th
// lies and its rank there, and a second pass over the same values counts, for that bin
// only, the lower 16 bits. The answer is exact (the value nth_element would give) and
// the memory is a few small tables, whatever the number of values (fewer than 2^32).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ix::gfx {

class FloatRank {
public:
    // The bytes a rank holds once made (the second pass's table comes with Aim).
    static constexpr std::size_t kCountBytes = 2 * (std::size_t{1} << 15) * sizeof(std::uint32_t);

    FloatRank();

    // First pass: n values; negative ones are left out.
    void Count(const float* v, std::size_t n);
    std::size_t Total() const { return total_; }
    // The first pass's counts of another rank added to these (values counted in parts,
    // at the same time): the same as counting them all here.
    void Add(const FloatRank& other);

    // Between the passes (before Refine): the rank (0 = smallest, below Total()) to find.
    void Aim(std::size_t k);

    // The upper 16 bits of the k-th smallest value counted so far (k below Total()).
    std::uint32_t BinOf(std::size_t k) const;

    // The upper 16 bits of the k-th smallest value, known once aimed: every value with
    // greater upper bits is greater, every value with smaller ones smaller.
    std::uint32_t Bin() const { return bin_; }

    // Second pass: every value again (negative ones skipped), in any grouping; or only
    // those whose upper bits are Bin().
    void Refine(const float* v, std::size_t n);

    // The k-th smallest value.
    float Value() const;

private:
    std::vector<std::uint32_t> upper_; // two tables of counts by the upper bits, added up by Aim
    std::vector<std::size_t> lower_;   // made by Aim: ranks that are only counted (samples) need none
    std::size_t total_ = 0;
    std::uint32_t bin_ = 0;  // the upper bits of the k-th value
    std::size_t within_ = 0; // its rank among the values of that bin
};

// How many of n values are not negative (sign bit clear).
std::size_t CountNonNegative(const float* v, std::size_t n);

} // namespace ix::gfx
