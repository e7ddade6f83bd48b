// CopyBytes: the copy of a picture's planes and other large blocks of bytes.
//
// A picture copy is followed by an operation that reads it, so the copy must be fast and
// must leave its bytes in the caches. The C library's memcpy is slower at it: for a block
// of tens of megabytes glibc's turns to stores that bypass the caches. The processor's own
// string move, REP MOVSB, copies whole cache lines at a time where the processor says it
// does so fast (CpuFeatures), and its stores stay in the caches: in the benchmark a 36 MB
// picture copied in 1.9-2.1 ms on the 32-bit build, where its memcpy took 2.3-2.4 ms and
// the 64-bit memcpy 2.3-2.5, and the hue, equalization, bump map and BMP save that read
// such a copy next took no longer.
#pragma once

#include <cstddef>

namespace ix::gfx {

// Below this many bytes the string move's start-up costs more than memcpy's vector moves.
inline constexpr std::size_t kStringMoveFrom = 2048;

// `n` bytes from `from` to `to`, which do not overlap: with the string move from
// kStringMoveFrom bytes on where FastStringMoveInUse(), with memcpy otherwise.
void CopyBytes(void* to, const void* from, std::size_t n);

// The string move alone, whatever the size and the processor (every x86 processor has
// it; elsewhere memcpy): for the tests that compare it with memcpy.
void StringMoveBytes(void* to, const void* from, std::size_t n);

} // namespace ix::gfx
