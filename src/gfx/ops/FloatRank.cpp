#include "gfx/ops/FloatRank.h"

#include <bit>

namespace ix::gfx {

namespace {

constexpr std::size_t kUpperBins = 1u << 15; // the sign bit is 0
constexpr std::size_t kLowerBins = 1u << 16;

} // namespace

FloatRank::FloatRank() : upper_(2 * kUpperBins), lower_(kLowerBins) {}

void FloatRank::Count(const float* v, std::size_t n)
{
    // The non-negative values' bits are first packed together without a branch (the signs
    // are random), then counted: two tables taken in turn, so that a run of values in one
    // bin does not make each count wait for the one before.
    if (packed_.size() < n) packed_.resize(n);
    std::uint32_t* packed = packed_.data();
    std::size_t m = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(v[i]);
        packed[m] = bits >> 16;
        m += 1 - (bits >> 31);
    }
    std::uint32_t* even = upper_.data();
    std::uint32_t* odd = even + kUpperBins;
    std::size_t i = 0;
    for (; i + 2 <= m; i += 2) {
        ++even[packed[i]];
        ++odd[packed[i + 1]];
    }
    if (i < m) ++even[packed[i]];
    total_ += m;
}

void FloatRank::Aim(std::size_t k)
{
    for (std::uint32_t bin = 0; bin < kUpperBins; ++bin) {
        const std::size_t count = std::size_t{upper_[bin]} + upper_[kUpperBins + bin];
        if (k < count) {
            bin_ = bin;
            within_ = k;
            return;
        }
        k -= count;
    }
    bin_ = kUpperBins - 1;
    within_ = 0;
}

void FloatRank::Refine(const float* v, std::size_t n)
{
    std::size_t* lower = lower_.data();
    const std::uint32_t bin = bin_;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(v[i]);
        if ((bits >> 16) == bin) ++lower[bits & 0xFFFFu]; // negative values have the top bit set
    }
}

float FloatRank::Value() const
{
    std::size_t k = within_;
    for (std::uint32_t low = 0; low < kLowerBins; ++low) {
        if (k < lower_[low]) return std::bit_cast<float>(bin_ << 16 | low);
        k -= lower_[low];
    }
    return std::bit_cast<float>(bin_ << 16 | 0xFFFFu);
}

} // namespace ix::gfx
