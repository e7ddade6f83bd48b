// ixbench's entry point: Google Benchmark's own, after the C library's allocator has been
// put into one fixed state for the whole run.
//
// Left alone, glibc serves a block of more than 128 KiB from fresh pages (mmap) until a
// larger block has been freed; from then on it serves blocks up to that size from its
// heap, whose pages are already mapped. So a row that allocates inside every call was
// timed by what had run before it: OpenCV's Canny took 54 ms in a run of its own and 28 ms
// after other rows, the difference being page faults. A process that runs for a while (a
// host with a publication open, a peer's user processing picture after picture) is in the
// second state, so the whole run starts in it: blocks below the largest threshold glibc
// accepts come from the heap, and what is freed stays in it. Every row, ours and the
// peers', is then timed the same way whatever ran before it. Buffers larger than that
// threshold are fresh pages for everyone.
#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstddef>

namespace {

void KeepHeapWarm()
{
#if defined(__GLIBC__)
    // 32 MiB is glibc's ceiling for 64-bit processes, 16 MiB for 32-bit ones; a value
    // above the ceiling is refused, so the larger is tried first.
    for (const std::size_t mib : {32u, 16u}) {
        if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(mib << 20)) == 1) break;
    }
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
}

} // namespace

int main(int argc, char** argv)
{
    KeepHeapWarm();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
