/*
 * Linux side of the worker pool: starts named threads, counts the processors this process may run
 * on, and reports that workers survive to process exit.
 */
#include "gfx/WorkerThread.h"

#include <pthread.h>
#include <sched.h>

#include <thread>
#include <utility>

namespace ix::gfx {

bool StartWorkerThread(WorkerMain main, void* argument, std::thread& joinable) noexcept
{
    // std::thread throws when it cannot start a thread. The exception is turned into false, and
    // joinable is left as it was.
    try {
        std::thread worker(main, argument);
        // Named, so that a debugger, top or a test tells the pool's threads apart.
        pthread_setname_np(worker.native_handle(), kWorkerName);
        joinable = std::move(worker);
        return true;
    } catch (...) {
        return false;
    }
}

int UsableProcessors() noexcept
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask limits the count to the processors this process may use. If the call fails
    // or reports none, hardware_concurrency is used, and 1 if that is unknown.
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return count;
    }
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? static_cast<int>(hardware) : 1;
}

bool WorkersSurviveToExit() noexcept { return true; }

} // namespace ix::gfx
