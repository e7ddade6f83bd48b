// The one clamp of every pixel loop.
#include "gfx/ClampByte.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using ix::gfx::ClampByte;

TEST(ClampByte, Range)
{
    EXPECT_EQ(ClampByte(-1), 0);
    EXPECT_EQ(ClampByte(0), 0);
    EXPECT_EQ(ClampByte(128), 128);
    EXPECT_EQ(ClampByte(255), 255);
    EXPECT_EQ(ClampByte(256), 255);
    EXPECT_EQ(ClampByte(-100000000000LL), 0);
    EXPECT_EQ(ClampByte(std::int16_t{300}), 255); // 16-bit lanes keep their type
    static_assert(ClampByte(1000) == 255);
}

} // namespace
