// Parallel: a picture's rows split into bands over a small pool of worker threads.
//
// ParallelRows(rows, rowCost, body) calls body(first, end) for bands of consecutive rows
// that together cover [0, rows) once each, and returns when all have run. Bands run at
// the same time, so body must write only its own rows and read nothing another band
// writes; then the result is the same bytes whatever the number of threads. The bands
// are cut as the threads come for them, each a share of the rows left, so they shrink
// towards the end: a thread that started late or lost the processor for a while leaves
// the others only a short band to wait for. Where they fall is therefore not fixed.
//
// Work below a threshold (rows × rowCost, in pixel operations) runs on the calling thread
// in one band: a thread's start and hand-over cost more than small work brings. The
// calling thread always takes part. The first exception a band throws is carried back
// and rethrown to the caller once every started band has ended; bands not yet started
// are skipped. A call made from inside a band, or while another thread's call is
// running, runs on its own thread alone (never waiting on the pool).
//
// Threads: the processor count the process may use (its affinity), at most kMaxThreads;
// the environment variable IX_THREADS sets it (1: no workers). Workers start on first
// use, end after kIdleSeconds without work, never call the host or touch a window and
// hold the pool's lock only to pick up or hand back a job. Where no thread can be
// created the work runs on the calling thread. StopWorkers ends them all (the plug-in's
// "close all" message); the next call starts them again.
#pragma once

#include <cstdint>
#include <functional>

namespace ix::gfx {

inline constexpr int kMaxThreads = 16;
inline constexpr int kIdleSeconds = 10;
// The least work (pixel operations) worth a band of its own.
inline constexpr std::int64_t kMinBandWork = 1 << 16;
// ParallelRows' shortest bands: the rows split in this many bands per thread (unless
// that is less than kMinBandWork). A band is claimed with one atomic step.
inline constexpr int kFinestBandsPerThread = 16;

using RowBand = std::function<void(int first, int end)>;

void ParallelRows(int rows, std::int64_t rowCost, const RowBand& body);

// The same in two steps, for work that must prepare each border between bands first:
// BandRows gives a height of bands for the work now (a few bands per thread; rows: one
// band, where ParallelRows too runs it on the calling thread), and ParallelBands runs
// bands of exactly that height (the last may be shorter).
int BandRows(int rows, std::int64_t rowCost);
void ParallelBands(int rows, int bandRows, const RowBand& body);
// The same on at most maxThreads threads at once (the caller's included), for bands that
// each hold much memory (ThreadsWithinMemory).
void ParallelBands(int rows, int bandRows, const RowBand& body, int maxThreads);

// The number of threads (callers included) a large job is spread over now.
int ParallelThreads();

// Ends every worker and waits until they have left. Must not be called from a band.
void StopWorkers();

// Tests and benchmarks: the thread count and the threshold for as long as it lives
// (threads 0: the default; minBandWork 0: every band worth a thread).
class ScopedParallelSettings {
public:
    ScopedParallelSettings(int threads, std::int64_t minBandWork);
    ~ScopedParallelSettings();
    ScopedParallelSettings(const ScopedParallelSettings&) = delete;
    ScopedParallelSettings& operator=(const ScopedParallelSettings&) = delete;

private:
    int threads_;
    std::int64_t minBandWork_;
};

} // namespace ix::gfx
