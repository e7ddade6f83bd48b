// Intrinsics: the vector instruction headers of the pixel loops: SSE2 wherever the target
// has it (the 32-bit plug-in's baseline), AVX2 on x86-64, where loops built for it are
// chosen at run time (CpuFeatures.h).
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif
