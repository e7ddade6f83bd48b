#include "gfx/codecs/linux/IsolatedDecode.h"

#include "gfx/GfxError.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <limits>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace ix::gfx::codecs {

namespace {

// AddressSanitizer reserves terabytes of shadow memory up front: under it an address
// space limit would make every allocation fail.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// The mapping starts with the child's finished mark; the output follows, aligned.
constexpr std::size_t kHeader = 64;
constexpr std::uint32_t kFinished = 0x49584f4b; // "IXOK"

std::uint32_t* Mark(std::uint8_t* mapping) { return reinterpret_cast<std::uint32_t*>(mapping); }

// The child's address space now, from /proc/self/statm (async-signal-safe calls only);
// 0 when it cannot be read.
std::uint64_t AddressSpaceInUse()
{
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[64];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    std::uint64_t pages = 0;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
        pages = pages * 10 + static_cast<std::uint64_t>(text[i] - '0');
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

[[noreturn]] void RunChild(const std::function<bool(std::span<std::uint8_t>)>& work, std::uint8_t* mapping,
                           std::size_t bytes, const IsolatedDecode::Limits& limits)
{
    for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) std::signal(fault, SIG_DFL);
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
    }
    if (const std::uint64_t inUse = kAddressSanitizer ? 0 : AddressSpaceInUse(); inUse != 0) {
        // A 32-bit process's limit is 32 bits wide: a cap beyond it is no cap at all.
        const std::uint64_t wanted = inUse + limits.memoryBudget;
        const rlim_t limit = wanted >= std::numeric_limits<rlim_t>::max() ? RLIM_INFINITY : static_cast<rlim_t>(wanted);
        const rlimit cap{limit, limit};
        ::setrlimit(RLIMIT_AS, &cap);
    }
    // The output's pages in one call rather than a fault for each as the decoder
    // reaches it (where the system has MADV_POPULATE_WRITE; otherwise they fault in).
    ::madvise(mapping, kHeader + bytes, MADV_POPULATE_WRITE);
    bool done = false;
    try {
        done = work(std::span<std::uint8_t>(mapping + kHeader, bytes));
    } catch (...) {
        done = false;
    }
    if (done) __atomic_store_n(Mark(mapping), kFinished, __ATOMIC_RELEASE);
    ::_exit(done ? 0 : 1);
}

void Sleep(std::chrono::nanoseconds span)
{
    timespec t{static_cast<time_t>(span.count() / 1000000000), static_cast<long>(span.count() % 1000000000)};
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

// A descriptor that becomes readable when the child ends (pidfd_open, Linux 5.3), so that
// the wait ends with the child instead of at the next of a series of naps; -1 where the
// system has none.
class ChildEnd {
public:
    explicit ChildEnd(pid_t child) : fd_(static_cast<int>(::syscall(SYS_pidfd_open, child, 0))) {}
    ~ChildEnd()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    ChildEnd(const ChildEnd&) = delete;
    ChildEnd& operator=(const ChildEnd&) = delete;

    // Waits at most `span` for the child's end; false when there is no descriptor to wait on.
    bool Wait(std::chrono::nanoseconds span) const
    {
        if (fd_ < 0) return false;
        pollfd end{fd_, POLLIN, 0};
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(span).count();
        ::poll(&end, 1, static_cast<int>(std::min<std::chrono::milliseconds::rep>(ms, 60000)));
        return true;
    }

private:
    int fd_;
};

// Waits for the child until `deadline`; true when it ended by itself (exited 0, or was
// reaped by someone else), false when it failed or had to be killed.
bool Await(pid_t child, std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
    const ChildEnd end(child);
    nanoseconds delay = milliseconds(1);
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(child, &status, WNOHANG);
        if (r == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (r < 0 && errno != EINTR) return errno == ECHILD; // reaped elsewhere: the mark decides
        const auto now = steady_clock::now();
        if (now >= deadline) {
            ::kill(child, SIGKILL);
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            return false;
        }
        if (end.Wait(deadline - now)) continue;
        Sleep(std::min<nanoseconds>(delay, deadline - now));
        delay = std::min<nanoseconds>(delay * 2, milliseconds(20));
    }
}

} // namespace

IsolatedDecode::IsolatedDecode(std::size_t bytes) : bytes_(bytes)
{
    if (bytes > SIZE_MAX - kHeader) throw GfxError("out of memory for a decode");
    mapped_ = kHeader + bytes;
    void* p = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw GfxError("out of memory for a decode");
    mapping_ = static_cast<std::uint8_t*>(p);
}

IsolatedDecode::~IsolatedDecode() { ::munmap(mapping_, mapped_); }

bool IsolatedDecode::Run(const std::function<bool(std::span<std::uint8_t>)>& work, const Limits& limits)
{
    __atomic_store_n(Mark(mapping_), 0u, __ATOMIC_RELEASE);
    const auto deadline = std::chrono::steady_clock::now() + limits.timeout;
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) RunChild(work, mapping_, bytes_, limits);
    const bool ended = Await(child, deadline);
    return ended && __atomic_load_n(Mark(mapping_), __ATOMIC_ACQUIRE) == kFinished;
}

std::span<const std::uint8_t> IsolatedDecode::Output() const { return {mapping_ + kHeader, bytes_}; }

} // namespace ix::gfx::codecs
