#include "gfx/codecs/linux/IsolatedDecode.h"

#include "gfx/GfxError.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <limits>

#include <fcntl.h>
#include <poll.h>
#include <span>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/uio.h>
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

// What the child sends after its output when the work succeeded.
constexpr std::uint32_t kFinished = 0x49584f4b; // "IXOK"
// The pipe's capacity asked for (the unprivileged maximum by default): fewer turns
// between the two processes than the 64 KiB a pipe starts with.
constexpr int kPipeBytes = 1 << 20;

// One owner for a file descriptor.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    void Close()
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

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

[[noreturn]] void RunChild(const std::function<bool(IsolatedDecode::Sender&)>& work, int fd,
                           const IsolatedDecode::Limits& limits)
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
    IsolatedDecode::Sender sender(fd);
    bool done = false;
    try {
        done = work(sender);
    } catch (...) {
        done = false;
    }
    if (done) {
        const std::uint32_t mark = kFinished;
        done = sender.Send(std::span(reinterpret_cast<const std::uint8_t*>(&mark), sizeof mark));
    }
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

    int Fd() const { return fd_; }

    // Ends the child. Through the descriptor where there is one: a child reaped by the
    // kernel (a host that ignores SIGCHLD) leaves its process id free for another process.
    void Kill(pid_t child) const
    {
        if (fd_ >= 0 && (::syscall(SYS_pidfd_send_signal, fd_, SIGKILL, nullptr, 0) == 0 || errno != ENOSYS)) return;
        ::kill(child, SIGKILL);
    }

private:
    int fd_;
};

