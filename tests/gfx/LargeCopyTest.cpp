// The copy of a plane: memcpy's below the size where it writes past the caches, its own
// from there on; the same bytes either way, wherever the two blocks start.
#include "gfx/LargeCopy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ix::gfx {
namespace {

TEST(LargeCopy, CopiesEveryByteOnEitherSideOfTheStreamingSize)
{
    for (const std::size_t n : {kStreamFrom - 1, kStreamFrom, kStreamFrom + 100})
        for (const std::size_t to : {0, 3}) {
            std::vector<std::uint8_t> source(n + 1), copy(n + to + 1, 0xA5);
            for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i * 7 + (i >> 11));
            CopyLarge(copy.data() + to, source.data() + 1, n);
            EXPECT_TRUE(std::equal(source.begin() + 1, source.end(), copy.begin() + static_cast<std::ptrdiff_t>(to)))
                << n << " bytes to +" << to;
            EXPECT_EQ(copy.back(), 0xA5) << "the byte after the copy";
            if (to > 0) {
                EXPECT_EQ(copy.front(), 0xA5) << "the byte before the copy";
            }
        }
}

} // namespace
} // namespace ix::gfx
