#include "gfx/CpuFeatures.h"

#include <algorithm>
#include <cstdlib>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace ix::gfx {

namespace {

constexpr std::uint32_t kSsse3 = 1u << 9;      // leaf 1 ECX
constexpr std::uint32_t kSse41 = 1u << 19;     // leaf 1 ECX
constexpr std::uint32_t kOsXsave = 1u << 27;   // leaf 1 ECX: XGETBV enabled by the system
constexpr std::uint32_t kAvx = 1u << 28;       // leaf 1 ECX
constexpr std::uint32_t kAvx2 = 1u << 5;       // leaf 7 EBX
constexpr std::uint64_t kSseAndYmmState = 0x6; // XCR0: the system saves XMM and YMM registers
constexpr std::uint32_t kErms = 1u << 9;       // leaf 7 EBX: enhanced REP MOVSB
constexpr std::uint32_t kFsrm = 1u << 4;       // leaf 7 EDX: fast short REP MOVSB

CpuidBits ReadCpuidBits()
{
    CpuidBits bits;
#if defined(__i386__) || defined(__x86_64__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0) return bits;
    bits.leaf1Ecx = c;
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d) != 0) {
        bits.leaf7Ebx = b;
        bits.leaf7Edx = d;
    }
    if ((bits.leaf1Ecx & kOsXsave) != 0) {
        // XGETBV by its name in the assembler: the intrinsic would need the XSAVE target
        // for the whole file, and this is the one instruction of it that runs.
        std::uint32_t lo = 0, hi = 0;
        __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
        bits.xcr0 = (static_cast<std::uint64_t>(hi) << 32) | lo;
    }
#endif
    return bits;
}

} // namespace

SimdLevel LevelOfBits(const CpuidBits& bits)
{
    const bool ymmSaved = (bits.leaf1Ecx & kOsXsave) != 0 && (bits.xcr0 & kSseAndYmmState) == kSseAndYmmState;
    if (ymmSaved && (bits.leaf1Ecx & kAvx) != 0 && (bits.leaf7Ebx & kAvx2) != 0 && (bits.leaf1Ecx & kSse41) != 0 &&
        (bits.leaf1Ecx & kSsse3) != 0)
        return SimdLevel::Avx2;
    if ((bits.leaf1Ecx & kSse41) != 0 && (bits.leaf1Ecx & kSsse3) != 0) return SimdLevel::Sse41;
    if ((bits.leaf1Ecx & kSsse3) != 0) return SimdLevel::Ssse3;
    return SimdLevel::Sse2;
}

SimdLevel NarrowedLevel(SimdLevel level, SimdSwitches off)
{
    if (off.noAvx2) level = std::min(level, SimdLevel::Sse41);
    if (off.noSse41) level = std::min(level, SimdLevel::Ssse3);
    if (off.noSsse3) level = std::min(level, SimdLevel::Sse2);
    return level;
}

SimdLevel ProcessorSimdLevel()
{
    static const SimdLevel level = LevelOfBits(ReadCpuidBits());
    return level;
}

bool FastStringMoveOfBits(const CpuidBits& bits)
{
    return (bits.leaf7Ebx & kErms) != 0 || (bits.leaf7Edx & kFsrm) != 0;
}

bool FastStringMoveInUse()
{
    static const bool fast = FastStringMoveOfBits(ReadCpuidBits()) && std::getenv("IX_NO_ERMS") == nullptr;
    return fast;
}

SimdLevel SimdLevelInUse()
{
    static const SimdLevel level = NarrowedLevel(ProcessorSimdLevel(), {std::getenv("IX_NO_AVX2") != nullptr,
                                                                        std::getenv("IX_NO_SSE41") != nullptr,
                                                                        std::getenv("IX_NO_SSSE3") != nullptr});
    return level;
}

} // namespace ix::gfx
