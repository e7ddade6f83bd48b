// BitPlane: a black-and-white picture's foreground as rows of 64-pixel words, for the
// neighbourhood operations: each word holds 64 pixels, the leftmost in the highest bit,
// a set bit for a foreground pixel; bits past the width are 0. Operations work on 64
// pixels per instruction and write back only the pixels they may change.
#pragma once

#include "gfx/Picture.h"
#include "gfx/UnfilledAllocator.h"

#include <cstdint>
#include <vector>

namespace ix::gfx {

struct BitPlane {
    int width = 0;
    int height = 0;
    int words = 0; // per row
    // Made unfilled: whoever makes a plane writes every word of it, in bands of rows.
    std::vector<std::uint64_t, UnfilledAllocator<std::uint64_t>> bits;

    std::uint64_t* Row(int y) { return bits.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(words); }
    const std::uint64_t* Row(int y) const
    {
        return bits.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(words);
    }
};

// The bits of pixels left .. right − 1 that fall in word k.
std::uint64_t SpanMask(int k, int left, int right);

// Converts the picture to BlackWhite1 (kept in it) and reads its foreground: white
// pixels when whiteIsForeground, else black ones.
BitPlane UnpackBits(Picture& picture, bool whiteIsForeground);
// Writes pixels inside `area` of the plane back into the (BlackWhite1) picture.
void PackBits(const BitPlane& plane, Picture& picture, bool whiteIsForeground, const Rect& area);

// The first pixel at or after x (and before limit) that is set, or clear; limit if none.
int NextSet(const std::uint64_t* row, int x, int limit);
int NextClear(const std::uint64_t* row, int x, int limit);

} // namespace ix::gfx
