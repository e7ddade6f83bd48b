// The pixel loops' table in the 32-bit plug-in's own build: every level the processor has
// (AVX2, SSSE3 and SSE2 under the same CPUID and XGETBV checks the DLL makes) gives the
// SSE2 floor's bytes; the string move of the planes' copy gives memcpy's.
#include "win32/Harness.h"

#include "support/CopyRuns.h"
#include "support/SimdKernelRuns.h"

#include <cstdlib>
#include <string>

using namespace ix::test::simd;

IX_CASE(SimdKernelsEveryLevelGivesTheFloorsBytes)
{
    int levelsRun = 0;
    for (const ix::gfx::SimdLevel level : ix::gfx::kSimdLevels) {
        if (level > ix::gfx::ProcessorSimdLevel()) break;
        ++levelsRun;
        for (const KernelRun& k : kKernelRuns) {
            const Bytes floor = k.run(ix::gfx::KernelsFor(ix::gfx::SimdLevel::Sse2));
            const Bytes wide = k.run(ix::gfx::KernelsFor(level));
            const int largest = LargestDifference(wide, floor);
            if (largest > k.tolerance)
                ::ixwin::ReportFailure(__FILE__, __LINE__,
                                       std::string(k.name) + " at " + std::string(SimdLevelName(level)) +
                                           " differs by " + std::to_string(largest));
        }
    }
    IX_CHECK(levelsRun >= 1);
}

IX_CASE(SimdKernelsInUseFollowsTheEnvironment)
{
    IX_CHECK(ix::gfx::SimdLevelInUse() <= ix::gfx::ProcessorSimdLevel());
    IX_CHECK(&ix::gfx::Kernels() == &ix::gfx::KernelsFor(ix::gfx::SimdLevelInUse()));
    if (std::getenv("IX_NO_AVX2") != nullptr) IX_CHECK(ix::gfx::SimdLevelInUse() < ix::gfx::SimdLevel::Avx2);
}

IX_CASE(CopyBytesGivesMemcpysBytes)
{
    for (const ix::test::copies::Copier& c : ix::test::copies::kCopiers) {
        const std::string mismatch = ix::test::copies::FirstMismatch(c.copy);
        if (!mismatch.empty()) ::ixwin::ReportFailure(__FILE__, __LINE__, std::string(c.name) + ": " + mismatch);
    }
}
