#include "gfx/Parallel.h"

#include "gfx/WorkerThread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace ix::gfx {
namespace {

// One call's rows, claimed a band at a time through `next`. Bands of a fixed height
// (ParallelBands) are counted by `next`; otherwise (ParallelRows) `next` is the first row
// not yet claimed and each claim takes a share of the rows left, from `bandRows` up to
// `tallest` rows, so that the bands shrink towards the end and the threads finish together.
struct Job {
    const RowBand* body;
    int rows;
    int bandRows;
    int bands;       // 0: shares of the rows left
    int tallest = 0; // shares: the most rows one takes
    int threads = 1; // shares: the threads they are made for
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    int seats = 0;            // workers still to join, under the pool's lock
    std::exception_ptr error; // the first, under the pool's lock
};

// Set on a thread while it runs bands, so that a call from inside a band stays there.
thread_local bool runningBand = false;

int ThreadsFromEnvironment()
{
    if (const char* text = std::getenv("IX_THREADS")) {
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && value >= 1) return static_cast<int>(std::min<long>(value, kMaxThreads * 4));
    }
    return std::clamp(UsableProcessors(), 1, kMaxThreads);
}

class Pool {
public:
    static Pool& Instance()
    {
        static Pool pool;
        return pool;
    }

    ~Pool()
    {
        if (WorkersSurviveToExit()) Stop();
    }

    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    int Threads()
    {
        std::lock_guard lock(mutex_);
        return threads_;
    }

    std::int64_t MinBandWork()
    {
        std::lock_guard lock(mutex_);
        return minBandWork_;
    }

    void Configure(int threads, std::int64_t minBandWork)
    {
        std::lock_guard lock(mutex_);
        threads_ = threads > 0 ? threads : defaultThreads_;
        minBandWork_ = minBandWork;
    }

    // Hands the job to the workers and takes part; false when it must run alone.
    bool Run(Job& job, int helpers)
    {
        {
            std::unique_lock lock(mutex_);
            if (job_ || stopping_) return false;
            job.seats = helpers; // workers left from a larger count stay out
            job_ = &job;
            ++generation_; // never 0, the generation a new worker starts from
            JoinLeft();
            while (workers_ < helpers && !startFailed_) {
                // Room first: a worker that leaves must not need an allocation.
                joinable_.reserve(joinable_.size() + 1);
                left_.reserve(joinable_.size() + 1);
                ++workers_;
                std::thread thread;
                if (!StartWorkerThread(&Pool::WorkerEntry, this, thread)) {
                    --workers_;
                    startFailed_ = true; // this machine or host gives us no threads
                } else if (thread.joinable()) {
                    joinable_.push_back(std::move(thread));
                }
            }
            wake_.notify_all();
        }
        Work(job);
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return active_ == 0; });
        job_ = nullptr;
        return true;
    }

    void Stop()
    {
        std::unique_lock lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
        done_.wait(lock, [&] { return workers_ == 0; });
        JoinLeft();
        stopping_ = false;
        startFailed_ = false;
    }

    static void Work(Job& job)
    {
        runningBand = true;
        for (int first = 0, end = 0; Claim(job, first, end);) {
            if (job.failed) continue;
            try {
                (*job.body)(first, end);
            } catch (...) {
                Pool& pool = Instance();
                std::lock_guard lock(pool.mutex_);
                if (!job.error) job.error = std::current_exception();
                job.failed = true;
            }
        }
        runningBand = false;
    }

    // The next band's rows [first, end); false when every row has been claimed.
    static bool Claim(Job& job, int& first, int& end)
    {
        if (job.bands > 0) {
            const int band = job.next++;
            if (band >= job.bands) return false;
            first = band * job.bandRows;
            end = std::min(job.rows, first + job.bandRows);
            return true;
        }
        // Half of an even split of the rows left: a thread that got less processor time,
        // or started late, leaves the others only a short band to wait for at the end.
        first = job.next.load();
        do {
            if (first >= job.rows) return false;
            const int share = std::clamp((job.rows - first) / (2 * job.threads), job.bandRows, job.tallest);
            end = first + std::min(job.rows - first, share);
        } while (!job.next.compare_exchange_weak(first, end));
        return true;
    }

