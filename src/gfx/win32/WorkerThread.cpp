#include "gfx/WorkerThread.h"

#include <windows.h>

#include <bit>
#include <memory>

namespace ix::gfx {
namespace {

struct Start {
    WorkerMain main;
    void* argument;
    HMODULE module;
};

// The module's reference taken at the start is given back by FreeLibraryAndExitThread,
// which does not return into code of the module: the DLL may be unloaded the moment the
// last worker has left it.
DWORD WINAPI ThreadMain(LPVOID parameter)
{
    HMODULE module = nullptr;
    {
        std::unique_ptr<Start> start(static_cast<Start*>(parameter));
        module = start->module;
        start->main(start->argument);
    }
    FreeLibraryAndExitThread(module, 0);
}

} // namespace

bool StartWorkerThread(WorkerMain main, void* argument, std::thread& /*joinable*/) noexcept
{
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&ThreadMain), &module))
        return false;
    std::unique_ptr<Start> start;
    try {
        start = std::make_unique<Start>(Start{main, argument, module});
    } catch (...) {
        FreeLibrary(module);
        return false;
    }
    HANDLE thread = CreateThread(nullptr, 0, &ThreadMain, start.get(), 0, nullptr);
    if (!thread) {
        FreeLibrary(module);
        return false;
    }
    start.release(); // the thread owns it now
    CloseHandle(thread);
    return true;
}

int UsableProcessors() noexcept
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return std::popcount(static_cast<std::uintptr_t>(process));
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}

bool WorkersSurviveToExit() noexcept { return false; }

} // namespace ix::gfx
