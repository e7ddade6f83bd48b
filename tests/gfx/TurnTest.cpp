// Turning a picture over a rectangle: smooth (bilinear, antialiased edges) and nearest.
#include "gfx/Turn.h"
#include "support/ThreadCounts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace ix::gfx {
namespace {

Picture Pattern(Size size)
{
    Picture p(size);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            p.BgrRow(y)[x] = {static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 5),
                              static_cast<std::uint8_t>((x * y) & 255)};
    return p;
}

TEST(Turn, NoAngleGivesThePictureItselfOpaque)
{
    const Picture p = Pattern({23, 17});
    for (const TurnFilter filter : {TurnFilter::Smooth, TurnFilter::Nearest}) {
        Picture out;
        // A zero turn with the shown rectangle and the output box both equal to the picture's
        // bounds must reproduce every pixel exactly and leave each one fully opaque, for both
        // filters.
        TurnInto(p, p.Bounds(), 0.0, p.Bounds(), filter, out);
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x) {
                ASSERT_EQ(out.Pixel({x, y}), p.Pixel({x, y})) << x << "," << y;
                ASSERT_EQ(out.Alpha({x, y}), 255);
            }
    }
}

TEST(Turn, SmoothEdgesFadeAndTheCoverageKeepsTheArea)
{
    // A uniform colour makes any interpolated or antialiased pixel keep that colour, so only the
    // coverage can vary.
    const Picture p(Size{60, 40}, Color::FromRgb(200, 100, 50));
    for (const double degrees : {3.7, 30.0, -45.0, 100.0}) {
        const Rect shown{10, 20, 70, 60};
        // The output box is the rectangle that encloses the shown rectangle once it is turned.
        const Rect box = TurnedBox(shown, degrees);
        Picture out;
        TurnInto(p, shown, degrees, box, TurnFilter::Smooth, out);
        double covered = 0;
        int partial = 0;
        for (int y = 0; y < out.Height(); ++y)
            for (int x = 0; x < out.Width(); ++x) {
                const int a = out.Alpha({x, y});
                covered += a / 255.0;
                // Pixels with coverage strictly between 0 and 255 are the faded edge pixels that
                // only the smooth filter makes.
                partial += a > 0 && a < 255;
                if (a > 0) {
                    ASSERT_EQ(out.Pixel({x, y}), Color::FromRgb(200, 100, 50)) << "a uniform picture stays uniform";
                }
            }
        EXPECT_NEAR(covered, 60.0 * 40.0, 60.0 * 40.0 * 0.01) << degrees;
        EXPECT_GT(partial, 100) << "antialiased edges at " << degrees;
    }
}

TEST(Turn, InteriorShortcutAgreesWithTheFullyWeightedPath)
{
    // A picture with an opaque alpha plane takes the weighted path for every pixel; one
    // without alpha takes the shortcut inside: the results must be the same.
    const Picture plain = Pattern({57, 31});
    Picture withAlpha = plain;
    withAlpha.EnsureAlpha(255);
    for (const double degrees : {0.5, 3.7, 45.0, 90.0, 179.0, -12.0})
        for (const Rect shown : {Rect{0, 0, 57, 31}, Rect{-5, 3, 110, 40}}) {
            const Rect box = TurnedBox(shown, degrees);
            Picture a, b;
            TurnInto(plain, shown, degrees, box, TurnFilter::Smooth, a);
            TurnInto(withAlpha, shown, degrees, box, TurnFilter::Smooth, b);
            ASSERT_EQ(a, b) << degrees;
        }
}

TEST(Turn, SmoothStaysCloseToNearestAndBlackWhiteIsReadAsColour)
{
    Picture p = Pattern({40, 40});
    Picture smooth, nearest;
    TurnInto(p, p.Bounds(), 20.0, p.Bounds(), TurnFilter::Smooth, smooth);
    TurnInto(p, p.Bounds(), 20.0, p.Bounds(), TurnFilter::Nearest, nearest);
    int compared = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // Only pixels that both filters cover fully are compared; smooth edges fade where
            // nearest does not.
            if (smooth.Alpha({x, y}) != 255 || nearest.Alpha({x, y}) != 255) continue;
            ++compared;
            // Green grows by 5 per row in the pattern, so interpolating between neighbours may
            // move it by up to two rows' step from the nearest pixel.
            EXPECT_LE(std::abs(smooth.Pixel({x, y}).G() - nearest.Pixel({x, y}).G()), 5 * 2) << x << "," << y;
        }
    // More than 800 of the 1600 pixels must stay fully covered after a 20° turn, so the comparison
    // cannot pass on an almost empty result.
    EXPECT_GT(compared, 800);
    // A one-bit black-and-white picture must be turned as if it held colours, so white comes out
    // as white rather than a raw bit value.
    Picture bw(Size{9, 9}, colors::White, PixelFormat::BlackWhite1);
    Picture out;
    TurnInto(bw, bw.Bounds(), 10.0, bw.Bounds(), TurnFilter::Smooth, out);
    // The middle pixel lies well inside the turned square, so it keeps the source colour and full
    // coverage.
    EXPECT_EQ(out.Pixel({4, 4}), colors::White);
    EXPECT_EQ(out.Alpha({4, 4}), 255);
}

