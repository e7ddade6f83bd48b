// CpuFeatures: whether the processor has the instructions a faster loop variant needs,
// asked once per process.
#pragma once

#include <cstdlib>

namespace ix::gfx {

// AVX2 loops are built for x86-64 only (the 32-bit plug-in keeps to SSE2); this says
// whether the processor running them has the instructions. IX_NO_AVX2 in the environment
// says no, so that the SSE2 loops the plug-in runs can be tested on any machine.
inline bool HasAvx2()
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0 && std::getenv("IX_NO_AVX2") == nullptr;
    }();
    return has;
#else
    return false;
#endif
}

} // namespace ix::gfx
