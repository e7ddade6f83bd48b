// IsolatedDecode: work run in a child process hands its output back when it finishes,
// and every way it can fail (returning false, throwing, crashing, aborting, running past
// the timeout, going beyond its memory budget) gives false while this process goes on.
#include "gfx/codecs/linux/IsolatedDecode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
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

IsolatedDecode::Limits Quick()
{
    IsolatedDecode::Limits limits;
    limits.timeout = 200ms;
    return limits;
}

TEST(IsolatedDecode, FinishedWorkHandsItsOutputBack)
{
    IsolatedDecode isolated(1000);
    const bool done = isolated.Run(
        [](std::span<std::uint8_t> out) {
            for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(i * 7);
            return true;
        },
        {});
    ASSERT_TRUE(done);
    const auto out = isolated.Output();
    ASSERT_EQ(out.size(), 1000u);
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], static_cast<std::uint8_t>(i * 7)) << i;
}

TEST(IsolatedDecode, EveryFailureOfTheWorkGivesFalse)
{
    struct Case {
        const char* what;
        bool (*work)(std::span<std::uint8_t>);
    };
    const Case cases[] = {
        {"returns false", [](std::span<std::uint8_t>) { return false; }},
        {"throws", [](std::span<std::uint8_t>) -> bool { throw std::runtime_error("damaged"); }},
        {"aborts", [](std::span<std::uint8_t>) -> bool { std::abort(); }},
        {"reads invalid memory",
         [](std::span<std::uint8_t>) -> bool {
             std::raise(SIGSEGV);
             return true;
         }},
        {"never returns",
         [](std::span<std::uint8_t> out) -> bool {
             for (volatile bool forever = true; forever;) out[0] = 1;
             return true;
         }},
        {"exits without finishing", [](std::span<std::uint8_t>) -> bool { _exit(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IsolatedDecode isolated(16);
        EXPECT_FALSE(isolated.Run(c.work, Quick()));
    }
    // This process is still here, and a later run works (with the default timeout: a busy
    // machine may take a while to start a child).
    IsolatedDecode isolated(4);
    EXPECT_TRUE(isolated.Run([](std::span<std::uint8_t>) { return true; }, {}));
}

TEST(IsolatedDecode, WorkBeyondItsMemoryBudgetGivesFalse)
{
#ifdef IX_TEST_ASAN
    GTEST_SKIP() << "an address space limit cannot be set under AddressSanitizer";
#else
    IsolatedDecode::Limits limits; // the default timeout: only the budget may end these
    limits.memoryBudget = std::uint64_t{64} << 20;
    IsolatedDecode isolated(4);
    EXPECT_FALSE(isolated.Run(
        [](std::span<std::uint8_t>) {
            std::vector<std::uint8_t> big(std::size_t{256} << 20, 1); // throws bad_alloc in the child
            return big[12345] == 1;
        },
        limits));
    EXPECT_TRUE(isolated.Run(
        [](std::span<std::uint8_t>) {
            std::vector<std::uint8_t> some(std::size_t{8} << 20, 1);
            return some[12345] == 1;
        },
        limits));
#endif
}

TEST(IsolatedDecode, AHostThatIgnoresItsChildrenStillGetsTheOutcome)
{
    // With SIGCHLD ignored the child is reaped by the kernel and leaves no status: the
    // finished mark alone tells success from failure.
    const auto previous = std::signal(SIGCHLD, SIG_IGN);
    IsolatedDecode isolated(8);
    const bool finished = isolated.Run(
        [](std::span<std::uint8_t> out) {
            out[3] = 42;
            return true;
        },
        {});
    const bool failed = isolated.Run([](std::span<std::uint8_t>) -> bool { std::abort(); }, Quick());
    std::signal(SIGCHLD, previous);
    EXPECT_TRUE(finished);
    EXPECT_EQ(isolated.Output()[3], 42);
    EXPECT_FALSE(failed);
}

} // namespace
} // namespace ix::gfx::codecs
