// Tests of the word loops of the edge map's spreading against plain loops over bits.
#include "gfx/ops/edge/EdgeSweep.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ix::gfx {
namespace {

using Word = std::uint64_t;

bool Bit(const std::vector<Word>& row, std::size_t i) { return (row[i / 64] >> (i % 64) & 1) != 0; }

// A row of `words` words (and the spare word of nothing) in which each bit is set with
// probability percent / 100; bit 0 and the bits past `bits` stay clear, as the frame's do.
std::vector<Word> RandomRow(std::size_t words, std::size_t bits, int percent, std::uint32_t& seed)
{
    std::vector<Word> row(words + 1, 0);
    for (std::size_t i = 1; i <= bits; ++i) {
        seed = seed * 1664525u + 1013904223u;
        if ((seed >> 8) % 100 < static_cast<std::uint32_t>(percent)) row[i / 64] |= Word{1} << (i % 64);
    }
    return row;
}

// The same row behind a word of nothing, as the rows before which the sweeps read.
std::vector<Word> Padded(const std::vector<Word>& row)
{
    std::vector<Word> padded(1, 0);
    padded.insert(padded.end(), row.begin(), row.end());
    return padded;
}

// The sweep row bit by bit: every maximal run of joinable bits that holds an edge or has
// a bit next to (or under) an edge of `prev` becomes edges; nothing else does.
std::vector<Word> PlainSweep(const std::vector<Word>& joinable, const std::vector<Word>& edge,
                             const std::vector<Word>& prev, std::size_t bits)
{
    std::vector<Word> out(joinable.size(), 0);
    for (std::size_t start = 0; start < bits + 2;) {
        if (!Bit(joinable, start)) {
            ++start;
            continue;
        }
        std::size_t end = start;
        bool marked = false;
        for (; end < bits + 2 && Bit(joinable, end); ++end)
            marked = marked || Bit(edge, end) || Bit(prev, end - 1) || Bit(prev, end) || Bit(prev, end + 1);
        if (marked)
            for (std::size_t i = start; i < end; ++i) out[i / 64] |= Word{1} << (i % 64);
        start = end;
    }
    return out;
}

TEST(EdgeSweep, SweepRowJoinsExactlyTheRunsThatHoldOrTouchAnEdge)
{
    // Sparse to nearly full rows (runs across one and several word boundaries, a run that
    // fills whole words), from one word to several, edges in the row or only above it.
    struct Case {
        std::size_t bits;
        int joinablePercent, edgePercent, prevPercent;
    };
    const Case cases[] = {{1, 100, 0, 100}, {62, 90, 3, 0},   {62, 100, 0, 2},  {63, 97, 2, 2},
                          {126, 99, 1, 1},  {200, 50, 5, 5},  {300, 95, 0, 1},  {300, 100, 0, 1},
                          {1000, 85, 0, 0}, {1000, 98, 0, 1}, {4000, 92, 1, 1}, {4000, 70, 10, 10}};
    std::uint32_t seed = 2024;
    int joinedAcrossWords = 0;
    for (const Case& c : cases) {
        const std::size_t words = (c.bits + 2 + 63) / 64;
        for (int trial = 0; trial < 40; ++trial) {
            const std::vector<Word> joinable = RandomRow(words, c.bits, c.joinablePercent, seed);
            std::vector<Word> edge = RandomRow(words, c.bits, c.edgePercent, seed);
            for (std::size_t k = 0; k < words; ++k) edge[k] &= joinable[k]; // strong pixels are joinable
            const std::vector<Word> prev = RandomRow(words, c.bits, c.prevPercent, seed);
            const std::vector<Word> expected = PlainSweep(joinable, edge, prev, c.bits);
            std::vector<Word> tops(words);
            edgesweep::SweepRow(joinable.data(), edge.data(), Padded(prev).data() + 1, tops.data(), words);
            for (std::size_t k = 0; k < words; ++k) {
                ASSERT_EQ(edge[k], expected[k]) << c.bits << " bits, trial " << trial << ", word " << k;
                if (k + 1 < words) joinedAcrossWords += (expected[k] >> 63 & expected[k + 1] & 1) != 0;
            }
        }
    }
    EXPECT_GT(joinedAcrossWords, 100) << "the cases should join runs across words";
}

TEST(EdgeSweep, SpreadDownFillsEachWordsRunsBelowTheirMarksAndGivesTheTopRun)
{
    // Marks of the row's own and next to the edges of the row before, in rows sparse to
    // full; seven words take the vector loops' steps and a remainder.
    std::uint32_t seed = 99;
    for (const int percent : {50, 90, 99, 100}) {
        const std::size_t words = 7, bits = 64 * words - 2;
        const std::vector<Word> joinable = RandomRow(words, bits, percent, seed);
        const std::vector<Word> own = RandomRow(words, bits, 2, seed);
        const std::vector<Word> prev = RandomRow(words, bits, 1, seed);
        std::vector<Word> edge = own, tops(words, ~Word{0});
        edgesweep::SpreadDown(joinable.data(), edge.data(), Padded(prev).data() + 1, tops.data(), words);
        for (std::size_t k = 0; k < words; ++k) {
            const auto marked = [&](int b) {
                const std::size_t i = 64 * k + static_cast<std::size_t>(b);
                return Bit(own, i) || Bit(prev, i) || (i > 0 && Bit(prev, i - 1)) || Bit(prev, i + 1);
            };
            Word want = 0, top = 0;
            bool inTop = true;
            for (int b = 63; b >= 0; --b) {
                const bool j = (joinable[k] >> b & 1) != 0;
                inTop = inTop && j;
                if (inTop) top |= Word{1} << b;
                // Set when a mark lies at b or above it in the same run of the word.
                bool reached = false;
                for (int a = b; a < 64 && (joinable[k] >> a & 1) != 0; ++a) reached = reached || marked(a);
                if (j && reached) want |= Word{1} << b;
            }
            EXPECT_EQ(edge[k], want) << percent << "% word " << k;
            EXPECT_EQ(tops[k], top) << percent << "% word " << k;
        }
    }
}

TEST(EdgeSweep, WidenGrowsEachEdgeByOnePixelToEachSideAcrossWords)
{
    std::uint32_t seed = 5;
    const std::size_t words = 5, bits = 64 * words - 2;
    const std::vector<Word> row = RandomRow(words, bits, 6, seed);
    std::vector<Word> out(words);
    edgesweep::Widen(Padded(row).data() + 1, out.data(), words);
    for (std::size_t i = 0; i < 64 * words; ++i) {
        const bool want = Bit(row, i) || (i > 0 && Bit(row, i - 1)) || Bit(row, i + 1);
        EXPECT_EQ(Bit(out, i), want) << "bit " << i;
    }
}

} // namespace
} // namespace ix::gfx
