// WorkerThread: the platform's part of the parallel pool (Parallel.h): starting a worker
// thread and counting the processors the process may use.
#pragma once

#include <thread>

namespace ix::gfx {

using WorkerMain = void (*)(void* argument);

// The name a worker thread carries where the system keeps thread names (Linux).
inline constexpr char kWorkerName[] = "ix-worker";

// Runs main(argument) on a new thread; false when no thread could be created. On Linux
// `joinable` receives the thread, which the pool joins once main has returned: a library
// that is unloaded must not have a thread still leaving its code. On Windows the thread
// keeps the module that holds our code loaded until it has left it, and `joinable` stays
// empty.
bool StartWorkerThread(WorkerMain main, void* argument, std::thread& joinable) noexcept;

// The processors this process may run on (at least 1).
int UsableProcessors() noexcept;

// Whether workers still exist while static objects are destroyed at process exit:
// on Windows the system has ended them by then, and waiting for them would never end.
bool WorkersSurviveToExit() noexcept;

} // namespace ix::gfx
