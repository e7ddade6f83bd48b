// Tests of the exponential smoothing's pieces that let strips of columns work apart.
#include "gfx/ops/edge/Isef.h"

#include "support/HashMix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace ix::gfx {
namespace {

constexpr int kRows = isef::kRows;

// Sixteen interleaved rows of luminance-like values, w wide.
std::vector<float> Rows(int w)
{
    std::vector<float> v(static_cast<std::size_t>(kRows) * static_cast<std::size_t>(w));
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<float>(test::HashMix(static_cast<std::uint32_t>(i) * 2654435761u) % 255000u) * 0.001f;
    return v;
}

bool SameBits(const float* a, const float* b, std::size_t n) { return std::memcmp(a, b, n * sizeof(float)) == 0; }

// The filter along each of the sixteen rows as written down: the causal recursion to
// the right end, then the anticausal one back, combined; one value at a time.
std::vector<float> SmoothedOneAfterTheOther(const std::vector<float>& rows, int w, float b, const float* from,
                                            const float* to)
{
    const float a = 1.0f - b;
    std::vector<float> causal(rows.size()), out(rows.size());
    for (int r = 0; r < kRows; ++r) {
        const auto at = [&](int x) { return static_cast<std::size_t>(kRows * x + r); };
        float c = from != nullptr ? from[r] : rows[at(0)];
        for (int x = 0; x < w; ++x) causal[at(x)] = c = a * rows[at(x)] + b * c;
        float s = to != nullptr ? to[r] : rows[at(w - 1)];
        for (int x = w - 1; x >= 0; --x) {
            s = a * rows[at(x)] + b * s;
            out[at(x)] = (causal[at(x)] + s - a * rows[at(x)]) / (1.0f + b);
        }
    }
    return out;
}

TEST(Isef, RowsSmoothExactlyAsOneRecursionAfterTheOther)
{
    // Odd and even widths (the two recursions meet on a column or between two), widths
    // around the vector steps, from the rows' own ends and from given states.
    for (const int w : {1, 2, 3, 4, 5, 8, 9, 16, 17, 31, 100, 101})
        for (const float b : {0.3f, 0.9f, 0.999f})
            for (const bool given : {false, true}) {
                SCOPED_TRACE(testing::Message() << "width " << w << " b " << b << (given ? " from states" : ""));
                const std::vector<float> source = Rows(w);
                std::vector<float> from(kRows), to(kRows);
                for (int r = 0; r < kRows; ++r) {
                    from[static_cast<std::size_t>(r)] = 10.0f + static_cast<float>(r) * 7.5f;
                    to[static_cast<std::size_t>(r)] = 200.0f - static_cast<float>(r) * 3.25f;
                }
                const float* f = given ? from.data() : nullptr;
                const float* t = given ? to.data() : nullptr;
                const std::vector<float> expected = SmoothedOneAfterTheOther(source, w, b, f, t);
                std::vector<float> rows = source, scratch(source.size());
                isef::SmoothRows(rows.data(), w, b, scratch.data(), f, t);
                EXPECT_TRUE(SameBits(rows.data(), expected.data(), rows.size()));
            }
}

TEST(Isef, StripsStartedFromTheCutsSmoothExactlyAsTheWholeRows)
{
    // Widths around the vector steps; cuts that leave strips of one column, of a vector's
    // width and of odd widths.
    struct Case {
        int w;
        std::vector<int> cuts;
    };
    const Case cases[] = {
        {2, {1}}, {17, {1, 8, 16}}, {64, {32}}, {100, {7, 15, 64, 99}}, {257, {64, 128, 192, 256}},
    };
    for (const float b : {0.3f, 0.9f, 0.999f})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "width " << c.w << " b " << b);
            const std::vector<float> source = Rows(c.w);
            std::vector<float> whole = source, scratch(source.size());
            isef::SmoothRows(whole.data(), c.w, b, scratch.data());

