// Tests of rotation, cropping to the largest upright rectangle, skew measurement and the
// alpha-channel helpers of the mask overlay, and rotation inside a selection.
#include "gfx/ops/Rotate.h"
#include "gfx/ops/AlphaChannel.h"
#include "gfx/ops/OpTestSupport.h"
#include "gfx/ops/SkewDetect.h"
#include "gfx/ops/TextPage.h"
#include "support/ThreadCounts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ix::gfx {
namespace {

using optest::Box;
using optest::Rgb;

// Each corner gets its own colour on a white field, so after a turn a test can read off where
// every corner went; with a width or height of 1 two corners share a pixel and the later colour
// wins.
Picture Marked(int w, int h)
{
    Picture p(Size{w, h}, colors::White);
    p.SetPixel({0, 0}, Color::FromRgb(255, 0, 0));       // top-left red
    p.SetPixel({w - 1, 0}, Color::FromRgb(0, 255, 0));   // top-right green
    p.SetPixel({0, h - 1}, Color::FromRgb(0, 0, 255));   // bottom-left blue
    p.SetPixel({w - 1, h - 1}, Color::FromRgb(0, 0, 0)); // bottom-right black
    return p;
}

TEST(ProcRotate, QuarterTurnsMoveCornersCounterClockwise)
{
    const Picture p = Marked(6, 4);
    // A quarter turn swaps width and height, 6 x 4 becoming 4 x 6; counter-clockwise, source pixel
    // (x, y) lands at (y, 5 − x), so red (0, 0) goes to (0, 5), blue (0, 3) to (3, 5) and black
    // (5, 3) to (3, 0).
    const Picture q = Rotated(p, 90, false, colors::White);
    ASSERT_EQ(q.Dimensions(), (Size{4, 6}));
    // Counter-clockwise: the top-right corner goes to the top-left.
    EXPECT_EQ(q.Pixel({0, 0}), Color::FromRgb(0, 255, 0));
    EXPECT_EQ(q.Pixel({0, 5}), Color::FromRgb(255, 0, 0));
    EXPECT_EQ(q.Pixel({3, 5}), Color::FromRgb(0, 0, 255));
    EXPECT_EQ(q.Pixel({3, 0}), Color::FromRgb(0, 0, 0));
    // A half turn maps (x, y) to (5 − x, 3 − y) and keeps the size; even with antialiasing on, a
    // multiple of 90 degrees must move pixels without blending them.
    const Picture half = Rotated(p, 180, true, colors::White);
    ASSERT_EQ(half.Dimensions(), p.Dimensions());
    EXPECT_EQ(half.Pixel({5, 3}), Color::FromRgb(255, 0, 0)) << "exact quarter turns lose nothing";
    EXPECT_EQ(half.Pixel({0, 0}), Color::FromRgb(0, 0, 0));
    Picture four = p;
    // Four in-place quarter turns with antialiasing must give back exactly the starting picture,
    // size and every pixel.
    for (int i = 0; i < 4; ++i) Rotate(four, 90, true, colors::White);
    EXPECT_EQ(four, p);
}

// A whole picture turned in bands of tile rows over the threads: the same bytes for any
// thread count, smooth and nearest, opaque and with alpha, over a colour background.
TEST(ProcRotate, SameBytesForEveryThreadCount)
{
    for (const bool alpha : {false, true}) {
        const Picture src = ixtest::RandomPicture({97, 61}, 3, alpha);
        // A small angle, a negative one and one past a quarter turn, none a multiple of 90
        // degrees.
        for (const double degrees : {3.7, -21.0, 135.0}) {
            for (const bool antialias : {true, false}) {
                SCOPED_TRACE(testing::Message() << alpha << " " << degrees << " " << antialias);
                // The lambda reads src by reference and returns a new picture on each call, so
                // every run starts from the same input.
                ixtest::ExpectSameForEveryThreadCount(
                    [&] { return Rotated(src, degrees, antialias, Color::FromRgb(30, 140, 200)); });
            }
        }
    }
}

TEST(ProcRotate, ZeroEmptyAndNonFiniteAnglesChangeNothing)
{
    Picture p = Marked(5, 5);
    const Picture original = p;
    for (const double angle : {0.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        // Both calls act on the same p in turn, so a change made by either one survives into the
        // comparison; NaN and infinity must leave p as zero does.
        Rotate(p, angle, true, colors::Black);
        RotateAndCrop(p, angle, true);
        EXPECT_EQ(p, original) << angle;
    }
    // A default-constructed picture is empty; turning or cropping it must neither throw nor give
    // it a size.
    Picture empty;
    Rotate(empty, 30, true, colors::Black);
    RotateAndCrop(empty, 30, true);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(ProcRotate, UncoveredCornersTakeTheBackgroundAndAlphaZero)
{
    Picture p(Size{40, 40}, Color::FromRgb(10, 20, 30));
    // A 40-pixel square turned 45 degrees needs a box of 40 · (cos 45° + sin 45°) ≈ 56.6, rounded
    // up to 57; the box's corner (0, 0) lies outside the turned square and (28, 28) at its centre.
    const Picture plain = Rotated(p, 45, false, Color::FromRgb(200, 100, 50));
    EXPECT_EQ(plain.Dimensions(), (Size{57, 57}));
    EXPECT_EQ(plain.Pixel({0, 0}), Color::FromRgb(200, 100, 50));
    EXPECT_EQ(plain.Pixel({28, 28}), Color::FromRgb(10, 20, 30));
    // With no alpha plane in the source the result stays opaque and its uncovered corners are
    // painted in the given background.
    EXPECT_FALSE(plain.HasAlpha());
    // Once the source has alpha, uncovered pixels become fully transparent instead, while covered
    // ones keep 255.
    p.EnsureAlpha(255);
    const Picture withAlpha = Rotated(p, 45, true, colors::White);
    EXPECT_EQ(withAlpha.Alpha({0, 0}), 0);
    EXPECT_EQ(withAlpha.Alpha({28, 28}), 255);
    // Antialiasing blends the slanted edge: some pixel on it is neither colour.
    bool blended = false;
    // Row 10 crosses the turned square about 10 pixels either side of its centre column, so it
    // meets both slanted edges.
    for (int x = 0; x < 57; ++x) {
        const Color c = withAlpha.Pixel({x, 10});
        if (c != colors::White && c != Color::FromRgb(10, 20, 30)) blended = true;
    }
    EXPECT_TRUE(blended);
}

TEST(ProcRotate, LargestUprightSizes)
{
    struct Case {
        Size size;
        double degrees;
        Size expected;
    };
    // 100 x 50 at ±10 degrees gives about (100 cos 10° − 50 sin 10°) / cos 20° ≈ 95.6 by (50 cos
    // 10° − 100 sin 10°) / cos 20° ≈ 33.9, the sign making no difference; for 1000 x 10 at 30
    // degrees the short side alone limits it, to 5 / sin 30° = 10 by 5 / cos 30° ≈ 5.8.
    const Case cases[] = {
        {{100, 50}, 0, {100, 50}}, {{100, 50}, 90, {50, 100}}, {{100, 100}, 45, {70, 70}}, {{100, 50}, -10, {95, 33}},
        {{100, 50}, 10, {95, 33}}, {{1000, 10}, 30, {10, 5}},  {{0, 10}, 30, {0, 0}},
    };
    for (const Case& c : cases) {
        const Size s = LargestUprightSize(c.size, c.degrees);
        EXPECT_NEAR(s.width, c.expected.width, 1) << c.size.width << "x" << c.size.height << " " << c.degrees;
        EXPECT_NEAR(s.height, c.expected.height, 1) << c.size.width << "x" << c.size.height << " " << c.degrees;
        // Its corners, turned back, lie inside the original rectangle; one pixel more
        // on either side would not.
        const double t = c.degrees * 3.14159265358979 / 180.0;
        const auto fits = [&](double w, double h) {
            const double x = std::abs(w / 2 * std::cos(t)) + std::abs(h / 2 * std::sin(t));
            const double y = std::abs(w / 2 * std::sin(t)) + std::abs(h / 2 * std::cos(t));
            return x <= c.size.width / 2.0 + 1e-6 && y <= c.size.height / 2.0 + 1e-6;
        };
        // A 0 x 10 source gives 0 x 0, which only the size checks above cover.
        if (c.size.IsEmpty()) continue;
        EXPECT_TRUE(fits(s.width, s.height)) << c.degrees;
        EXPECT_FALSE(fits(s.width + 1, s.height + 1)) << c.degrees;
    }
}

TEST(ProcRotate, RotateAndCropShowsNoBackground)
{
    Picture p(Size{120, 80}, Color::FromRgb(0, 128, 0));
    RotateAndCrop(p, 7.5, true);
    const Size expected = LargestUprightSize({120, 80}, 7.5);
    // The crop may come out up to two pixels narrower than the exact largest size but never wider;
    // the height has only an upper bound.
    EXPECT_LE(p.Width(), expected.width);
    EXPECT_GE(p.Width(), expected.width - 2);
    EXPECT_LE(p.Height(), expected.height);
    // Every remaining pixel must be the source green, so neither background nor blended edge may
    // survive the crop; ASSERT stops at the first bad pixel.
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) ASSERT_EQ(p.Pixel({x, y}), Color::FromRgb(0, 128, 0)) << x << "," << y;
}

TEST(SkewDetect, MeasuresKnownTurnsBackWithinAFifthOfADegree)
{
    const Picture page = test::TextPage();
    EXPECT_NEAR(SkewAngle(page), 0.0, 0.05);
    for (const double turn : {3.7, -3.7, 1.2, -12.5, 19.0}) {
        const Picture turned = Rotated(page, turn, true, colors::White);
        const double angle = SkewAngle(turned);
        // SkewAngle returns the turn that straightens the page, so a page turned by +3.7 measures
        // −3.7.
        EXPECT_NEAR(angle, -turn, 0.2) << turn;
        // Results lie on a 0.1-degree grid: angle · 10 must be an integer to within 1e-9.
        EXPECT_NEAR(angle * 10, std::round(angle * 10), 1e-9) << "a multiple of the precision";
    }
}

TEST(SkewDetect, LightTextOnDarkAndBlackWhitePagesToo)
{
    const Picture negative = test::TextPage({640, 480}, colors::White, Color::FromRgb(20, 20, 60));
    // The turn fills its corners with the page's own dark colour, so the only edges left are those
    // of the light text.
    EXPECT_NEAR(SkewAngle(Rotated(negative, 5.0, true, Color::FromRgb(20, 20, 60))), -5.0, 0.2);
    Picture bw = Rotated(test::TextPage(), -2.3, true, colors::White);
    // Converting to 1 bit after the turn removes the antialiased greys, and the angle must still
    // come back with the opposite sign.
    bw.ConvertTo(PixelFormat::BlackWhite1);
    EXPECT_NEAR(SkewAngle(bw), 2.3, 0.2);
}

TEST(SkewDetect, FlatEmptyAndBadArgumentsGiveZero)
{
    // An empty picture, a flat grey one and a single pixel have no lines to measure and give
    // exactly 0.
    EXPECT_EQ(SkewAngle(Picture{}), 0.0);
    EXPECT_EQ(SkewAngle(Picture(Size{50, 50}, Color::FromRgb(90, 90, 90))), 0.0);
    EXPECT_EQ(SkewAngle(Picture(Size{1, 1})), 0.0);
    const Picture turned = Rotated(test::TextPage(), 3.0, true, colors::White);
    // The second argument bounds the search and the third is its step: a zero range, a negative
    // step or a NaN range each give exactly 0.
    EXPECT_EQ(SkewAngle(turned, 0.0, 0.1), 0.0);
    EXPECT_EQ(SkewAngle(turned, 20.0, -1.0), 0.0);
    EXPECT_EQ(SkewAngle(turned, std::nan(""), 0.1), 0.0);
    // With the range limited to 2 degrees the true answer −3 is out of reach, and the result is
    // exactly the end of the range, −2.
    EXPECT_NEAR(SkewAngle(turned, 2.0, 0.1), -2.0, 1e-9) << "the search stays inside its range";
}

TEST(AlphaChannel, AlphaFromRedThenFlattenOntoBackground)
{
    Picture p(Size{3, 1}, colors::White);
    p.SetPixel({1, 0}, Color::FromRgb(0, 50, 60));
    p.SetPixel({2, 0}, Color::FromRgb(128, 128, 128));
    // AlphaFromRed copies each pixel's red into its alpha: white gives 255, red 0 gives 0, grey
    // 128 gives 128.
    AlphaFromRed(p);
    EXPECT_EQ(p.Alpha({0, 0}), 255);
    EXPECT_EQ(p.Alpha({1, 0}), 0);
    EXPECT_EQ(p.Alpha({2, 0}), 128);
    // Flattening mixes each pixel over the background by its alpha and drops the plane: grey 128
    // at alpha 128 gives 128 · 128 / 255 ≈ 64 for red and green and 64 + 200 · 127 / 255 ≈ 164 for
    // blue, while alpha 0 leaves pure background.
    FlattenAlpha(p, Color::FromRgb(0, 0, 200));
    EXPECT_FALSE(p.HasAlpha());
    EXPECT_EQ(p.Pixel({0, 0}), colors::White);
    EXPECT_EQ(p.Pixel({1, 0}), Color::FromRgb(0, 0, 200));
    EXPECT_EQ(p.Pixel({2, 0}), Color::FromRgb(64, 64, 164));
    Picture opaque(Size{2, 2}, colors::Black);
    const Picture before = opaque;
    FlattenAlpha(opaque, colors::White);
    EXPECT_EQ(opaque, before) << "no alpha plane: nothing to flatten";
}

TEST(RotateSelected, TurnsTheBoxInPlaceThroughTheSelection)
{
    Picture p({20, 20}, colors::White);
    p.SetPixel({5, 5}, colors::Black);
    const Selection s = Box({20, 20}, {5, 5, 15, 15});
    // The box covers columns and rows 5 to 14, its right and bottom edges excluded; a half turn
    // inside it maps (x, y) to (19 − x, 19 − y), so the dot at (5, 5) lands at (14, 14) and the
    // picture keeps its size.
    RotateSelected(p, 180, true, Rgb(1, 2, 3), SelectedArea(s, {}));
    EXPECT_EQ(p.Pixel({14, 14}), colors::Black);
    EXPECT_EQ(p.Pixel({5, 5}), colors::White);
    EXPECT_EQ(p.Dimensions(), (Size{20, 20}));
    // A 45-degree turn without antialiasing leaves the box's corners uncovered, and those take the
    // given fill colour.
    RotateSelected(p, 45, false, Rgb(1, 2, 3), SelectedArea(s, {}));
    EXPECT_EQ(p.Pixel({5, 5}), Rgb(1, 2, 3)) << "a corner the turn left uncovered";
    EXPECT_EQ(p.Pixel({4, 4}), colors::White) << "outside the selection";
    Picture whole({10, 4});
    // A default SelectedArea stands for the whole picture, so a quarter turn then changes its size
    // from 10 x 4 to 4 x 10.
    RotateSelected(whole, 90, false, colors::Black, SelectedArea());
    EXPECT_EQ(whole.Dimensions(), (Size{4, 10}));
}

} // namespace
} // namespace ix::gfx
