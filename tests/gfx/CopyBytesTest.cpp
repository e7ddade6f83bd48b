// The copy of pictures' planes: the string move and the copy that picks it give memcpy's
// bytes for every length around the threshold and every misalignment of either end, and
// write nothing outside the destination.
#include "gfx/CopyBytes.h"

#include "support/CopyRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

using namespace ix::test::copies;

TEST(CopyBytes, GivesMemcpysBytesAndTouchesNothingElse)
{
    for (const Copier& c : kCopiers) EXPECT_EQ(FirstMismatch(c.copy), "") << c.name;
}

// A picture plane's size: rows of an odd width back to back, far over the threshold.
TEST(CopyBytes, CopiesAPlaneOfOddRowsWhole)
{
    const std::size_t bytes = 3 * std::size_t{1001} * 777;
    static_assert(3 * 1001 * 777 > ix::gfx::kStringMoveFrom);
    const Bytes source = Noise(bytes, 5);
    for (const Copier& c : kCopiers) {
        Bytes copy(bytes + 1, 0xA5);
        c.copy(copy.data(), source.data(), bytes);
        EXPECT_TRUE(std::equal(source.begin(), source.end(), copy.begin())) << c.name;
        EXPECT_EQ(copy.back(), 0xA5) << c.name;
    }
}

} // namespace
