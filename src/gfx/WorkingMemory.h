// WorkingMemory: the ceiling on what one operation may hold at once.
//
// A 32-bit host has 2 GiB of address space, shared with the host itself. The picture
// ceiling (Picture::kMaxBytes) therefore bounds not only a picture but everything one
// operation allocates together: the picture it produces, the copies it keeps, its line,
// float and raster buffers. An operation adds up what it is about to take and asks
// before allocating anything, so a request beyond the ceiling fails at once, with
// nothing changed, instead of after gigabytes were taken.
#pragma once

#include "gfx/Picture.h"

#include <cstdint>
#include <initializer_list>

namespace ix::gfx {

// The bytes of a w × h buffer of `bytesPerItem` items; saturates instead of overflowing.
std::uint64_t BufferBytes(std::int64_t width, std::int64_t height, std::uint64_t bytesPerItem);

// Throws GfxError("<what>: needs more memory than one operation may take") when the
// buffers add up to more than the picture ceiling.
void CheckWorkingMemory(std::initializer_list<std::uint64_t> buffers, const char* what);

// Scratch of a parallel operation counts once for every thread that works on it at the
// same time: the threads (at most ParallelThreads(), at least 1) that may each hold
// `perThread` bytes while the operation already holds `held`, all within the ceiling.
// Fewer threads give the same result, only later; one thread is what the operation
// needs anyway.
int ThreadsWithinMemory(std::uint64_t held, std::uint64_t perThread);

} // namespace ix::gfx
