// BandTiling: the check that bands of rows, in any order, tile [0, rows) exactly.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace ixtest {

inline void ExpectTiled(std::vector<std::pair<int, int>> bands, int rows)
{
    std::sort(bands.begin(), bands.end());
    int next = 0;
    for (const auto& [first, end] : bands) {
        EXPECT_EQ(first, next);
        EXPECT_LT(first, end);
        next = end;
    }
    EXPECT_EQ(next, rows);
}

} // namespace ixtest
