// Which instruction sets the pixel loops may use: the processor's CPUID and XGETBV
// answers, and the environment's switches that hold the loops below a set.
#include "gfx/CpuFeatures.h"

#include <gtest/gtest.h>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using ix::gfx::CpuidBits;
using ix::gfx::LevelOfBits;
using ix::gfx::NarrowedLevel;
using ix::gfx::SimdLevel;
using ix::gfx::SimdSwitches;

constexpr std::uint32_t kSsse3 = 1u << 9, kSse41 = 1u << 19, kOsXsave = 1u << 27, kAvx = 1u << 28;
constexpr std::uint32_t kAvx2 = 1u << 5;
constexpr std::uint64_t kXmm = 0x2, kYmm = 0x4;
constexpr std::uint32_t kAvxReady = kSsse3 | kSse41 | kOsXsave | kAvx;

struct BitsCase {
    const char* what;
    CpuidBits bits;
    SimdLevel level;
};

TEST(CpuFeatures, LevelFollowsProcessorAndSystem)
{
    const BitsCase cases[] = {
        {"nothing beyond SSE2", {}, SimdLevel::Sse2},
        {"SSSE3", {kSsse3, 0, 0}, SimdLevel::Ssse3},
        {"SSE4.1 with SSSE3", {kSsse3 | kSse41, 0, 0}, SimdLevel::Sse41},
        {"everything, system saves YMM", {kAvxReady, kAvx2, kXmm | kYmm}, SimdLevel::Avx2},
        // The system must save the YMM registers: without it AVX2 code would lose them at
        // every thread switch.
        {"AVX2 but the system saves no YMM", {kAvxReady, kAvx2, kXmm}, SimdLevel::Sse41},
        {"AVX2 but no XMM state bit", {kAvxReady, kAvx2, kYmm}, SimdLevel::Sse41},
        {"AVX2 but XGETBV not enabled", {kAvxReady & ~kOsXsave, kAvx2, kXmm | kYmm}, SimdLevel::Sse41},
        {"AVX2 without AVX", {kAvxReady & ~kAvx, kAvx2, kXmm | kYmm}, SimdLevel::Sse41},
        {"AVX without AVX2", {kAvxReady, 0, kXmm | kYmm}, SimdLevel::Sse41},
        {"AVX2 bits alone", {kOsXsave | kAvx, kAvx2, kXmm | kYmm}, SimdLevel::Sse2},
        {"other leaf 7 bits only", {kAvxReady, ~kAvx2, kXmm | kYmm}, SimdLevel::Sse41},
    };
    for (const BitsCase& c : cases) EXPECT_EQ(LevelOfBits(c.bits), c.level) << c.what;
}

TEST(CpuFeatures, SwitchesOnlyNarrow)
{
    struct Case {
        SimdLevel from;
        SimdSwitches off;
        SimdLevel level;
    };
    const Case cases[] = {
        {SimdLevel::Avx2, {}, SimdLevel::Avx2},
        {SimdLevel::Avx2, {true, false, false}, SimdLevel::Sse41},
        {SimdLevel::Avx2, {false, true, false}, SimdLevel::Ssse3},
        {SimdLevel::Avx2, {false, false, true}, SimdLevel::Sse2},
        {SimdLevel::Sse41, {false, true, false}, SimdLevel::Ssse3},
        // A switch never widens: a processor without AVX2 stays where it is.
        {SimdLevel::Ssse3, {true, false, false}, SimdLevel::Ssse3},
        {SimdLevel::Sse2, {true, true, true}, SimdLevel::Sse2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NarrowedLevel(c.from, c.off), c.level)
            << SimdLevelName(c.from) << " " << c.off.noAvx2 << c.off.noSse41 << c.off.noSsse3;
}

// The compiler's runtime reads the same bits its own way (and counts AVX2 only where the
// system saves the YMM registers): a fault in our reading on either target, such as a
// register the 32-bit build loses around CPUID, shows up as a different level.
TEST(CpuFeatures, ProcessorLevelAgreesWithTheCompilersReading)
{
#if defined(__i386__) || defined(__x86_64__)
    __builtin_cpu_init();
    const bool ssse3 = __builtin_cpu_supports("ssse3"), sse41 = __builtin_cpu_supports("sse4.1");
    const bool avx2 = __builtin_cpu_supports("avx") && __builtin_cpu_supports("avx2");
    const SimdLevel expected = ssse3 && sse41 && avx2 ? SimdLevel::Avx2
                               : ssse3 && sse41       ? SimdLevel::Sse41
                               : ssse3                ? SimdLevel::Ssse3
                                                      : SimdLevel::Sse2;
    EXPECT_EQ(ix::gfx::ProcessorSimdLevel(), expected);
#else
    GTEST_SKIP() << "not an x86 processor";
#endif
}

TEST(CpuFeatures, StringMoveIsFastByEitherBit)
{
    constexpr std::uint32_t kErms = 1u << 9, kFsrm = 1u << 4;
    struct Case {
        const char* what;
        CpuidBits bits;
        bool fast;
    };
    const Case cases[] = {
        {"no leaf 7 bits", {}, false},
        {"enhanced REP MOVSB", {0, kErms, 0, 0}, true},
        {"fast short REP MOVSB", {0, 0, 0, kFsrm}, true},
        {"both", {0, kErms, 0, kFsrm}, true},
        // The same bit numbers in the other registers say something else.
        {"bit 9 of EDX, bit 4 of EBX", {kErms | kFsrm, kFsrm, 0, kErms}, false},
        {"every other leaf 7 bit", {~0u, ~kErms, ~std::uint64_t{0}, ~kFsrm}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ix::gfx::FastStringMoveOfBits(c.bits), c.fast) << c.what;
}

// The compiler's runtime has no name for these bits: CPUID asked here directly, so that
// a register our reading loses (EBX is the 32-bit build's PIC register) shows up on a
// processor that has the bit in it.
TEST(CpuFeatures, StringMoveInUseFollowsTheProcessorAndTheEnvironment)
{
#if defined(__i386__) || defined(__x86_64__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    const bool leaf7 = __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0;
    const bool fast = leaf7 && ((b >> 9 & 1) != 0 || (d >> 4 & 1) != 0);
    testing::Test::RecordProperty("fast_string_move", fast ? "yes" : "no");
    EXPECT_EQ(ix::gfx::FastStringMoveInUse(), fast && std::getenv("IX_NO_ERMS") == nullptr);
#else
    EXPECT_FALSE(ix::gfx::FastStringMoveInUse());
#endif
}

TEST(CpuFeatures, InUseFollowsTheEnvironment)
{
    using ix::gfx::SimdLevelInUse;
    // In the report (--gtest_output), which loops the run took.
    testing::Test::RecordProperty("simd_level", std::string(SimdLevelName(SimdLevelInUse())));
    // The suite runs once more with the switches set (gfx.sse2_loops).
    const SimdSwitches off{std::getenv("IX_NO_AVX2") != nullptr, std::getenv("IX_NO_SSE41") != nullptr,
                           std::getenv("IX_NO_SSSE3") != nullptr};
    EXPECT_EQ(SimdLevelInUse(), NarrowedLevel(ix::gfx::ProcessorSimdLevel(), off));
    if (off.noAvx2) {
        EXPECT_LT(SimdLevelInUse(), SimdLevel::Avx2);
    }
    if (off.noSsse3) {
        EXPECT_EQ(SimdLevelInUse(), SimdLevel::Sse2);
    }
}

} // namespace
