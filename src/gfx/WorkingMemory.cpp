/*
 * Sums the bytes an operation will allocate and checks them against Picture::kMaxBytes before
 * anything is taken. Products saturate, so a huge size reads as too large instead of wrapping.
 * ThreadsWithinMemory caps the thread count by how much per-thread scratch fits under the ceiling.
 */
#include "gfx/WorkingMemory.h"

#include "gfx/GfxError.h"
#include "gfx/Parallel.h"

#include <algorithm>

#include <limits>
#include <string>

namespace ix::gfx {

namespace {

constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();

std::uint64_t Multiply(std::uint64_t a, std::uint64_t b)
{
    // An overflowing product returns kSaturated instead of a wrapped, small-looking size.
    if (a != 0 && b > kSaturated / a) return kSaturated;
    return a * b;
}

} // namespace

std::uint64_t BufferBytes(std::int64_t width, std::int64_t height, std::uint64_t bytesPerItem)
{
    if (width <= 0 || height <= 0) return 0;
    return Multiply(Multiply(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)), bytesPerItem);
}

void CheckWorkingMemory(std::initializer_list<std::uint64_t> buffers, const char* what)
{
    std::uint64_t total = 0;
    for (const std::uint64_t bytes : buffers) {
        // Compares with the room left rather than adding first, so total cannot overflow.
        if (bytes > Picture::kMaxBytes - total)
            throw GfxError(std::string(what) + ": needs more memory than one operation may take");
        total += bytes;
    }
}

int ThreadsWithinMemory(std::uint64_t held, std::uint64_t perThread)
{
    const int threads = std::max(1, ParallelThreads());
    if (perThread == 0) return threads;
    if (held >= Picture::kMaxBytes) return 1;
    // For example, 100 MiB of room left and 30 MiB per thread fits 3 threads, then clamped to
    // 1..threads.
    const std::uint64_t fit = (Picture::kMaxBytes - held) / perThread;
    return static_cast<int>(std::clamp<std::uint64_t>(fit, 1, static_cast<std::uint64_t>(threads)));
}

} // namespace ix::gfx
