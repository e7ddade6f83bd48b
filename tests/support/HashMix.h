// HashMix: a well-mixed 32-bit hash for the tests' deterministic noise (pixel noise,
// scattered marks): neighbouring inputs give unrelated outputs.
#pragma once

#include <cstdint>

namespace ix::test {

inline std::uint32_t HashMix(std::uint32_t v)
{
    v ^= v >> 16;
    v *= 0x7feb352du;
    v ^= v >> 15;
    v *= 0x846ca68bu;
    return v ^ (v >> 16);
}

} // namespace ix::test
