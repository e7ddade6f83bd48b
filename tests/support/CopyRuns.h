// CopyRuns: the large-block copy (gfx/CopyBytes) and its string move against memcpy, for
// every length around the threshold and every misalignment of either end, with the bytes
// around the destination watched. The Linux suite and the Windows cases run the same
// cases.
#pragma once

#include "gfx/CopyBytes.h"
#include "support/SimdKernelRuns.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string>

namespace ix::test::copies {

using CopyFn = void(void*, const void*, std::size_t);
using simd::Bytes;
using simd::Noise;

struct Copier {
    const char* name;
    CopyFn* copy;
};

inline constexpr std::array kCopiers = {Copier{"string move", gfx::StringMoveBytes},
                                        Copier{"CopyBytes", gfx::CopyBytes}};

inline constexpr std::array<std::size_t, 18> kLengths = {0,   1,   3,    15,   16,   17,   63,   64,   65,
                                                         255, 257, 1023, 2047, 2048, 2049, 4095, 4099, 65537};
static_assert(gfx::kStringMoveFrom == 2048, "the lengths above straddle the threshold");
inline constexpr std::array<std::size_t, 4> kFromOffsets = {0, 1, 7, 33};
inline constexpr std::array<std::size_t, 4> kToOffsets = {0, 3, 16, 61};
inline constexpr std::size_t kGuard = 64; // bytes watched on each side of the destination

// The first case in which `copy` gives other bytes than memcpy (inside the destination or
// around it), described; empty when there is none.
inline std::string FirstMismatch(CopyFn* copy)
{
    for (const std::size_t n : kLengths)
        for (const std::size_t from : kFromOffsets)
            for (const std::size_t to : kToOffsets) {
                const Bytes source = Noise(n + from, static_cast<std::uint32_t>(n));
                // Destination noise differs from the source's, so an unwritten byte shows.
                Bytes ours = Noise(kGuard + to + n + kGuard, static_cast<std::uint32_t>(n) + 1);
                Bytes plain = ours;
                copy(ours.data() + kGuard + to, source.data() + from, n);
                if (n != 0) std::memcpy(plain.data() + kGuard + to, source.data() + from, n);
                if (ours != plain)
                    return std::to_string(n) + " bytes from offset " + std::to_string(from) + " to offset " +
                           std::to_string(to);
            }
    return {};
}

} // namespace ix::test::copies
