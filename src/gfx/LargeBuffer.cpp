/*
 * Allocates large buffers and frees them with std::free. On Linux, a request of 2 MiB or more gets
 * memory aligned to 2 MiB and advised for huge pages; any other request comes from malloc.
 */
#include "gfx/LargeBuffer.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ix::gfx::detail {

void* AllocateLarge(std::size_t bytes)
{
    // A zero request becomes 1 byte, so a null result always means failure.
    if (bytes == 0) bytes = 1;
#if defined(__linux__)
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    if (bytes >= kHugePage) {
        // The size is rounded up to whole 2 MiB blocks, so 5 MiB becomes 6 MiB; if the sum wraps,
        // rounded ends up below bytes.
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        if (rounded < bytes) throw std::bad_alloc();
        void* p = std::aligned_alloc(kHugePage, rounded);
        if (p == nullptr) throw std::bad_alloc();
        madvise(p, rounded, MADV_HUGEPAGE); // advice only: without huge pages the buffer still works
        return p;
    }
#endif
    void* p = std::malloc(bytes);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

void FreeLarge(void* p) { std::free(p); }

} // namespace ix::gfx::detail
