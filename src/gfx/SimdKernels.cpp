/*
 * Four constant tables of loop pointers, one per SIMD level, and the lookup that picks one. The
 * SSE2 and AVX2 tables name every loop. The SSSE3 table is the SSE2 one with three loops swapped,
 * and the SSE4.1 table is the SSSE3 one with addTap swapped, so a level without its own version of
 * a loop keeps the narrower level's. Kernels() picks the table for SimdLevelInUse on its first
 * call and keeps it.
 */
#include "gfx/SimdKernels.h"

#include <array>

namespace ix::gfx {

namespace {

// clang-format off
constexpr SimdKernels kSse2 = {
    .invertBytes = sse2::InvertBytes, .addTap = sse2::AddTap, .maxBytes = sse2::MaxBytes, .minBytes = sse2::MinBytes,
    .sharpenRun = sse2::SharpenRun, .greyRow = sse2::GreyRow, .sobelRow = sse2::SobelRow,
    .columnTaps = sse2::ColumnTaps, .pixelTaps = sse2::PixelTaps, .bilinearRow = sse2::BilinearRow,
    .nearestRow = sse2::NearestRow,
    .boxSumTaps = sse2::BoxSumTaps, .boxDivide = sse2::BoxDivide, .boxColumn = sse2::BoxColumn,
    .boxColumn16 = sse2::BoxColumn16, .boxTaps16 = sse2::BoxTaps16,
    .closeRow = sse2::CloseRow, .lensRow = sse2::LensRow, .kernelRow = sse2::KernelRow,
    .aboveWords = sse2::AboveWords, .edgeSigns = sse2::EdgeSigns, .edgeWindow = sse2::EdgeWindow,
    .edgeInside = sse2::EdgeInside, .spreadDown = sse2::SpreadDown,
    .isefInterleave = sse2::IsefInterleave, .isefSmoothRows = sse2::IsefSmoothRows, .isefRowStates = sse2::IsefRowStates,
    .isefCausal = sse2::IsefCausal, .isefBoth = sse2::IsefBoth,
    .expandCoverage = sse2::ExpandCoverage,
};

// SSSE3 adds the byte shuffles of the coverage expansion and of resampling's rows and
// the absolute value and sign of the sharpening; SSE4.1 the 32-bit multiply of the bump
// map's taps.
constexpr SimdKernels WithSsse3(SimdKernels k)
{
    k.sharpenRun = ssse3::SharpenRun;
    k.pixelTaps = ssse3::PixelTaps;
    k.expandCoverage = ssse3::ExpandCoverage;
    return k;
}
// Built at compile time from the SSE2 table, so every loop not overridden above stays the SSE2
// one.
constexpr SimdKernels kSsse3 = WithSsse3(kSse2);
constexpr SimdKernels WithSse41(SimdKernels k)
{
    k.addTap = sse41::AddTap;
    return k;
}
// Chained on kSsse3, not kSse2, so the SSE4.1 level keeps the three SSSE3 loops as well.
constexpr SimdKernels kSse41 = WithSse41(kSsse3);

// avx2:: declares no ExpandCoverage, so this table takes the SSSE3 one.
constexpr SimdKernels kAvx2 = {
    .invertBytes = avx2::InvertBytes, .addTap = avx2::AddTap, .maxBytes = avx2::MaxBytes, .minBytes = avx2::MinBytes,
    .sharpenRun = avx2::SharpenRun, .greyRow = avx2::GreyRow, .sobelRow = avx2::SobelRow,
    .columnTaps = avx2::ColumnTaps, .pixelTaps = avx2::PixelTaps, .bilinearRow = avx2::BilinearRow,
    .nearestRow = avx2::NearestRow,
    .boxSumTaps = avx2::BoxSumTaps, .boxDivide = avx2::BoxDivide, .boxColumn = avx2::BoxColumn,
    .boxColumn16 = avx2::BoxColumn16, .boxTaps16 = avx2::BoxTaps16,
    .closeRow = avx2::CloseRow, .lensRow = avx2::LensRow, .kernelRow = avx2::KernelRow,
    .aboveWords = avx2::AboveWords, .edgeSigns = avx2::EdgeSigns, .edgeWindow = avx2::EdgeWindow,
    .edgeInside = avx2::EdgeInside, .spreadDown = avx2::SpreadDown,
    .isefInterleave = avx2::IsefInterleave, .isefSmoothRows = avx2::IsefSmoothRows, .isefRowStates = avx2::IsefRowStates,
    .isefCausal = avx2::IsefCausal, .isefBoth = avx2::IsefBoth,
    .expandCoverage = ssse3::ExpandCoverage,
};
// clang-format on

// One table per level, in SimdLevel's order.
constexpr std::array<const SimdKernels*, kSimdLevels.size()> kTables = {&kSse2, &kSsse3, &kSse41, &kAvx2};

} // namespace

// The level's underlying number indexes kTables directly, so SimdLevel's enumerators must stay in
// the table's order, 0 to 3.
const SimdKernels& KernelsFor(SimdLevel level) { return *kTables[static_cast<std::size_t>(level)]; }

const SimdKernels& Kernels()
{
    // A function-local static: the level is asked for once, on the first call (its initialisation
    // is thread-safe in C++), and every later call returns that same table.
    static const SimdKernels& chosen = KernelsFor(SimdLevelInUse());
    return chosen;
}

} // namespace ix::gfx
