// LargeCopy: the copy of a block of bytes as large as a picture's plane.
//
// A copy larger than the caches only passes through them: each line of the destination is
// read from memory before it is written (the processor cannot know that the whole line
// will be), written back later, and whatever the caches held is pushed out on the way.
// From kStreamFrom bytes on the copy writes past the caches instead (non-temporal stores,
// which go to memory in whole lines without reading them): about a third less time for a
// photo's plane. A smaller copy is memcpy's: its destination stays in the cache, where the
// operation that follows reads it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ix::gfx {

// About what a desktop processor's last-level cache holds for one core and more.
inline constexpr std::size_t kStreamFrom = std::size_t{16} << 20;

// n bytes from `from` to `to` (the two do not overlap).
void CopyLarge(std::uint8_t* to, const std::uint8_t* from, std::size_t n);

} // namespace ix::gfx
