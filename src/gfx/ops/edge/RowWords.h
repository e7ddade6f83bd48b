// RowWords: where a row's comparisons of its edge strengths with the four thresholds of
// the hysteresis go, 64 pixels at a time (EdgeMap's planes).
#pragma once

#include <cstddef>
#include <cstdint>

namespace ix::gfx {

// w[i] has bit x % 64 for pixel x above t[i] (from the strong range on, past it, from the
// joinable range on, past it). The strong and joinable bits are stored one bit on (the
// frame bit), the undecided ones (inside either range) as they are.
struct RowWords {
    std::uint64_t *joinable, *edge, *undecided;
    std::uint64_t carryJ = 0, carryE = 0;

    void Put(std::size_t k, const std::uint64_t* w)
    {
        undecided[k] = (w[0] & ~w[1]) | (w[2] & ~w[3]);
        joinable[k] = w[3] << 1 | carryJ;
        edge[k] = w[1] << 1 | carryE;
        carryJ = w[3] >> 63;
        carryE = w[1] >> 63;
    }
};

} // namespace ix::gfx
