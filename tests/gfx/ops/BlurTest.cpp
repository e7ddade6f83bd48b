// The blur: radii, the reference of three box passes, uniform pictures, the selection.
#include "gfx/ops/Blur.h"
#include "gfx/ops/OpTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace ix::gfx;
using namespace ix::gfx::optest;

TEST(Blur, RadiusNotAboveZeroChangesNothing)
{
    for (const double r : {0.0, -3.0, std::nan("")}) {
        Picture p = Ramp({8, 8});
        const Picture before = p;
        Blur(p, r);
        EXPECT_EQ(p, before) << r;
    }
}

TEST(Blur, SpreadsADotSymmetricallyAndWiderWithTheRadius)
{
    auto spread = [](double radius) {
        Picture p({41, 41}, colors::Black);
        p.SetPixel({20, 20}, colors::White);
        Blur(p, radius);
        EXPECT_LT(p.Pixel({20, 20}).R(), 255);
        EXPECT_EQ(p.Pixel({15, 20}), p.Pixel({25, 20}));
        EXPECT_EQ(p.Pixel({20, 15}), p.Pixel({20, 25}));
        int lit = 0;
        for (int x = 0; x < 41; ++x) lit += p.Pixel({x, 20}).R() > 0;
        return lit;
    };
    const int narrow = spread(1);
    const int wide = spread(4);
    EXPECT_GT(narrow, 1);
    EXPECT_GT(wide, narrow);
}

// Three box passes over one line, the edge pixels repeated beyond the ends, visiting
// every pixel of every window: the slow reference for the blur's sliding sums.
std::vector<int> BoxedThreeTimes(std::vector<int> line, int r)
{
    const int n = static_cast<int>(line.size());
    const int width = 2 * r + 1;
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<int> out(line.size());
        for (int i = 0; i < n; ++i) {
            long long sum = 0;
            for (int k = -r; k <= r; ++k) sum += line[static_cast<std::size_t>(std::clamp(i + k, 0, n - 1))];
            out[static_cast<std::size_t>(i)] = static_cast<int>((sum + width / 2) / width);
        }
        line = out;
    }
    return line;
}

TEST(Blur, RadiiBeyondTheLineAverageTheRepeatedEdges)
{
    // A column of 9 distinct greys: the horizontal passes see lines of one pixel, the
    // vertical ones the column. Radii below, at and far beyond its length.
    std::vector<int> column;
    for (int y = 0; y < 9; ++y) column.push_back((y * 97 + 13) % 256);
    for (const double radius : {1.0, 3.0, 8.0, 40.0, 5000.0}) {
        Picture p({1, 9});
        for (int y = 0; y < 9; ++y) p.SetPixel({0, y}, kRgb(column[static_cast<std::size_t>(y)], 0, 255));
        Blur(p, radius);
        const std::vector<int> expected = BoxedThreeTimes(column, std::min(BlurBoxRadius(radius), 9));
        for (int y = 0; y < 9; ++y) {
            EXPECT_EQ(p.Pixel({0, y}).R(), expected[static_cast<std::size_t>(y)]) << radius << " at " << y;
            EXPECT_EQ(p.Pixel({0, y}).B(), 255) << radius << " at " << y;
        }
    }
}

TEST(Blur, WideWindowsAlongRowsAndColumnsMatchTheReference)
{
    // 300 pixels along a row and along a column, radii whose windows pass the direct-sum
    // width (257 taps) and reach far beyond the line.
    std::vector<int> line;
    for (int i = 0; i < 300; ++i) line.push_back((i * 37 + (i / 7) * 11) % 256);
    for (const double radius : {150.0, 299.0, 100000.0}) {
        const std::vector<int> expected = BoxedThreeTimes(line, std::min(BlurBoxRadius(radius), 300));
        for (const bool along : {true, false}) {
            Picture p(along ? Size{300, 1} : Size{1, 300});
            for (int i = 0; i < 300; ++i)
                p.SetPixel(along ? Point{i, 0} : Point{0, i}, kRgb(line[static_cast<std::size_t>(i)], 7, 0));
            Blur(p, radius);
            for (int i = 0; i < 300; ++i) {
                const Color c = p.Pixel(along ? Point{i, 0} : Point{0, i});
                ASSERT_EQ(c.R(), expected[static_cast<std::size_t>(i)])
                    << radius << (along ? " row " : " column ") << i;
                ASSERT_EQ(c.G(), 7);
            }
        }
    }
}

TEST(Blur, KeepsAUniformPictureAndPixelsOutsideTheSelection)
{
    Picture flat({30, 20}, kRgb(90, 120, 30));
    const Picture flatBefore = flat;
    Blur(flat, 5);
    EXPECT_EQ(flat, flatBefore);

    // Black and white halves: blurring only the left quarter leaves the rest as it was.
    Picture p({40, 10}, colors::Black);
    for (int y = 0; y < 10; ++y)
        for (int x = 20; x < 40; ++x) p.SetPixel({x, y}, colors::White);
    const Picture before = p;
    const Selection s = RectSelection({40, 10}, {15, 0, 20, 10});
    Blur(p, 3, SelectedArea(s, {}));
    EXPECT_GT(p.Pixel({19, 5}).R(), 0); // white from outside the selection bled in
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x) {
            if (x < 15 || x >= 20) {
                ASSERT_EQ(p.Pixel({x, y}), before.Pixel({x, y})) << x;
            }
        }
}

TEST(Blur, HugeRadiusFinishesAndAveragesTheWholePicture)
{
    Picture p = Ramp({25, 25});
    Blur(p, 1e9);
    const Color c = p.Pixel({12, 12});
    EXPECT_NEAR(c.R(), 120, 15);
    EXPECT_NEAR(c.G(), 120, 15);
    EXPECT_EQ(c.B(), 100);
    EXPECT_EQ(BlurBoxRadius(0.1), 1);
    EXPECT_EQ(BlurBoxRadius(10), 10);
}
