// Tests of the uninitialised scratch plane used by picture-sized operations.
#include "gfx/LargeBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <new>

namespace ix::gfx {
namespace {

TEST(LargeBuffer, HoldsWhatIsWrittenAcrossHugePageSizes)
{
    // Below, at and above the 2 MiB page the Linux build rounds to.
    for (const std::size_t n : {std::size_t{1}, std::size_t{(2u << 20) / 4}, std::size_t{(2u << 20) / 4 + 3}}) {
        LargeBuffer<std::uint32_t> buffer(n);
        ASSERT_EQ(buffer.size(), n);
        for (std::size_t i = 0; i < n; ++i) buffer.data()[i] = static_cast<std::uint32_t>(i * 2654435761u);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < n; ++i) wrong += buffer.data()[i] != static_cast<std::uint32_t>(i * 2654435761u);
        EXPECT_EQ(wrong, 0u) << n;
    }
}

TEST(LargeBuffer, CountWhoseBytesOverflowIsRefused)
{
    // Wrapped round, this count would ask for a few bytes and the caller would overrun them.
    const std::size_t n = std::numeric_limits<std::size_t>::max() / sizeof(float) + 2;
    EXPECT_THROW(LargeBuffer<float>{n}, std::bad_alloc);
}

} // namespace
} // namespace ix::gfx
