// CpuFeatures: which instruction sets the pixel loops may use on this processor, asked
// once per process (CPUID, and XGETBV for whether the operating system saves the YMM
// registers AVX2 needs). SimdKernels is its reader: no loop asks the processor itself.
//
// Every x86 processor that runs the host has SSE2, the floor. IX_NO_AVX2, IX_NO_SSE41 and
// IX_NO_SSSE3 in the environment hold the loops below that set, so that the narrower
// paths can be run and timed on any machine; IX_NO_ERMS does the same for the string move.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace ix::gfx {

// Instruction sets in the order each implies the ones before it.
enum class SimdLevel : std::uint8_t { Sse2, Ssse3, Sse41, Avx2 };

inline constexpr std::array kSimdLevels = {SimdLevel::Sse2, SimdLevel::Ssse3, SimdLevel::Sse41, SimdLevel::Avx2};

constexpr std::string_view SimdLevelName(SimdLevel level)
{
    constexpr std::array<std::string_view, kSimdLevels.size()> names = {"SSE2", "SSSE3", "SSE4.1", "AVX2"};
    return names[static_cast<std::size_t>(level)];
}

// The processor's answers that decide the level: CPUID leaf 1 ECX, leaf 7 (sub-leaf 0) EBX
// and EDX where the processor has leaf 7, and XCR0 where the system enabled XGETBV
// (OSXSAVE).
struct CpuidBits {
    std::uint32_t leaf1Ecx = 0;
    std::uint32_t leaf7Ebx = 0;
    std::uint64_t xcr0 = 0;
    std::uint32_t leaf7Edx = 0;
};

// The widest level the bits allow. AVX2 also needs AVX, OSXSAVE and XCR0's SSE and YMM
// state bits: a processor with AVX2 under a system that does not save YMM registers
// (Windows before 7 SP1, a hypervisor hiding them) gets SSE4.1.
SimdLevel LevelOfBits(const CpuidBits& bits);

// `level` held below each set the environment switches off (IX_NO_AVX2 and its siblings,
// passed as their presence).
struct SimdSwitches {
    bool noAvx2 = false;
    bool noSse41 = false;
    bool noSsse3 = false;
};
SimdLevel NarrowedLevel(SimdLevel level, SimdSwitches off);

// The processor's own level (CPUID and XGETBV), whatever the environment says: the paths
// a test may run.
SimdLevel ProcessorSimdLevel();

// The level the loops use: the processor's, narrowed by the environment; read once.
SimdLevel SimdLevelInUse();

// Whether the processor says its string move (REP MOVSB) is fast: enhanced REP MOVSB
// (leaf 7 EBX bit 9) or fast short REP MOVSB (leaf 7 EDX bit 4). Every x86 processor has
// the instruction; these bits say it copies whole cache lines at a time, as fast as the
// best loop of vector moves, while keeping the copy in the caches.
bool FastStringMoveOfBits(const CpuidBits& bits);

// The processor's answer, unless IX_NO_ERMS in the environment says to copy with the C
// library's memcpy; read once.
bool FastStringMoveInUse();

} // namespace ix::gfx
