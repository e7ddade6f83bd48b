// The box passes in bands of rows over threads: the result of every band count is the
// rows of one run down the whole plane, written in place or into another plane.
#include "gfx/BoxBlur.h"
#include "gfx/ops/Blur.h"
#include "gfx/ops/Sharpen.h"
#include "gfx/ops/SoftShadow.h"
#include "gfx/view/Selection.h"
#include "support/ThreadCounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace ix::gfx {
namespace {

struct BlurCase {
    int width, height, channels, radius, passes;
    BlurEdge edge;
};

std::vector<std::uint8_t> RandomBytes(std::size_t n, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> v(n);
    for (auto& b : v) b = static_cast<std::uint8_t>(rng());
    return v;
}

TEST(BoxBlur, BandsGiveTheRowsOfOneRunForEveryThreadCount)
{
    const BlurCase cases[] = {
        {37, 200, 3, 3, 3, BlurEdge::Repeat}, {37, 200, 1, 2, 2, BlurEdge::Zero},   {50, 301, 3, 1, 3, BlurEdge::Zero},
        {20, 90, 1, 7, 1, BlurEdge::Repeat},  {13, 400, 4, 5, 3, BlurEdge::Repeat}, {9, 40, 3, 30, 3, BlurEdge::Repeat},
        {11, 60, 3, 0, 3, BlurEdge::Zero},
    };
    for (const BlurCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " r" << c.radius << " p" << c.passes);
        const std::size_t bytes = static_cast<std::size_t>(c.width) * c.channels;
        const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(bytes) + 5; // rows not packed
        const std::vector<std::uint8_t> source = RandomBytes(static_cast<std::size_t>(stride) * c.height, 21);
        // The reference: the rows as the streaming run hands them out, one thread.
        std::vector<std::uint8_t> expected(bytes * c.height);
        {
            ScopedParallelSettings one(1, 0);
            const BoxBlurPlane plane{source.data(), stride, c.width, c.height, c.channels};
            BoxBlurRows(plane, c.radius, c.passes, c.edge,
                        [&](int y, const std::uint8_t* row) { std::memcpy(expected.data() + bytes * y, row, bytes); });
        }
        for (const int threads : {1, 2, 7}) {
            ScopedParallelSettings settings(threads, 0);
            for (const bool inPlace : {true, false}) {
                std::vector<std::uint8_t> data = source;
                std::vector<std::uint8_t> other(data.size(), 0);
                const BoxBlurPlane plane{data.data(), stride, c.width, c.height, c.channels};
                BoxBlurInto(plane, c.radius, c.passes, c.edge, inPlace ? data.data() : other.data(), stride);
                const std::vector<std::uint8_t>& result = inPlace ? data : other;
                int wrong = 0;
                for (int y = 0; y < c.height; ++y)
                    wrong += std::memcmp(result.data() + stride * y, expected.data() + bytes * y, bytes) != 0;
                EXPECT_EQ(wrong, 0) << threads << " threads, in place " << inPlace;
            }
            // Handed out row by row, from several threads, into another plane.
            std::vector<std::uint8_t> data = source;
            std::vector<std::uint8_t> rows(expected.size(), 0);
            const BoxBlurPlane plane{data.data(), stride, c.width, c.height, c.channels};
            BoxBlurRows(plane, c.radius, c.passes, c.edge,
                        [&](int y, const std::uint8_t* row) { std::memcpy(rows.data() + bytes * y, row, bytes); });
            EXPECT_TRUE(rows == expected) << threads << " threads, row by row";
            // The same plane made a row at a time as the passes read it (each band from its
            // own rows of the maker), not held: row by row and into another plane.
            const BoxBlurRowMaker make = [&](int y, std::uint8_t* row) {
                ASSERT_GE(y, 0);
                ASSERT_LT(y, c.height);
                std::memcpy(row, source.data() + stride * y, bytes);
            };
            BoxBlurPlane made{nullptr, 0, c.width, c.height, c.channels};
            made.make = &make;
            std::fill(rows.begin(), rows.end(), std::uint8_t{0});
            BoxBlurRows(made, c.radius, c.passes, c.edge,
                        [&](int y, const std::uint8_t* row) { std::memcpy(rows.data() + bytes * y, row, bytes); });
            EXPECT_TRUE(rows == expected) << threads << " threads, made rows";
            std::fill(rows.begin(), rows.end(), std::uint8_t{0});
            BoxBlurInto(made, c.radius, c.passes, c.edge, rows.data(), static_cast<std::ptrdiff_t>(bytes));
            EXPECT_TRUE(rows == expected) << threads << " threads, made rows into a plane";
        }
    }
}

TEST(Blur, WholePictureSameBytesForEveryThreadCount)
{
    const Picture src = ixtest::RandomPicture({61, 180}, 4, false);
    for (const double radius : {1.0, 2.5, 6.0}) {
        ixtest::ExpectSameInPlaceForEveryThreadCount(src, [&](Picture& p) { Blur(p, radius); });
    }
}

// The users of the streamed rows: a blur inside a selection, sharpening (which reads the
// original row as the blurred one comes), the drop shadow and the selection's feather.
TEST(BoxBlur, UsersOfTheRowsSameBytesForEveryThreadCount)
{
    const Picture src = ixtest::RandomPicture({57, 190}, 6, false);
    Selection selection;
    selection.SelectEllipse(src.Dimensions(), Rect{5, 10, 50, 170}, 255);
    ixtest::ExpectSameInPlaceForEveryThreadCount(src, [&](Picture& p) {
        Blur(p, 3.0, SelectedArea(selection, Point{0, 0}));
    });
    ixtest::ExpectSameInPlaceForEveryThreadCount(src, [&](Picture& p) { Sharpen(p, 60); });
    ixtest::ExpectSameForEveryThreadCount([&] {
        Picture p = ixtest::RandomPicture({40, 150}, 2, true);
        AddSoftShadow(p, 4.0, 3, 5, Color(0x102030), 80);
        return p;
    });
    ixtest::ExpectSameForEveryThreadCount([&] {
        Selection feathered;
        feathered.SelectRect(Size{60, 200}, Rect{10, 20, 50, 180}, 255);
        feathered.Feather(4.0);
        Picture mask(Size{60, 200});
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 60; ++x) {
                const std::uint8_t m = feathered.At(Point{x, y});
                mask.BgrRow(y)[x] = Bgr{m, m, m};
            }
        return mask;
    });
}

} // namespace
} // namespace ix::gfx
