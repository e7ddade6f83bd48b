#include "host/ThreadCount.h"

#include <windows.h>

#include <tlhelp32.h>

namespace ix::host {

int ProcessThreadCount()
{
    // A snapshot of every thread of the system; ours are those this process owns.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    const DWORD self = GetCurrentProcessId();
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == self) ++count;
    CloseHandle(snapshot);
    return count > 0 ? count : -1;
}

} // namespace ix::host