private:
    Pool() : defaultThreads_(ThreadsFromEnvironment()), threads_(defaultThreads_) {}

    static void WorkerEntry(void* pool) { static_cast<Pool*>(pool)->WorkerLoop(); }

    void WorkerLoop()
    {
        std::unique_lock lock(mutex_);
        // A new worker has seen no job yet: it joins the one it was started for.
        std::uint64_t seen = 0;
        for (;;) {
            const bool woken = wake_.wait_for(lock, std::chrono::seconds(kIdleSeconds),
                                              [&] { return stopping_ || (job_ && generation_ != seen); });
            if (!woken || stopping_) break;
            seen = generation_;
            if (job_->seats == 0) continue;
            Job& job = *job_;
            --job.seats;
            ++active_;
            lock.unlock();
            Work(job);
            lock.lock();
            if (--active_ == 0) done_.notify_all();
        }
        --workers_;
        left_.push_back(std::this_thread::get_id());
        done_.notify_all();
    }

    // Joins the workers that have left their loop (under the pool's lock). They hold the
    // lock no more and only return, so this waits for no more than their last steps.
    void JoinLeft()
    {
        for (const std::thread::id id : left_) {
            const auto thread = std::find_if(joinable_.begin(), joinable_.end(),
                                             [id](const std::thread& t) { return t.get_id() == id; });
            if (thread == joinable_.end()) continue; // a thread the platform keeps track of itself
            thread->join();
            joinable_.erase(thread);
        }
        left_.clear();
    }

    std::mutex mutex_;
    std::condition_variable wake_; // workers wait here for a job or the stop
    std::condition_variable done_; // callers wait here for workers to finish or leave
    const int defaultThreads_;
    int threads_;
    std::int64_t minBandWork_ = kMinBandWork;
    Job* job_ = nullptr;
    std::uint64_t generation_ = 0;
    int workers_ = 0;
    int active_ = 0;
    bool stopping_ = false;
    bool startFailed_ = false;
    std::vector<std::thread> joinable_; // the workers to join (Linux)
    std::vector<std::thread::id> left_; // workers that have left their loop, to be joined
};

} // namespace

int BandRows(int rows, std::int64_t rowCost)
{
    if (rows <= 1) return std::max(rows, 1);
    Pool& pool = Pool::Instance();
    const int threads = runningBand ? 1 : pool.Threads();
    const std::int64_t work = static_cast<std::int64_t>(rows) * std::max<std::int64_t>(rowCost, 1);
    const std::int64_t minBandWork = std::max<std::int64_t>(pool.MinBandWork(), 1);
    // A few bands per thread, so that a thread that got less processor time does not hold
    // the others up at the end.
    const std::int64_t bands =
        std::min<std::int64_t>({static_cast<std::int64_t>(threads) * 4, rows, work / minBandWork});
    if (threads <= 1 || bands <= 1) return rows;
    return static_cast<int>((rows + bands - 1) / bands);
}

void ParallelBands(int rows, int bandRows, const RowBand& body)
{
    ParallelBands(rows, bandRows, body, kMaxThreads * 4);
}

void ParallelBands(int rows, int bandRows, const RowBand& body, int maxThreads)
{
    if (rows <= 0) return;
    bandRows = std::clamp(bandRows, 1, rows);
    const int bands = (rows + bandRows - 1) / bandRows;
    const int threads = runningBand ? 1 : std::min(ParallelThreads(), maxThreads);
    if (bands == 1 || threads <= 1) {
        // Still band by band: a caller may rely on the borders it prepared.
        for (int first = 0; first < rows; first += bandRows) body(first, std::min(rows, first + bandRows));
        return;
    }
    Job job;
    job.body = &body;
    job.rows = rows;
    job.bandRows = bandRows;
    job.bands = bands;
    if (!Pool::Instance().Run(job, std::min(threads, bands) - 1)) {
        for (int first = 0; first < rows; first += bandRows) body(first, std::min(rows, first + bandRows));
        return;
    }
    if (job.error) std::rethrow_exception(job.error);
}

void ParallelRows(int rows, std::int64_t rowCost, const RowBand& body)
{
    const int bandRows = BandRows(rows, rowCost);
    const int threads = runningBand ? 1 : ParallelThreads();
    if (rows <= 0 || bandRows >= rows || threads <= 1) {
        ParallelBands(rows, bandRows, body);
        return;
    }
    // Bands made as the threads come for them, the last ones short: none shorter than
    // kFinestBandsPerThread bands per thread would be, nor holding less work than the
    // threshold of a band of its own, nor taller than BandRows' bands.
    const std::int64_t cost = std::max<std::int64_t>(rowCost, 1);
    const std::int64_t worthRows = (std::max<std::int64_t>(Pool::Instance().MinBandWork(), 1) + cost - 1) / cost;
    const int fewestRows = (rows + threads * kFinestBandsPerThread - 1) / (threads * kFinestBandsPerThread);
    Job job;
    job.body = &body;
    job.rows = rows;
    job.bandRows = static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(worthRows, fewestRows), bandRows));
    job.bands = 0;
    job.tallest = bandRows;
    job.threads = threads;
    if (!Pool::Instance().Run(job, threads - 1)) {
        ParallelBands(rows, bandRows, body, 1);
        return;
    }
    if (job.error) std::rethrow_exception(job.error);
}

int ParallelThreads() { return Pool::Instance().Threads(); }

void StopWorkers() { Pool::Instance().Stop(); }

ScopedParallelSettings::ScopedParallelSettings(int threads, std::int64_t minBandWork)
    : threads_(Pool::Instance().Threads()), minBandWork_(Pool::Instance().MinBandWork())
{
    Pool::Instance().Configure(threads, minBandWork);
}

ScopedParallelSettings::~ScopedParallelSettings() { Pool::Instance().Configure(threads_, minBandWork_); }

} // namespace ix::gfx
