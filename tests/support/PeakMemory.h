// PeakMemory: how much memory a piece of work makes the process hold at its peak.
//
// The work runs in a forked child, so a runaway allocation cannot disturb the test
// process and the child's peak resident size belongs to the work alone. Used by the tests
// that prove an input is refused before it costs what it declares, not after.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>

namespace ixtest {

inline std::int64_t ResidentBytes()
{
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<std::int64_t>(resident) * sysconf(_SC_PAGESIZE);
}

// The growth of the peak resident size while `work` ran, or nothing when the child did
// not come back normally (an exception out of `work`, a crash, a sanitizer report).
inline std::optional<std::int64_t> PeakGrowth(const std::function<void()>& work)
{
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        close(fds[0]);
        const std::int64_t start = ResidentBytes();
        try {
            work();
        } catch (...) {
            _exit(2);
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const std::int64_t growth = static_cast<std::int64_t>(usage.ru_maxrss) * 1024 - start;
        const bool written = write(fds[1], &growth, sizeof growth) == static_cast<ssize_t>(sizeof growth);
        _exit(written ? 0 : 1); // no destructors, no leak check of the parent's objects
    }
    close(fds[1]);
    std::int64_t growth = 0;
    const ssize_t n = read(fds[0], &growth, sizeof growth);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (n != static_cast<ssize_t>(sizeof growth) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return growth;
}

constexpr std::int64_t kMiB = std::int64_t{1} << 20;

} // namespace ixtest