// Bands of rows (and of tiles, for steep turns) over threads give the bytes of one thread:
// both filters, into a layer's part and laid over a background, with and without alpha.
TEST(Turn, SameBytesForEveryThreadCount)
{
    for (const bool alpha : {false, true}) {
        const Picture src = ixtest::RandomPicture({73, 41}, 5, alpha);
        const TurnPlacement at{40.0, 30.0, 73.0, 41.0};
        for (const double degrees : {7.0, 33.0, 89.5, 200.0}) {
            // The rectangle is 73 × 41, the same size as the source, so only the turn and the
            // offset act on it.
            const Rect box = TurnedBox(Rect{4, 10, 77, 51}, degrees);
            for (const TurnFilter filter : {TurnFilter::Nearest, TurnFilter::Smooth}) {
                SCOPED_TRACE(testing::Message() << alpha << " " << degrees);
                // The lambda is run under each thread count and its pictures are compared byte for
                // byte.
                ixtest::ExpectSameForEveryThreadCount([&] {
                    Picture out;
                    TurnInto(src, at, degrees, box, filter, out);
                    return out;
                });
                // The same check runs on the path that lays the turn over a solid background,
                // which fills the whole box rather than leaving uncovered pixels transparent.
                ixtest::ExpectSameForEveryThreadCount(
                    [&] { return TurnedOver(src, at, degrees, box, filter, Color(0x204080)); });
            }
        }
    }
}

// Laid over a background, every pixel is the turned picture's colour mixed with the
// background by its coverage: none is left as the memory held it, wherever the turn
// reaches (corners outside, antialiased edges, the interior) and whatever the
// background (a grey is one byte, a colour three).
TEST(Turn, OverABackgroundEveryPixelIsTheTurnMixedWithIt)
{
    for (const bool alpha : {false, true}) {
        const Picture src = ixtest::RandomPicture({83, 57}, 11, alpha);
        const TurnPlacement at{50.0, 40.0, 83.0, 57.0};
        for (const Color background : {Color(0x204080), colors::White}) {
            for (const double degrees : {3.7, 33.0, 89.5, 200.0}) {
                const Rect box = TurnedBox(Rect{8, 11, 91, 68}, degrees);
                for (const TurnFilter filter : {TurnFilter::Nearest, TurnFilter::Smooth}) {
                    SCOPED_TRACE(testing::Message() << alpha << " " << degrees << " " << int(filter));
                    Picture turned;
                    TurnInto(src, at, degrees, box, filter, turned);
                    const Picture over = TurnedOver(src, at, degrees, box, filter, background);
                    // Laying the turn over a background must not change the size of the result.
                    ASSERT_EQ(over.Dimensions(), turned.Dimensions());
                    // The result has an alpha plane only when the source had one.
                    ASSERT_EQ(over.HasAlpha(), alpha);
                    const Bgr back = background.ToBgr();
                    int wrong = 0;
                    for (int y = 0; y < over.Height(); ++y)
                        for (int x = 0; x < over.Width(); ++x) {
                            // The plain turn's coverage and colour are the reference for each
                            // pixel of the result laid over the background.
                            const unsigned a = turned.AlphaRow(y)[x];
                            const Bgr c = turned.BgrRow(y)[x];
                            // With no coverage the background shows alone, with full coverage the
                            // turned colour shows alone, and between them each channel is mixed by
                            // the coverage; the match must be exact.
                            const Bgr want = a == 0     ? back
                                             : a == 255 ? c
                                                        : Bgr{static_cast<std::uint8_t>(MixLevel(c.b, back.b, a)),
                                                              static_cast<std::uint8_t>(MixLevel(c.g, back.g, a)),
                                                              static_cast<std::uint8_t>(MixLevel(c.r, back.r, a))};
                            const Bgr got = over.BgrRow(y)[x];
                            if (got.b != want.b || got.g != want.g || got.r != want.r) ++wrong;
                            // With an alpha plane, the background must leave the turned coverage
                            // unchanged.
                            if (alpha && over.AlphaRow(y)[x] != a) ++wrong;
                        }
                    // Counting mismatches rather than asserting on each pixel reports a single
                    // failure per case.
                    EXPECT_EQ(wrong, 0);
                }
            }
        }
    }
}

} // namespace
} // namespace ix::gfx