// Waits for the child until `deadline`; true when it ended by itself (exited 0, or was
// reaped by someone else), false when it failed or had to be killed.
bool Await(pid_t child, const ChildEnd& end, std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
    nanoseconds delay = milliseconds(1);
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(child, &status, WNOHANG);
        if (r == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (r < 0 && errno != EINTR) return errno == ECHILD; // reaped elsewhere: the mark decides
        const auto now = steady_clock::now();
        if (now >= deadline) {
            end.Kill(child);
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

bool IsolatedDecode::Sender::Send(std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

bool IsolatedDecode::Sender::Lend(std::span<const std::uint8_t> bytes)
{
    return LendRows(bytes.data(), bytes.size(), bytes.size(), bytes.empty() ? 0 : 1);
}

bool IsolatedDecode::Sender::LendRows(const std::uint8_t* first, std::size_t stride, std::size_t rowBytes,
                                      std::size_t rows)
{
    // The rows not yet sent, a batch of them at a time; `sent` counts the bytes of the
    // batch's first row that went with an earlier call.
    constexpr std::size_t kBatch = 256;
    if (rowBytes == 0) return true;
    std::size_t row = 0, sent = 0;
    while (splice_ && row < rows) {
        iovec batch[kBatch];
        const std::size_t count = std::min(kBatch, rows - row);
        for (std::size_t i = 0; i < count; ++i)
            batch[i] = {const_cast<std::uint8_t*>(first + (row + i) * stride), rowBytes};
        batch[0].iov_base = static_cast<std::uint8_t*>(batch[0].iov_base) + sent;
        batch[0].iov_len -= sent;
        const ssize_t n = ::vmsplice(fd_, batch, count, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EPIPE) return false;
        if (n <= 0) {
            splice_ = false; // a system (or filter) without vmsplice: copy instead
            break;
        }
        std::size_t done = sent + static_cast<std::size_t>(n);
        row += done / rowBytes;
        sent = done % rowBytes;
    }
    for (; row < rows; ++row, sent = 0)
        if (!Send(std::span(first + row * stride + sent, rowBytes - sent))) return false;
    return true;
}

std::span<std::uint8_t> IsolatedDecode::Sender::Scratch(std::size_t bytes)
{
    // Where the system gives huge pages only on request, ask: a 2 MiB page costs about
    // one fault where 4 KiB pages cost 512. They are given for whole aligned 2 MiB
    // spans of the mapping, so it starts at such a boundary.
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    if (bytes == 0 || bytes > SIZE_MAX - kHuge) return {};
    void* p = ::mmap(nullptr, bytes + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return {};
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    auto* start = reinterpret_cast<std::uint8_t*>((at + kHuge - 1) & ~(kHuge - 1));
    ::madvise(start, bytes, MADV_HUGEPAGE);
    return {start, bytes};
}

bool IsolatedDecode::Receiver::Receive(std::span<std::uint8_t> into)
{
    return ReceiveRows(into.data(), into.size(), into.size(), into.empty() ? 0 : 1);
}

bool IsolatedDecode::Receiver::ReceiveRows(std::uint8_t* first, std::size_t stride, std::size_t rowBytes,
                                           std::size_t rows)
{
    using namespace std::chrono;
    // The rows not yet filled, a batch of them at a time (the pipe is read without
    // blocking; poll waits when it is empty); `got` counts the bytes of the first row
    // already filled.
    constexpr std::size_t kBatch = 256;
    if (rowBytes == 0) return true;
    std::size_t row = 0, got = 0;
    while (row < rows) {
        iovec batch[kBatch];
        const std::size_t count = std::min(kBatch, rows - row);
        for (std::size_t i = 0; i < count; ++i) batch[i] = {first + (row + i) * stride, rowBytes};
        batch[0].iov_base = static_cast<std::uint8_t*>(batch[0].iov_base) + got;
        batch[0].iov_len -= got;
        const ssize_t n = ::readv(fd_, batch, static_cast<int>(count));
        if (n > 0) {
            const std::size_t done = got + static_cast<std::size_t>(n);
            row += done / rowBytes;
            got = done % rowBytes;
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) return false; // the end of the data
        const auto left = deadline_ - steady_clock::now();
        if (left <= nanoseconds::zero()) return false;
        // The child's end too: a sibling forked by another thread meanwhile may hold the
        // pipe's write end open, so that a crashed child brings no end of data.
        pollfd wait[2] = {{fd_, POLLIN, 0}, {childEnd_, POLLIN, 0}};
        const auto ms = std::min<milliseconds::rep>(ceil<milliseconds>(left).count(), 60000);
        const int ready = ::poll(wait, childEnd_ >= 0 ? 2 : 1, static_cast<int>(ms));
        if (ready < 0 && errno != EINTR) return false;
        // Ended with nothing more to read.
        if (ready > 0 && (wait[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0 && wait[1].revents != 0) return false;
    }
    return true;
}

namespace {

// The whole pages of `memory` left out of the children forked while it lives (in a
// child, which has no such pages, its end does nothing).
class LeftOutOfChildren {
public:
    explicit LeftOutOfChildren(std::span<std::uint8_t> memory)
    {
        const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        const auto begin = (reinterpret_cast<std::uintptr_t>(memory.data()) + page - 1) & ~(page - 1);
        const auto end = (reinterpret_cast<std::uintptr_t>(memory.data()) + memory.size()) & ~(page - 1);
        if (memory.empty() || end <= begin) return;
        start_ = reinterpret_cast<void*>(begin);
        bytes_ = end - begin;
        if (::madvise(start_, bytes_, MADV_DONTFORK) != 0) bytes_ = 0;
    }
    ~LeftOutOfChildren()
    {
        if (bytes_ != 0) ::madvise(start_, bytes_, MADV_DOFORK);
    }
    LeftOutOfChildren(const LeftOutOfChildren&) = delete;
    LeftOutOfChildren& operator=(const LeftOutOfChildren&) = delete;

private:
    void* start_ = nullptr;
    std::size_t bytes_ = 0;
};

} // namespace

bool IsolatedDecode::Run(const std::function<bool(Sender&)>& work, const std::function<bool(Receiver&)>& receive,
                         const Limits& limits, std::span<std::uint8_t> destination)
{
    const auto deadline = std::chrono::steady_clock::now() + limits.timeout;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    Descriptor input(ends[0]), output(ends[1]);
    if (::fcntl(input.Get(), F_SETFL, O_NONBLOCK) != 0) return false;
    ::fcntl(output.Get(), F_SETPIPE_SZ, kPipeBytes); // the default capacity serves too
    pid_t child = -1;
    {
        const LeftOutOfChildren leftOut(destination);
        child = ::fork();
    }
    if (child < 0) return false;
    if (child == 0) {
        input.Close();
        RunChild(work, output.Get(), limits);
    }
    output.Close();
    const ChildEnd end(child);
    Receiver receiver(input.Get(), end.Fd(), deadline);
    bool received = false;
    try {
        std::uint32_t mark = 0;
        received = receive(receiver) &&
                   receiver.Receive(std::span(reinterpret_cast<std::uint8_t*>(&mark), sizeof mark)) &&
                   mark == kFinished;
    } catch (...) {
        end.Kill(child);
        Await(child, end, deadline);
        throw;
    }
    // A child that sent something else, or more than was received, is not waited for.
    if (!received) end.Kill(child);
    const bool ended = Await(child, end, deadline);
    return received && ended;
}

} // namespace ix::gfx::codecs
