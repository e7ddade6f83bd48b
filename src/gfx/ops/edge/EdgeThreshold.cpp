#include "gfx/ops/edge/EdgeThreshold.h"

#include "gfx/LargeBuffer.h"
#include "gfx/Parallel.h"
#include "gfx/ops/edge/EdgeMap.h"
#include "gfx/ops/edge/FloatRank.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace ix::gfx {

namespace {

constexpr std::uint32_t kBinOfOne = 0x3F80; // the upper 16 bits of 1.0f, the lowest threshold
constexpr std::uint32_t kHalving = 0x80;    // the exponent's lowest bit in those

std::uint32_t Bin(float v) { return std::bit_cast<std::uint32_t>(v) >> 16; }

// A buffer of n words; from a megabyte on, one of a large page (2 MiB) at least, so
// that where the system gives large pages it is mapped in one fault instead of one per
// 4 KiB (the large buffers take them from 2 MiB on).
LargeBuffer<std::uint64_t> LargePlane(std::size_t n)
{
    constexpr std::size_t kLargePage = (std::size_t{2} << 20) / sizeof(std::uint64_t);
    return LargeBuffer<std::uint64_t>(n >= kLargePage / 2 && n < kLargePage ? kLargePage : n);
}

class Thresholds {
public:
    Thresholds(const float* plane, int w, int h, std::size_t total, double ratio, bool hysteresis, EdgeMap& map)
        : plane_(plane), w_(w), h_(h), total_(total),
          k_(static_cast<std::size_t>(ratio * static_cast<double>(total - 1))), hysteresis_(hysteresis), map_(map),
          words_((static_cast<std::size_t>(w) + 63) / 64), undecided_(LargePlane(words_ * static_cast<std::size_t>(h))),
          held_(std::make_unique_for_overwrite<std::uint32_t[]>(words_))
    {
    }

    std::size_t Rank() const { return k_; }

    // The map set on the assumption that the threshold's bin lies in [lo, hi]; false,
    // with the map to be set again, when it does not.
    bool Try(std::uint32_t lo, std::uint32_t hi)
    {
        lo = std::max(lo, kBinOfOne);
        hi = std::max(hi, kBinOfOne);
        const std::uint32_t shift = hysteresis_ ? kHalving : 0;
        // The undecided pixels' strengths are gathered while their row is at hand: read
        // later, scattered over the plane, each would be a miss of the cache. Bands of
        // rows at the same time, each with its own list; the lists are joined in the
        // rows' order, so the strengths' order does not depend on the bands.
        std::size_t fromLo = 0;
        std::vector<std::pair<int, std::vector<float>>> parts;
        std::mutex joining;
        ParallelRows(h_, w_, [&](int first, int end) {
            std::vector<float> values;
            std::vector<std::uint32_t> held(words_);
            std::size_t counted = 0;
            for (int y = first; y < end; ++y) {
                std::uint64_t* undecided = undecided_.data() + words_ * static_cast<std::size_t>(y);
                counted += map_.SetRowByBins(y, Row(y), lo, hi, lo - shift, hi - shift, undecided);
                EachUndecidedIn(y, held.data(), [&](std::size_t x) { values.push_back(Row(y)[x]); });
            }
            const std::lock_guard lock(joining);
            fromLo += counted;
            parts.emplace_back(first, std::move(values));
        });
        std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        values_.clear();
        for (const auto& part : parts) values_.insert(values_.end(), part.second.begin(), part.second.end());
        const std::size_t below = total_ - fromLo;
        float high = 1.0f;
        if (k_ < below) {
            if (lo != kBinOfOne) return false;
            // The quantile lies below 1, which is taken instead: flat pictures have no edges.
        } else {
            // The undecided strengths outside [lo, hi] are in the joinable range and below
            // lo (that range lies half as high), so the quantile's rank among them all is
            // its rank among those inside plus the count of those below.
            std::size_t under = 0;
            for (const float v : values_) under += Bin(v) < lo;
            if (k_ - below >= values_.size() - under) return false;
            FloatRank among;
            among.Count(values_.data(), values_.size());
            among.Aim(k_ - below + under);
            among.Refine(values_.data(), values_.size());
            high = std::max(among.Value(), 1.0f);
        }
        const float low = hysteresis_ ? high / 2 : high;
        EachUndecided([&](int x, int y, float v) {
            if (v >= high)
                map_.MarkStrong(x, y);
            else if (v >= low)
                map_.MarkJoinable(x, y);
        });
        return true;
    }

    // The bin of the threshold counted over every strength.
    std::uint32_t ExactBin() const
    {
        FloatRank all;
        for (int y = 0; y < h_; ++y) all.Count(Row(y), static_cast<std::size_t>(w_));
        return all.BinOf(k_);
    }

private:
    const float* Row(int y) const { return plane_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(w_); }

    // f(x) for each undecided pixel of row y, from the left (`held`: words_ of scratch). The words holding any are
    // listed first without a branch: most hold none, and a branch a word would be
    // mispredicted at each of the few that do.
    template <typename F>
    void EachUndecidedIn(int y, std::uint32_t* held, F&& f) const
    {
        const std::uint64_t* undecided = undecided_.data() + words_ * static_cast<std::size_t>(y);
        std::size_t n = 0;
        for (std::size_t k = 0; k < words_; ++k) {
            held[n] = static_cast<std::uint32_t>(k);
            n += undecided[k] != 0;
        }
        for (std::size_t i = 0; i < n; ++i)
            for (std::uint64_t u = undecided[held[i]]; u != 0; u &= u - 1)
                f(std::size_t{held[i]} * 64 + static_cast<std::size_t>(std::countr_zero(u)));
    }

    // f(x, y, strength) for each undecided pixel, in the order they were gathered.
    template <typename F>
    void EachUndecided(F&& f) const
    {
        const float* v = values_.data();
        for (int y = 0; y < h_; ++y)
            EachUndecidedIn(y, held_.get(), [&](std::size_t x) { f(static_cast<int>(x), y, *v++); });
    }

    const float* plane_;
    int w_, h_;
    std::size_t total_, k_;
    bool hysteresis_;
    EdgeMap& map_;
    std::size_t words_;
    LargeBuffer<std::uint64_t> undecided_;  // every word is set by each try, before it is read
    std::vector<float> values_;             // the undecided pixels' strengths, row by row
    std::unique_ptr<std::uint32_t[]> held_; // a row's words that hold undecided pixels (the serial steps)
};

} // namespace

void SetEdgeThresholds(const float* plane, int w, int h, std::size_t total, const FloatRank& sample, double ratio,
                       bool hysteresis, EdgeMap& map)
{
    Thresholds thresholds(plane, w, h, total, ratio, hysteresis, map);
    const std::size_t n = sample.Total();
    if (n > 0) {
        // The sample's quantile, widened by eight standard deviations of a sample quantile's
        // rank (and a little more for small samples).
        const auto ks = static_cast<std::size_t>(ratio * static_cast<double>(n - 1));
        const auto margin =
            static_cast<std::size_t>(8.0 * std::sqrt(static_cast<double>(n) * ratio * (1.0 - ratio)) + 32.0);
        const std::uint32_t lo = sample.BinOf(ks > margin ? ks - margin : 0);
        const std::uint32_t hi = sample.BinOf(std::min(n - 1, ks + margin));
        if (thresholds.Try(lo, hi)) return;
    }
    const std::uint32_t bin = thresholds.ExactBin();
    thresholds.Try(bin, bin); // holds the quantile, so it succeeds
}

} // namespace ix::gfx
