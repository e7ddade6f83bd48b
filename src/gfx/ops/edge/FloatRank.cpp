#include "gfx/ops/edge/FloatRank.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include <xmmintrin.h>

namespace ix::gfx {

namespace {

constexpr std::size_t kUpperBins = 1u << 15; // the sign bit is 0
constexpr std::size_t kLowerBins = 1u << 16;
constexpr std::size_t kChunk = std::size_t{1} << 24;
static_assert(FloatRank::kCountBytes == 2 * kUpperBins * sizeof(std::uint32_t));

} // namespace

FloatRank::FloatRank() : upper_(2 * kUpperBins) {}

void FloatRank::Count(const float* v, std::size_t n)
{
    // The non-negative values are found by their sign bits, a register's width of them at
    // a time (a 32-bit processor shifts and scans a 64-bit mask in several steps), and
    // only they are counted: two tables taken in turn, so that a run of values in one bin
    // does not make each count wait for the one before.
    using Mask = std::uintptr_t;
    constexpr std::size_t kBlock = 8 * sizeof(Mask);
    std::uint32_t* tables[2] = {upper_.data(), upper_.data() + kUpperBins};
    std::size_t counted = 0;
    for (std::size_t i0 = 0; i0 < n; i0 += kBlock) {
        const std::size_t m = n - i0 < kBlock ? n - i0 : kBlock;
        Mask present = 0;
        std::size_t i = 0;
        for (; i + 4 <= m; i += 4) present |= static_cast<Mask>(_mm_movemask_ps(_mm_loadu_ps(v + i0 + i)) ^ 0xF) << i;
        for (; i < m; ++i) present |= static_cast<Mask>(!std::signbit(v[i0 + i])) << i;
        for (; present != 0; present &= present - 1) {
            const std::uint32_t bits =
                std::bit_cast<std::uint32_t>(v[i0 + static_cast<std::size_t>(std::countr_zero(present))]);
            ++tables[counted & 1][bits >> 16];
            ++counted;
        }
    }
    total_ += counted;
}

void FloatRank::Add(const FloatRank& other)
{
    for (std::size_t i = 0; i < upper_.size(); ++i) upper_[i] += other.upper_[i];
    total_ += other.total_;
}

std::uint32_t FloatRank::BinOf(std::size_t k) const
{
    for (std::uint32_t bin = 0; bin < kUpperBins; ++bin) {
        const std::size_t count = std::size_t{upper_[bin]} + upper_[kUpperBins + bin];
        if (k < count) return bin;
        k -= count;
    }
    return kUpperBins - 1;
}

void FloatRank::Aim(std::size_t k)
{
    lower_.assign(kLowerBins, 0);
    bin_ = BinOf(k);
    within_ = k;
    for (std::uint32_t bin = 0; bin < bin_; ++bin) within_ -= std::size_t{upper_[bin]} + upper_[kUpperBins + bin];
    if (within_ >= std::size_t{upper_[bin_]} + upper_[kUpperBins + bin_]) within_ = 0; // k past the end
}

void FloatRank::Refine(const float* v, std::size_t n)
{
    if (lower_.empty()) lower_.assign(kLowerBins, 0); // not aimed: the rank of 0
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
    for (std::uint32_t low = 0; low < lower_.size(); ++low) {
        if (k < lower_[low]) return std::bit_cast<float>(bin_ << 16 | low);
        k -= lower_[low];
    }
    return std::bit_cast<float>(bin_ << 16 | 0xFFFFu);
}

std::size_t CountNonNegative(const float* v, std::size_t n)
{
    // The sign bits added up: a loop the compiler vectorises (shift and add, no chain
    // between the lanes), in 32-bit sums of at most 2^24 values at a time.
    std::size_t negative = 0;
    for (std::size_t i0 = 0; i0 < n; i0 += kChunk) {
        const std::size_t m = n - i0 < kChunk ? n - i0 : kChunk;
        std::uint32_t chunk = 0;
        for (std::size_t i = 0; i < m; ++i) chunk += std::bit_cast<std::uint32_t>(v[i0 + i]) >> 31;
        negative += chunk;
    }
    return n - negative;
}

} // namespace ix::gfx