            const auto n = static_cast<int>(c.cuts.size());
            std::vector<float> from(c.cuts.size() * kRows), to(from.size());
            isef::RowStates(source.data(), c.w, b, c.cuts.data(), n, from.data(), to.data());
            // Each recursion alone gives the same values.
            std::vector<float> fromAlone(from.size(), -7.0f), toAlone(to.size(), -7.0f);
            isef::RowStates(source.data(), c.w, b, c.cuts.data(), n, fromAlone.data(), nullptr);
            isef::RowStates(source.data(), c.w, b, c.cuts.data(), n, nullptr, toAlone.data());
            EXPECT_TRUE(SameBits(fromAlone.data(), from.data(), from.size())) << "the causal recursion alone";
            EXPECT_TRUE(SameBits(toAlone.data(), to.data(), to.size())) << "the anticausal recursion alone";
            for (int i = 0; i <= n; ++i) {
                const int x0 = i == 0 ? 0 : c.cuts[static_cast<std::size_t>(i) - 1];
                const int x1 = i == n ? c.w : c.cuts[static_cast<std::size_t>(i)];
                std::vector<float> strip(source.begin() + kRows * x0, source.begin() + kRows * x1);
                isef::SmoothRows(strip.data(), x1 - x0, b, scratch.data(),
                                 i == 0 ? nullptr : from.data() + kRows * (i - 1),
                                 i == n ? nullptr : to.data() + kRows * i);
                EXPECT_TRUE(SameBits(strip.data(), whole.data() + kRows * x0, strip.size()))
                    << "strip " << x0 << " to " << x1;
            }
        }
}

TEST(Isef, BothColumnRecursionsAtOnceMatchTheCausalPassAndTheCombination)
{
    // The way down keeps only the causal state; the way up recomputes a group from it and
    // combines it with the anticausal recursion: the same values as the causal rows
    // kept whole and combined as the filter defines, (causal + anticausal − a·in) / (1 + b).
    const int w = 37;
    const float b = 0.9f, a = 1.0f - b;
    const std::vector<float> rows = Rows(w);
    for (const int count : {1, 9, 16})
        for (const bool first : {true, false})
            for (const bool last : {true, false}) {
                SCOPED_TRACE(testing::Message() << count << " rows, first " << first << ", last " << last);
                std::vector<float> causal(static_cast<std::size_t>(w), 3.5f), anticausal(causal.size(), 1.25f);
                std::vector<std::vector<float>> kept(static_cast<std::size_t>(count),
                                                     std::vector<float>(causal.size()));
                std::vector<std::vector<float>> smooth = kept;
                float* keptRows[kRows];
                float* smoothRows[kRows];
                for (int r = 0; r < count; ++r) {
                    keptRows[r] = kept[static_cast<std::size_t>(r)].data();
                    smoothRows[r] = smooth[static_cast<std::size_t>(r)].data();
                }
                std::vector<float> state = causal;
                isef::CausalColumns(rows.data(), count, w, b, first, state.data(), keptRows);
                std::vector<float> stateOnly = causal;
                isef::CausalColumns(rows.data(), count, w, b, first, stateOnly.data(), nullptr);
                EXPECT_TRUE(SameBits(stateOnly.data(), state.data(), state.size()));

                std::vector<float> bothCausal = causal, bothAnticausal = anticausal;
                isef::BothColumns(rows.data(), count, w, b, first, last, bothCausal.data(), bothAnticausal.data(),
                                  smoothRows);
                EXPECT_TRUE(SameBits(bothCausal.data(), state.data(), state.size()));
                for (int x = 0; x < w; ++x) {
                    const auto at = [&](int r) { return rows[static_cast<std::size_t>(kRows * x + r)]; };
                    float s = last ? at(count - 1) : anticausal[static_cast<std::size_t>(x)];
                    for (int r = count - 1; r >= 0; --r) {
                        s = a * at(r) + b * s;
                        const float expected =
                            (kept[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)] + s - a * at(r)) /
                            (1.0f + b);
                        ASSERT_TRUE(
                            SameBits(&smooth[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)], &expected, 1))
                            << "row " << r << " column " << x;
                    }
                    ASSERT_TRUE(SameBits(&bothAnticausal[static_cast<std::size_t>(x)], &s, 1)) << "column " << x;
                }
            }
}

} // namespace
} // namespace ix::gfx
