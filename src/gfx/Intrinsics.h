// Intrinsics: the vector instruction headers of the pixel loops: SSE2 wherever the target
// has it (the 32-bit plug-in's baseline), and on every x86 target (the 32-bit plug-in
// too) the wider sets, whose loops are built with target attributes and chosen at run
// time (CpuFeatures.h).
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#endif
