#include "gfx/ops/FloatRank.h"

#include <bit>

namespace ix::gfx {

namespace {

constexpr std::size_t kUpperBins = 1u << 15; // the sign bit is 0
constexpr std::size_t kLowerBins = 1u << 16;
constexpr std::size_t kSpareBins = 16; // negative values, spread so that their counts do not wait on one another

} // namespace

FloatRank::FloatRank() : upper_(kUpperBins + kSpareBins), lower_(kLowerBins) {}

void FloatRank::Count(const float* v, std::size_t n)
{
    // Without a branch: a negative value lands in one of the spare bins past those of the
    // non-negative values, which the rank never looks at, and is taken off the total. A
    // single spare bin would chain every negative value's count to the one before.
    std::size_t* upper = upper_.data();
    std::size_t negative = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(v[i]);
        const std::uint32_t sign = bits >> 31;
        const std::uint32_t negativeMask = 0u - sign; // a mask, not a branch: the signs are random
        const std::uint32_t spare = static_cast<std::uint32_t>(kUpperBins + i % kSpareBins);
        ++upper[((bits >> 16) & ~negativeMask) | (spare & negativeMask)];
        negative += sign;
    }
    total_ += n - negative;
}

void FloatRank::Aim(std::size_t k)
{
    for (std::uint32_t bin = 0; bin < kUpperBins; ++bin) {
        if (k < upper_[bin]) {
            bin_ = bin;
            within_ = k;
            return;
        }
        k -= upper_[bin];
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
