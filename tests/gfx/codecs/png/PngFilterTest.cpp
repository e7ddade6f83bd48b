// The PNG row filters and the per-row choice, against a byte-by-byte reading of the
// filter definitions: on random rows (every byte value, wrap-around, ties of the Paeth
// distances) and on rows of few values, at widths that end inside and exactly at the
// 16-byte steps, for pixels of 1 to 8 bytes.
#include "gfx/codecs/png/PngFilter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace ix::gfx::codecs {
namespace {

int ReferencePrediction(int type, int a, int b, int c)
{
    switch (type) {
    case 0: return 0;
    case 1: return a;
    case 2: return b;
    case 3: return (a + b) / 2;
    default: {
        const int p = a + b - c;
        const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        if (pa <= pb && pa <= pc) return a;
        if (pb <= pc) return b;
        return c;
    }
    }
}

std::vector<std::uint8_t> ReferenceFilter(int type, const std::vector<std::uint8_t>& row,
                                          const std::vector<std::uint8_t>& prior, int bpp)
{
    std::vector<std::uint8_t> out(row.size());
    for (std::size_t i = 0; i < row.size(); ++i) {
        const std::size_t left = static_cast<std::size_t>(bpp);
        const int a = i >= left ? row[i - left] : 0;
        const int c = i >= left ? prior[i - left] : 0;
        out[i] = static_cast<std::uint8_t>((row[i] - ReferencePrediction(type, a, prior[i], c)) & 0xFF);
    }
    return out;
}

std::uint64_t ReferenceCost(const std::vector<std::uint8_t>& filtered)
{
    std::uint64_t sum = 0;
    for (const std::uint8_t v : filtered) sum += v < 128 ? v : 256 - v;
    return sum;
}

// Rows of `n` bytes: fully random, or drawn from a few values (0, 1, 127, 128, 255),
// which makes the Paeth distances tie and the differences wrap.
struct RowPair {
    std::vector<std::uint8_t> row, prior;
};

RowPair MakeRows(std::size_t n, bool fewValues, std::uint32_t seed)
{
    std::mt19937 random(seed);
    constexpr std::array<std::uint8_t, 5> kFew{0, 1, 127, 128, 255};
    const auto draw = [&] {
        return fewValues ? kFew[random() % kFew.size()] : static_cast<std::uint8_t>(random() & 0xFF);
    };
    RowPair rows{std::vector<std::uint8_t>(n), std::vector<std::uint8_t>(n)};
    for (std::size_t i = 0; i < n; ++i) {
        rows.row[i] = draw();
        rows.prior[i] = draw();
    }
    return rows;
}

constexpr std::array<int, 6> kBpps{1, 2, 3, 4, 6, 8};
constexpr std::array<std::size_t, 14> kLengths{1, 2, 3, 4, 8, 15, 16, 17, 19, 20, 31, 33, 64, 12001};

TEST(PngFilter, EveryFilterMatchesItsDefinition)
{
    for (const int bpp : kBpps)
        for (const std::size_t n : kLengths)
            for (const bool few : {false, true}) {
                const RowPair rows = MakeRows(n, few, static_cast<std::uint32_t>(n * 10 + bpp));
                for (int type = 0; type < 5; ++type) {
                    std::vector<std::uint8_t> out(n + 1, 0xA5);
                    FilterPngRow(static_cast<PngFilterType>(type), rows.row.data(), rows.prior.data(), n, bpp,
                                 out.data());
                    EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.end() - 1),
                              ReferenceFilter(type, rows.row, rows.prior, bpp))
                        << "type " << type << ", bpp " << bpp << ", " << n << " bytes, few values " << few;
                    EXPECT_EQ(out.back(), 0xA5) << "written past the row: type " << type << ", " << n << " bytes";
                }
            }
}

TEST(PngFilter, ChoiceHasTheSmallestSignedSumAndTheLowerTypeOnATie)
{
    std::array<int, 5> chosen{};
    for (const int bpp : kBpps)
        for (const std::size_t n : kLengths)
            for (const bool few : {false, true})
                for (std::uint32_t seed = 0; seed < 4; ++seed) {
                    RowPair rows = MakeRows(n, few, seed * 7919u + static_cast<std::uint32_t>(n) + 1);
                    // Smooth rows too, on which the predicting filters win.
                    if (seed == 2)
                        for (std::size_t i = 0; i < n; ++i) rows.row[i] = static_cast<std::uint8_t>(i / 4);
                    if (seed == 3) rows.prior = rows.row;
                    int expected = 0;
                    std::uint64_t best = ReferenceCost(ReferenceFilter(0, rows.row, rows.prior, bpp));
                    for (int type = 1; type < 5; ++type) {
                        const std::uint64_t cost = ReferenceCost(ReferenceFilter(type, rows.row, rows.prior, bpp));
                        if (cost < best) {
                            best = cost;
                            expected = type;
                        }
                    }
                    const auto type = static_cast<int>(ChoosePngFilter(rows.row.data(), rows.prior.data(), n, bpp));
                    EXPECT_EQ(type, expected) << "bpp " << bpp << ", " << n << " bytes, seed " << seed;
                    ++chosen[static_cast<std::size_t>(expected)];
                }
    // The rows above make every filter the best somewhere, so each choice was checked.
    for (std::size_t type = 0; type < chosen.size(); ++type) EXPECT_GT(chosen[type], 0) << "type " << type;
}

} // namespace
} // namespace ix::gfx::codecs
