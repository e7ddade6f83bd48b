// Tests of the allocator of a picture's planes: large planes on large pages.
#include "gfx/UnfilledAllocator.h"
#include "gfx/Picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <new>
#include <vector>

namespace ix::gfx {
namespace {

TEST(UnfilledAllocator, LargePlanesHoldWhatIsWrittenAndSitOnLargePages)
{
    // Below, at and above the size from which planes take 2 MiB pages on Linux.
    constexpr std::size_t kLarge = UnfilledAllocator<std::uint8_t>::kLargePlaneBytes;
    for (const std::size_t n : {std::size_t{4096}, kLarge - 1, kLarge, kLarge + 12345}) {
        std::vector<std::uint8_t, UnfilledAllocator<std::uint8_t>> plane;
        plane.resize(n);
        for (std::size_t i = 0; i < n; i += 4093) plane[i] = static_cast<std::uint8_t>(i >> 12);
        plane[n - 1] = 0x5A;
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < n - 1; i += 4093) wrong += plane[i] != static_cast<std::uint8_t>(i >> 12);
        EXPECT_EQ(wrong, 0u) << n;
        EXPECT_EQ(plane[n - 1], 0x5A) << n;
#if defined(__linux__)
        if (n >= kLarge) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(plane.data()) % (std::size_t{2} << 20), 0u) << n;
        }
#endif
    }
    // A picture of a photo's size gets such a plane, and its copy too.
    const Picture photo({3000, 2000}, colors::Black);
    const Picture copy = photo;
    EXPECT_TRUE(copy == photo);
#if defined(__linux__)
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(photo.Row(0)) % (std::size_t{2} << 20), 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(copy.Row(0)) % (std::size_t{2} << 20), 0u);
#endif
}

TEST(UnfilledAllocator, CountWhoseBytesOverflowIsRefused)
{
    UnfilledAllocator<std::uint32_t> allocator;
    EXPECT_THROW((void)allocator.allocate(std::numeric_limits<std::size_t>::max() / 2), std::bad_alloc);
}

} // namespace
} // namespace ix::gfx
