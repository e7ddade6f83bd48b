// SimdKernels: the one table of the pixel loops that are built once per instruction set,
// filled once from the processor's features (CpuFeatures.h).
//
// Each loop is written once in its operation's file: a body the compiler vectorises, or
// one written for vector lanes of any width, and compiled there for each instruction set
// with a target attribute, as a function of that set's namespace (sse2::, ssse3::,
// sse41::, avx2::) declared below. A loop a set does not speed up has no function of its own in
// it: that set's table keeps the narrower one. The operations call the loops through
// Kernels(); the tests run every level's table that the processor has (KernelsFor) and
// compare the bytes with the SSE2 floor's.
//
// SSE2 is the floor of both targets (the 32-bit plug-in's processors all have it); the
// wider functions are built on every x86 target, the 32-bit one too, and run only when
// CpuFeatures says the processor and the system support them.
#pragma once

#include "gfx/Color.h"
#include "gfx/CpuFeatures.h"

#include <cstddef>
#include <cstdint>

namespace ix::gfx {

struct KernelTaps;
struct LensSource;
struct RowWords;

// The loops' signatures, one line each, in the order of the table below.
// clang-format off
using InvertBytesFn = void(std::uint8_t* p, std::size_t n);
using AddTapFn = void(std::int32_t* acc, const std::uint8_t* s, std::int32_t k, std::size_t n);
using PickBytesFn = void(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b, const std::uint8_t* c, std::size_t n);
using SharpenRunFn = void(std::uint8_t* out, const std::uint8_t* soft, int n, int amount);
using GreyRowFn = void(const Bgr* src, float* g, std::int32_t* luma, int w);
using SobelRowFn = void(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down, std::uint8_t* out, int from, int to);
using ColumnTapsFn = void(const std::uint8_t* const* rows, const std::int32_t* pairs, int taps, std::uint8_t* d, std::size_t bytes);
using PixelTapsFn = void(const std::uint8_t* s, const std::int32_t* start, const std::int32_t* pairs, int taps, std::uint8_t* d, int count);
using BilinearRowFn = void(const std::uint8_t* base, std::size_t stride, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv, std::uint8_t* out, int count);
using NearestRowFn = void(const std::uint8_t* base, std::size_t stride, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv, std::uint8_t* out, int count);
using BoxSumTapsFn = void(const std::uint8_t* pad, int step, int taps, std::uint16_t* acc, std::size_t n);
using BoxDivideFn = void(const std::uint16_t* acc, std::uint8_t* out, std::size_t n, int r, float inv);
using BoxColumnFn = void(std::int32_t* sum, const std::uint8_t* add, const std::uint8_t* sub, std::uint8_t* out, std::size_t n, int r, float inv);
using BoxColumn16Fn = void(std::uint16_t* sum, const std::uint8_t* add, const std::uint8_t* sub, std::uint8_t* out, std::size_t n, int r, std::uint16_t mul, int shift);
using BoxTaps16Fn = void(const std::uint8_t* const* at, int taps, std::uint8_t* out, std::size_t n, int r, std::uint16_t mul, int shift);
using CloseRowFn = void(const std::uint8_t* p, std::uint8_t* out, int w, const std::uint8_t* lo, const std::uint8_t* span);
using LensRowFn = void(const LensSource& lens, Bgr* out, int y, int x0, int x1);
using KernelRowFn = void(const KernelTaps& taps, int divisor, int bias, std::uint8_t* out, std::size_t n);
using AboveWordsFn = std::size_t(const float* s, int n, const std::int32_t* t, RowWords& out);
using EdgeSignsFn = void(const float* smooth, const float* grey, const std::int32_t* luma, float* out, int w);
using EdgeWindowFn = void(const std::uint32_t* in, const std::uint32_t* out, std::int32_t* const (&col)[3], std::uint32_t* const (&total)[3], int w, bool joined);
using EdgeInsideFn = std::uint32_t(const std::uint32_t* up, const std::uint32_t* at, const std::uint32_t* down, const std::uint32_t* all, const std::uint32_t* pos, const std::uint32_t* count, float* out, int from, int to, int half, std::int32_t area, bool joined);
using SpreadDownFn = void(const std::uint64_t* joinable, std::uint64_t* edge, const std::uint64_t* prev, std::uint64_t* tops, std::size_t words);
using IsefInterleaveFn = void(const float* const* rows, int w, float* out);
using IsefSmoothRowsFn = void(float* rows, int w, float b, float* scratch, const float* from, const float* to);
using IsefRowStatesFn = void(const float* rows, int w, float b, const int* cuts, int n, float* from, float* to);
using IsefColumnsFn = void(const float* rows, int count, int w, float b, bool end, float* state, float* const* out);
using IsefBothFn = void(const float* rows, int count, int w, float b, bool first, bool last, float* causal, float* anticausal, float* const* out);
using ExpandCoverageFn = void(const std::uint8_t* a, std::uint8_t* cov, int n);
// clang-format on

struct SimdKernels {
    InvertBytesFn* invertBytes;       // ops/Negative
    AddTapFn* addTap;                 // ops/Relief
    PickBytesFn* maxBytes;            // ops/Morphology
    PickBytesFn* minBytes;            // ops/Morphology
    SharpenRunFn* sharpenRun;         // ops/Sharpen
    GreyRowFn* greyRow;               // ops/EdgeDetect
    SobelRowFn* sobelRow;             // ops/Sobel
    ColumnTapsFn* columnTaps;         // Resample
    PixelTapsFn* pixelTaps;           // Resample
    BilinearRowFn* bilinearRow;       // BilinearRow
    NearestRowFn* nearestRow;         // NearestRow
    BoxSumTapsFn* boxSumTaps;         // BoxBlur
    BoxDivideFn* boxDivide;           // BoxBlur
    BoxColumnFn* boxColumn;           // BoxBlur
    BoxColumn16Fn* boxColumn16;       // BoxBlur
    BoxTaps16Fn* boxTaps16;           // BoxBlur
    CloseRowFn* closeRow;             // view/MagicWand
    LensRowFn* lensRow;               // ops/distort/LensRow
    KernelRowFn* kernelRow;           // ops/relief/KernelRow
    AboveWordsFn* aboveWords;         // ops/edge/EdgeMap
    EdgeSignsFn* edgeSigns;           // ops/edge/EdgeStrength
    EdgeWindowFn* edgeWindow;         // ops/edge/EdgeStrength
    EdgeInsideFn* edgeInside;         // ops/edge/EdgeStrength
    SpreadDownFn* spreadDown;         // ops/edge/EdgeSweep
    IsefInterleaveFn* isefInterleave; // ops/edge/Isef
    IsefSmoothRowsFn* isefSmoothRows; // ops/edge/Isef
    IsefRowStatesFn* isefRowStates;   // ops/edge/Isef
    IsefColumnsFn* isefCausal;        // ops/edge/Isef
    IsefBothFn* isefBoth;             // ops/edge/Isef
    ExpandCoverageFn* expandCoverage; // Blend
};

// The table of the level in use (SimdLevelInUse), chosen once.
const SimdKernels& Kernels();

// The table of any level, for the tests that compare the levels' bytes. Calling one
// whose level the processor lacks is an illegal instruction: ask ProcessorSimdLevel first.
const SimdKernels& KernelsFor(SimdLevel level);

// Each instruction set's functions, defined in the operations' files.
namespace sse2 {
InvertBytesFn InvertBytes;
AddTapFn AddTap;
PickBytesFn MaxBytes, MinBytes;
SharpenRunFn SharpenRun;
GreyRowFn GreyRow;
SobelRowFn SobelRow;
ColumnTapsFn ColumnTaps;
PixelTapsFn PixelTaps;
BilinearRowFn BilinearRow;
NearestRowFn NearestRow;
BoxSumTapsFn BoxSumTaps;
BoxDivideFn BoxDivide;
BoxColumnFn BoxColumn;
BoxColumn16Fn BoxColumn16;
BoxTaps16Fn BoxTaps16;
CloseRowFn CloseRow;
LensRowFn LensRow;
KernelRowFn KernelRow;
AboveWordsFn AboveWords;
EdgeSignsFn EdgeSigns;
EdgeWindowFn EdgeWindow;
EdgeInsideFn EdgeInside;
SpreadDownFn SpreadDown;
IsefInterleaveFn IsefInterleave;
IsefSmoothRowsFn IsefSmoothRows;
IsefRowStatesFn IsefRowStates;
IsefColumnsFn IsefCausal;
IsefBothFn IsefBoth;
ExpandCoverageFn ExpandCoverage;
} // namespace sse2

namespace ssse3 {
SharpenRunFn SharpenRun;
PixelTapsFn PixelTaps;
ExpandCoverageFn ExpandCoverage;
} // namespace ssse3

namespace sse41 {
AddTapFn AddTap;
} // namespace sse41

namespace avx2 {
InvertBytesFn InvertBytes;
AddTapFn AddTap;
PickBytesFn MaxBytes, MinBytes;
SharpenRunFn SharpenRun;
GreyRowFn GreyRow;
SobelRowFn SobelRow;
ColumnTapsFn ColumnTaps;
PixelTapsFn PixelTaps;
BilinearRowFn BilinearRow;
NearestRowFn NearestRow;
BoxSumTapsFn BoxSumTaps;
BoxDivideFn BoxDivide;
BoxColumnFn BoxColumn;
BoxColumn16Fn BoxColumn16;
BoxTaps16Fn BoxTaps16;
CloseRowFn CloseRow;
LensRowFn LensRow;
KernelRowFn KernelRow;
AboveWordsFn AboveWords;
EdgeSignsFn EdgeSigns;
EdgeWindowFn EdgeWindow;
EdgeInsideFn EdgeInside;
SpreadDownFn SpreadDown;
IsefInterleaveFn IsefInterleave;
IsefSmoothRowsFn IsefSmoothRows;
IsefRowStatesFn IsefRowStates;
IsefColumnsFn IsefCausal;
IsefBothFn IsefBoth;
} // namespace avx2

} // namespace ix::gfx
