// IsolatedDecode: work run in a child process hands its output back when it finishes,
// and every way it can fail (returning false, throwing, crashing, aborting, running past
// the timeout, going beyond its memory budget, sending less or more than is received)
// gives false while this process goes on.
#include "gfx/codecs/linux/IsolatedDecode.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define IX_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define IX_TEST_ASAN 1
#endif
#endif

namespace ix::gfx::codecs {
namespace {

using namespace std::chrono_literals;

using Sender = IsolatedDecode::Sender;
using Receiver = IsolatedDecode::Receiver;

IsolatedDecode::Limits Quick()
{
    IsolatedDecode::Limits limits;
    limits.timeout = 200ms;
    return limits;
}

// Receives `bytes` bytes into `into` (resized), for the cases that only need the work's outcome.
std::function<bool(Receiver&)> ReceiveInto(std::vector<std::uint8_t>& into, std::size_t bytes)
{
    into.assign(bytes, 0);
    return [&into](Receiver& in) { return in.Receive(into); };
}

bool RunWork(bool (*work)(Sender&), const IsolatedDecode::Limits& limits)
{
    std::vector<std::uint8_t> out;
    return IsolatedDecode::Run(work, ReceiveInto(out, 16), limits);
}

std::vector<std::uint8_t> Pattern(std::size_t bytes)
{
    std::vector<std::uint8_t> v(bytes);
    for (std::size_t i = 0; i < bytes; ++i) v[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return v;
}

TEST(IsolatedDecode, FinishedWorkHandsItsOutputBack)
{
    // Sent, lent whole and lent as rows of a wider stride; small and larger than the pipe
    // holds, so that the child waits for this process to read.
    struct Case {
        const char* how;
        std::size_t bytes;
    };
    for (const Case c : {Case{"send", 1000}, Case{"lend", 1000}, Case{"rows", 1000}, Case{"send", 3000000},
                         Case{"lend", 3000000}, Case{"rows", 3000000}}) {
        SCOPED_TRACE(std::string(c.how) + " " + std::to_string(c.bytes));
        const std::vector<std::uint8_t> expected = Pattern(c.bytes);
        std::vector<std::uint8_t> out;
        const std::string how = c.how;
        const bool done = IsolatedDecode::Run(
            [&](Sender& sender) {
                if (how == "send") return sender.Send(expected);
                const std::span<std::uint8_t> scratch = Sender::Scratch(2 * c.bytes);
                if (scratch.size() != 2 * c.bytes) return false;
                if (how == "lend") {
                    std::copy(expected.begin(), expected.end(), scratch.begin());
                    return sender.Lend(scratch.first(c.bytes));
                }
                // Rows of 100 bytes, 200 apart: the gaps hold bytes that must not arrive.
                std::fill(scratch.begin(), scratch.end(), 0xEE);
                for (std::size_t r = 0; r < c.bytes / 100; ++r)
                    std::copy_n(expected.begin() + static_cast<std::ptrdiff_t>(r * 100), 100,
                                scratch.begin() + static_cast<std::ptrdiff_t>(r * 200));
                return sender.LendRows(scratch.data(), 200, 100, c.bytes / 100);
            },
            ReceiveInto(out, c.bytes), {});
        ASSERT_TRUE(done);
        ASSERT_EQ(out.size(), expected.size());
        EXPECT_TRUE(out == expected) << "first difference at "
                                     << std::mismatch(out.begin(), out.end(), expected.begin()).first - out.begin();
    }
}

TEST(IsolatedDecode, TheDestinationIsLeftOutOfTheChildOnlyWhileItRuns)
{
    // Three pages and a bit, not page-aligned: at least two whole pages inside.
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<std::uint8_t> memory(4 * page, 5);
    const std::span<std::uint8_t> destination(memory.data() + 100, 3 * page + 7);
    volatile std::uint8_t* middle = destination.data() + 2 * page;
    const auto readMiddle = [&](Sender& out) {
        const std::uint8_t seen = *middle;
        return out.Send(std::span(&seen, 1));
    };
    std::uint8_t seen = 0;
    const auto receive = [&](Receiver& in) { return in.Receive(std::span(&seen, 1)); };
    // The child has no such page: reading it is a fault there, and a failed run here.
    EXPECT_FALSE(IsolatedDecode::Run(readMiddle, receive, Quick(), destination));
    // Afterwards the memory is this process's as before, and the next child sees it.
    *middle = 77;
    EXPECT_TRUE(IsolatedDecode::Run(readMiddle, receive, {}));
    EXPECT_EQ(seen, 77);
    // The child's output still arrives in a destination left out of the child.
    EXPECT_TRUE(IsolatedDecode::Run(
        [](Sender& out) {
            const std::vector<std::uint8_t> bytes = Pattern(3 * 4096);
            return out.Send(bytes);
        },
        [&](Receiver& in) { return in.Receive(destination.first(3 * 4096)); }, {}, destination));
    EXPECT_TRUE(std::equal(destination.begin(), destination.begin() + 3 * 4096, Pattern(3 * 4096).begin()));
}

TEST(IsolatedDecode, ScratchMemoryIsZeroFilledAndWritable)
{
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(IsolatedDecode::Run(
        [](Sender& sender) {
            const std::span<std::uint8_t> scratch = Sender::Scratch(std::size_t{5} << 20);
            if (scratch.size() != std::size_t{5} << 20) return false;
            const std::uint8_t zero = std::accumulate(scratch.begin(), scratch.end(), 0u) == 0 ? 1 : 0;
            scratch.back() = 9;
            return sender.Send(std::span(&zero, 1)) && sender.Lend(scratch.last(1));
        },
        ReceiveInto(out, 2), {}));
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 9);
}

TEST(IsolatedDecode, EveryFailureOfTheWorkGivesFalse)
{
    struct Case {
        const char* what;
        bool (*work)(Sender&);
    };
    const Case cases[] = {
        {"returns false", [](Sender&) { return false; }},
        {"throws", [](Sender&) -> bool { throw std::runtime_error("damaged"); }},
        {"aborts", [](Sender&) -> bool { std::abort(); }},
        {"reads invalid memory",
         [](Sender&) -> bool {
             std::raise(SIGSEGV);
             return true;
         }},
        {"never returns",
         [](Sender&) -> bool {
             for (volatile bool forever = true; forever;) {
             }
             return true;
         }},
        {"exits without finishing", [](Sender&) -> bool { _exit(0); }},
        {"sends its output, then crashes",
         [](Sender& out) -> bool {
             const std::uint8_t bytes[16] = {};
             out.Send(bytes);
             std::raise(SIGSEGV);
             return true;
         }},
        {"sends its output, then never returns",
         [](Sender& out) -> bool {
             const std::uint8_t bytes[16] = {};
             out.Send(bytes);
             for (volatile bool forever = true; forever;) {
             }
             return true;
         }},
        {"sends less than expected",
         [](Sender& out) {
             const std::uint8_t bytes[15] = {};
             return out.Send(bytes);
         }},
        {"sends more than expected",
         [](Sender& out) {
             const std::uint8_t bytes[20] = {};
             return out.Send(bytes);
         }},
        {"sends the finished mark itself without finishing",
         [](Sender& out) -> bool {
             const std::uint8_t bytes[20] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'K', 'O', 'X', 'I'};
             out.Send(bytes);
             _exit(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(RunWork(c.work, Quick()));
    }
    // This process is still here, and a later run works (with the default timeout: a busy
    // machine may take a while to start a child).
    EXPECT_TRUE(RunWork(
        [](Sender& out) {
            const std::uint8_t bytes[16] = {};
            return out.Send(bytes);
        },
        {}));
}

TEST(IsolatedDecode, AReceiverThatFailsOrThrowsEndsTheChild)
{
    const auto sendForever = [](Sender& out) {
        const std::vector<std::uint8_t> block(1 << 16);
        for (;;)
            if (!out.Send(block)) return false;
    };
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(IsolatedDecode::Run(sendForever, [](Receiver&) { return false; }, {}));
    EXPECT_THROW(
        IsolatedDecode::Run(sendForever, [](Receiver&) -> bool { throw std::runtime_error("picture too large"); }, {}),
        std::runtime_error);
    // Neither waited for the default timeout of ten seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(IsolatedDecode, WorkBeyondItsMemoryBudgetGivesFalse)
{
#ifdef IX_TEST_ASAN
    GTEST_SKIP() << "an address space limit cannot be set under AddressSanitizer";
#else
    IsolatedDecode::Limits limits; // the default timeout: only the budget may end these
    limits.memoryBudget = std::uint64_t{64} << 20;
    struct Case {
        const char* what;
        bool (*work)(Sender&);
        bool fits;
    };
    const Case cases[] = {
        {"a vector beyond the budget",
         [](Sender& out) {
             std::vector<std::uint8_t> big(std::size_t{256} << 20, 1); // throws bad_alloc in the child
             const std::uint8_t bytes[16] = {};
             return big[12345] == 1 && out.Send(bytes);
         },
         false},
        {"scratch beyond the budget",
         [](Sender& out) {
             const std::uint8_t bytes[16] = {};
             return Sender::Scratch(std::size_t{256} << 20).size() == std::size_t{256} << 20 && out.Send(bytes);
         },
         false},
        {"some within it",
         [](Sender& out) {
             std::vector<std::uint8_t> some(std::size_t{8} << 20, 1);
             const std::uint8_t bytes[16] = {};
             return some[12345] == 1 && Sender::Scratch(std::size_t{8} << 20).size() != 0 && out.Send(bytes);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RunWork(c.work, limits), c.fits);
    }
#endif
}

TEST(IsolatedDecode, AHostThatIgnoresItsChildrenStillGetsTheOutcome)
{
    // With SIGCHLD ignored the child is reaped by the kernel and leaves no status: the
    // finished mark alone tells success from failure.
    const auto previous = std::signal(SIGCHLD, SIG_IGN);
    std::vector<std::uint8_t> out;
    const bool finished = IsolatedDecode::Run(
        [](Sender& sender) {
            const std::uint8_t bytes[8] = {0, 0, 0, 42};
            return sender.Send(bytes);
        },
        ReceiveInto(out, 8), {});
    const bool failed = RunWork([](Sender&) -> bool { std::abort(); }, Quick());
    std::signal(SIGCHLD, previous);
    EXPECT_TRUE(finished);
    EXPECT_EQ(out[3], 42);
    EXPECT_FALSE(failed);
}

} // namespace
} // namespace ix::gfx::codecs
