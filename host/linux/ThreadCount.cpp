#include "host/ThreadCount.h"

#include <filesystem>
#include <system_error>

namespace ix::host {

int ProcessThreadCount()
{
    // One folder per thread of the process.
    std::error_code ec;
    int count = 0;
    for (std::filesystem::directory_iterator task("/proc/self/task", ec), end; !ec && task != end; task.increment(ec))
        ++count;
    return ec || count == 0 ? -1 : count;
}

} // namespace ix::host
