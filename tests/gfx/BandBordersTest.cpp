// The rows kept beside the borders between bands: a band reads the originals of its
// neighbours' rows however those have been written since.
#include "gfx/BandBorders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace ix::gfx {
namespace {

TEST(BandBorders, NeighboursRowsReadAsTheyWere)
{
    struct Case {
        int rows, bandRows, halo;
    };
    // Bands of one row, a halo wider than a band, a last band shorter than the others,
    // a halo reaching past the picture's ends.
    for (const Case c : {Case{10, 1, 1}, Case{12, 3, 5}, Case{11, 4, 2}, Case{9, 4, 20}, Case{7, 7, 3}}) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, bands of " << c.bandRows << ", halo " << c.halo);
        constexpr std::size_t kBytes = 5;
        std::vector<std::uint8_t> plane(static_cast<std::size_t>(c.rows) * kBytes);
        const auto row = [&](int y) { return plane.data() + static_cast<std::size_t>(y) * kBytes; };
        for (std::size_t i = 0; i < plane.size(); ++i) plane[i] = static_cast<std::uint8_t>(i / kBytes);
        const BandBorders borders(c.rows, c.bandRows, c.halo, kBytes, row);
        for (std::uint8_t& b : plane) b = 0xEE; // every band has written its rows
        for (int first = 0; first < c.rows; first += c.bandRows) {
            const int end = std::min(c.rows, first + c.bandRows);
            for (int y = std::max(0, first - c.halo); y < std::min(c.rows, end + c.halo); ++y) {
                const std::uint8_t* got = borders.Row(y, first, end, row(y));
                if (y >= first && y < end) {
                    EXPECT_EQ(got, row(y)) << "own row " << y;
                    continue;
                }
                for (std::size_t i = 0; i < kBytes; ++i) EXPECT_EQ(got[i], y) << "row " << y << " of band " << first;
            }
        }
    }
}

} // namespace
} // namespace ix::gfx
