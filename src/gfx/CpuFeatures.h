// CpuFeatures: whether the processor has the instructions a faster loop variant needs,
// asked once per process.
#pragma once

namespace ix::gfx {

// AVX2 loops are built for x86-64 only (the 32-bit plug-in keeps to SSE2); this says
// whether the processor running them has the instructions.
inline bool HasAvx2()
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
#else
    return false;
#endif
}

} // namespace ix::gfx
