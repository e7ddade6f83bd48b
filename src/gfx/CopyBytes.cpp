#include "gfx/CopyBytes.h"

#include "gfx/CpuFeatures.h"

#include <cstring>

namespace ix::gfx {

void StringMoveBytes(void* to, const void* from, std::size_t n)
{
#if defined(__i386__) || defined(__x86_64__)
    // Forward, since both ABIs keep the direction flag clear across calls.
    __asm__ volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(n) : : "memory");
#else
    std::memcpy(to, from, n);
#endif
}

void CopyBytes(void* to, const void* from, std::size_t n)
{
    // An empty plane may have no storage at all, and memcpy must not be given a null
    // pointer even for no bytes.
    if (n == 0) return;
    if (n >= kStringMoveFrom && FastStringMoveInUse())
        StringMoveBytes(to, from, n);
    else
        std::memcpy(to, from, n);
}

} // namespace ix::gfx
