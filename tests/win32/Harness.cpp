/*
 * Runs one registered test case per process. Each IX_CASE registrar adds its function to a
 * name-keyed map during static initialization; main picks a case from the command line, calls it,
 * and prints passed or FAILED from the count that ReportFailure raises. Before any case runs, main
 * installs a crash filter that exits with code 2 and starts a watchdog thread that exits with code
 * 3 after 60 seconds. A crash or a hang therefore ends the process with its own exit code instead
 * of a dialog or a stuck run.
 */
#include "win32/Harness.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <string>

#include "win32/Probe.h"

namespace ixwin {
namespace {

constexpr DWORD kWatchdogMilliseconds = 60'000;

// A function-local static, so registrars in any translation unit can add cases during static
// initialization whatever order those units are initialized in.
std::map<std::string, CaseFunction>& Cases()
{
    static std::map<std::string, CaseFunction> cases;
    return cases;
}

int& Failures()
{
    static int failures = 0;
    return failures;
}

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info)
{
    std::printf("CRASH: exception 0x%08lx at %p\n", info->ExceptionRecord->ExceptionCode,
                info->ExceptionRecord->ExceptionAddress);
    std::fflush(stdout);
    // ExitProcess ends the process at once, so the filter never returns a value and no later
    // handler runs.
    ExitProcess(2);
}

DWORD WINAPI Watchdog(void*)
{
    // The watchdog starts before the case and is never cancelled, so any case running past 60
    // seconds ends with exit code 3, even one that would have passed.
    Sleep(kWatchdogMilliseconds);
    std::printf("HANG: the case did not finish within %lu ms\n", kWatchdogMilliseconds);
    std::fflush(stdout);
    ExitProcess(3);
}

} // namespace

CaseRegistrar::CaseRegistrar(const char* name, CaseFunction function) { Cases()[name] = function; }

void ReportFailure(const char* file, int line, const std::string& what)
{
    ++Failures();
    std::printf("%s:%d: %s\n", file, line, what.c_str());
}

} // namespace ixwin

int main(int argc, char** argv)
{
    SetUnhandledExceptionFilter(&ixwin::ReportCrash);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    // Only the handle is closed; the thread keeps running until the process exits.
    CloseHandle(CreateThread(nullptr, 0, &ixwin::Watchdog, nullptr, 0, nullptr));

    // Checked with >= 2 so that RunProbe receives any further arguments, before the usage check
    // below can reject them.
    if (argc >= 2 && std::strcmp(argv[1], "--probe") == 0) return ixwin::RunProbe(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const auto& entry : ixwin::Cases()) std::printf("%s\n", entry.first.c_str());
        return 0;
    }
    if (argc != 3 || std::strcmp(argv[1], "--case") != 0) {
        std::printf("usage: ixwintest --case NAME | --list\n");
        return 1;
    }
    const auto found = ixwin::Cases().find(argv[2]);
    if (found == ixwin::Cases().end()) {
        std::printf("no case %s\n", argv[2]);
        return 1;
    }
    try {
        found->second();
    } catch (const std::exception& error) {
        // An exception derived from std::exception that escapes the case counts as one failure,
        // and the result line is still printed.
        ixwin::ReportFailure(__FILE__, __LINE__, std::string("exception: ") + error.what());
    }
    std::printf("%s: %s\n", argv[2], ixwin::Failures() == 0 ? "passed" : "FAILED");
    // Exit code 0 means every check passed, 1 means at least one failed; 2 and 3 come from the
    // crash filter and the watchdog.
    return ixwin::Failures() == 0 ? 0 : 1;
}
