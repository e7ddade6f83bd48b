/*
 * Checks drawing one picture onto another and composing layer stacks. DrawPicture clips its
 * destination rectangle to the picture, scales with the chosen resample filter, and treats
 * transparency and the source's alpha as coverage for the blend. It converts a black-and-white
 * destination to Bgr24 only when something is actually drawn. MergeAlphaRect raises destination
 * alpha to a brush's alpha. ComposeLayers and ComposeAll draw the visible layers at their
 * positions and display sizes over a fill colour. The last two tests run DrawPicture at several
 * thread counts and expect the one-thread bytes.
 */
#include "gfx/Compose.h"
#include "gfx/GfxError.h"
#include "gfx/LayerStack.h"
#include "support/ThreadCounts.h"

#include <gtest/gtest.h>

using namespace ix::gfx;

namespace {

// Counts the pixels equal to c by visiting every pixel, so a test can check how much a draw
// covered without listing positions.
int CountColour(const Picture& p, Color c)
{
    int n = 0;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) n += p.Pixel({x, y}) == c;
    return n;
}

// A 2×2 picture with a different colour in each pixel: black top-left, red top-right, yellow
// bottom-left, white bottom-right. Scaled to 4×4, each becomes a 2×2 block.
Picture Quadrants()
{
    Picture p({2, 2}, colors::Black);
    p.SetPixel({1, 0}, colors::Red);
    p.SetPixel({0, 1}, colors::Yellow);
    p.SetPixel({1, 1}, colors::White);
    return p;
}

} // namespace

TEST(DrawPicture, ClipsToTheDestination)
{
    // Rect is left, top, right, bottom. {-2, -2, 2, 2} overlaps the 4×4 picture in 2×2 = 4 pixels,
    // {3, 3, 7, 7} only in the corner pixel, and {4, 0, 8, 4} starts just past the right edge, so
    // it covers none.
    struct Case {
        Rect dest;
        int expectedRed;
    } cases[] = {
        {{-2, -2, 2, 2}, 4}, {{3, 3, 7, 7}, 1}, {{4, 0, 8, 4}, 0}, {{-10, -10, -6, -6}, 0}, {{0, 0, 4, 4}, 16},
    };
    for (const auto& c : cases) {
        Picture dst({4, 4}, colors::White);
        DrawPicture(dst, c.dest, Picture({4, 4}, colors::Red));
        EXPECT_EQ(CountColour(dst, colors::Red), c.expectedRed) << c.dest.left << "," << c.dest.top;
        EXPECT_EQ(CountColour(dst, colors::White), 16 - c.expectedRed);
    }
}

TEST(DrawPicture, NoneFilterScalesByNearestPixel)
{
    Picture dst({4, 4}, colors::Gray);
    DrawPicture(dst, {0, 0, 4, 4}, Quadrants());
    EXPECT_EQ(dst.Pixel({0, 0}), colors::Black);
    EXPECT_EQ(dst.Pixel({1, 1}), colors::Black);
    EXPECT_EQ(dst.Pixel({3, 0}), colors::Red);
    EXPECT_EQ(dst.Pixel({2, 1}), colors::Red);
    EXPECT_EQ(dst.Pixel({0, 3}), colors::Yellow);
    EXPECT_EQ(dst.Pixel({3, 3}), colors::White);
}

TEST(DrawPicture, FastLinearOfAFlatPictureStaysFlat)
{
    Picture dst({10, 10}, colors::White);
    Picture src({4, 4}, Color::FromRgb(10, 200, 30));
    DrawPicture(dst, {1, 1, 9, 9}, src, {ResampleFilter::rfFastLinear, 255, BlendOp::Normal});
    // Every source pixel has one colour, so linear filtering cannot bring in any other, and all 64
    // pixels of the 8×8 rectangle keep it.
    EXPECT_EQ(CountColour(dst, Color::FromRgb(10, 200, 30)), 64);
}

TEST(DrawPicture, TransparencyAndAlphaAreCoverage)
{
    Picture src({1, 1}, Color::FromRgb(200, 200, 200));
    // 200 over 100 with Normal. Transparency 128 gives 100 + 100·128/255 ≈ 150, -5 and 999 clamp
    // to 0 and 255, and alpha 0 leaves the destination's 100.
    struct Case {
        int transparency;
        int alpha; // -1: no alpha plane
        int expected;
    } cases[] = {{255, -1, 200}, {0, -1, 100},   {-5, -1, 100},  {999, -1, 200},
                 {255, 0, 100},  {128, -1, 150}, {255, 128, 150}};
    for (const auto& c : cases) {
        Picture s = src;
        if (c.alpha >= 0) s.EnsureAlpha(static_cast<std::uint8_t>(c.alpha));
        Picture dst({1, 1}, Color::FromRgb(100, 100, 100));
        DrawPicture(dst, {0, 0, 1, 1}, s, {ResampleFilter::rfNone, c.transparency, BlendOp::Normal});
        EXPECT_EQ(dst.Pixel({0, 0}).R(), c.expected) << c.transparency << "/" << c.alpha;
    }
}

TEST(DrawPicture, OverATransparentDestinationTakesTheSource)
{
    Picture dst({2, 1}, colors::White);
    dst.EnsureAlpha(0);
    dst.SetAlpha({1, 0}, 255);
    Picture src({2, 1}, colors::Red);
    src.EnsureAlpha(128);
    DrawPicture(dst, {0, 0, 2, 1}, src, {ResampleFilter::rfNone, 255, BlendOp::Mul});
    // Where nothing was, the source shows as it is (the operation needs a backdrop).
    EXPECT_EQ(dst.Pixel({0, 0}), colors::Red);
    EXPECT_EQ(dst.Alpha({0, 0}), 128);
    // Over opaque white, Mul at half coverage: white towards red.
    EXPECT_EQ(dst.Pixel({1, 0}), Color::FromRgb(255, 127, 127));
    EXPECT_EQ(dst.Alpha({1, 0}), 255);
}

TEST(DrawPicture, BlackWhiteDestinationBecomesColourWhenDrawnOn)
{
    Picture dst({8, 1}, colors::White, PixelFormat::BlackWhite1);
    DrawPicture(dst, {0, 0, 1, 1}, Picture({1, 1}, colors::Red), {ResampleFilter::rfNone, 128});
    ASSERT_EQ(dst.Format(), PixelFormat::Bgr24);
    // Red at transparency 128 over white keeps red at 255 and brings green and blue to 255 −
    // 255·128/255 ≈ 127.
    EXPECT_EQ(dst.Pixel({0, 0}), Color::FromRgb(255, 127, 127)) << "red over white at half";
    EXPECT_EQ(dst.Pixel({1, 0}), colors::White);

    Picture untouched({8, 1}, colors::White, PixelFormat::BlackWhite1);
    // The first draw lies wholly right of the 8-pixel picture, and the second has transparency 0,
    // so neither changes a pixel.
    DrawPicture(untouched, {20, 0, 21, 1}, Picture({1, 1}, colors::Red));
    DrawPicture(untouched, {0, 0, 1, 1}, Picture({1, 1}, colors::Red), {ResampleFilter::rfNone, 0});
    EXPECT_EQ(untouched.Format(), PixelFormat::BlackWhite1) << "nothing drawn, nothing converted";
}

TEST(MergeAlphaRect, KeepsTheLargerAlphaInsideTheClippedRectangle)
{
    Picture dst({4, 4}, colors::White);
    dst.EnsureAlpha(100);
    Picture brush({2, 2}, colors::Black);
    brush.EnsureAlpha(0);
    brush.SetAlpha({0, 0}, 50);
    brush.SetAlpha({1, 0}, 200);
    brush.SetAlpha({1, 1}, 255);
    MergeAlphaRect(dst, {3, 3}, brush); // only the brush's top-left reaches the picture
    // Alpha is merged by maximum and never lowered: the brush's 50 over 100 leaves 100.
    EXPECT_EQ(dst.Alpha({3, 3}), 100);
    MergeAlphaRect(dst, {-1, 0}, brush); // the brush's right column lands on x = 0
    EXPECT_EQ(dst.Alpha({0, 0}), 200);
    EXPECT_EQ(dst.Alpha({0, 1}), 255);
    // The brush's left column falls at x = -1, off the picture, so (1, 0) keeps its 100.
    EXPECT_EQ(dst.Alpha({1, 0}), 100);
    MergeAlphaRect(dst, {2, 0}, Picture({1, 1})); // a brush without alpha is opaque
    EXPECT_EQ(dst.Alpha({2, 0}), 255);
    // Row 1 lies outside the 1×1 brush and keeps 100.
    EXPECT_EQ(dst.Alpha({2, 1}), 100);
}

TEST(ComposeLayers, DrawsVisibleLayersOverTheBackground)
{
    LayerStack stack;
    stack.Reset(Picture({4, 4}, colors::White));
    Layer red;
    red.picture = Picture({2, 2}, colors::Red);
    red.posX = 3;
    red.posY = -1;
    stack.Add(red);
    Layer hidden;
    hidden.picture = Picture({4, 4}, colors::Black);
    hidden.visible = false;
    stack.Add(hidden);

    // The background spans 0..4. The red layer at posX 3 with width 2 reaches 5, and at posY -1 it
    // starts the extent one row higher. The hidden layer adds nothing.
    EXPECT_EQ(LayersExtent(stack), (Rect{0, -1, 5, 4}));
    const Picture all = ComposeAll(stack, colors::Fuchsia);
    ASSERT_EQ(all.Dimensions(), (Size{5, 5}));
    EXPECT_FALSE(all.HasAlpha());
    EXPECT_EQ(CountColour(all, colors::Red), 4);
    // Of the red layer's four pixels only (3, 0) lies on the 4×4 background. That leaves 15 white,
    // and the other 6 of the 25 pixels show the fill colour.
    EXPECT_EQ(CountColour(all, colors::White), 16 - 1);
    EXPECT_EQ(CountColour(all, colors::Fuchsia), 25 - 4 - 15);
    EXPECT_EQ(all.Pixel({3, 0}), colors::Red);     // layer-0 pixel (3, -1)
    EXPECT_EQ(all.Pixel({0, 0}), colors::Fuchsia); // above layer 0
}

TEST(ComposeLayers, DisplaySizeScalesTheLayer)
{
    LayerStack stack;
    stack.Reset(Picture({8, 8}, colors::White));
    Layer small;
    small.picture = Picture({2, 2}, colors::Red);
    small.displayWidth = 4;
    small.displayHeight = 6;
    stack.Add(small);
    const Picture all = ComposeLayers(stack, {0, 0, 8, 8}, colors::Black);
    // The 2×2 layer drawn at 4×6 covers 24 pixels, so the display size, not the picture size, sets
    // the area.
    EXPECT_EQ(CountColour(all, colors::Red), 24);
}

// Bands of destination rows over threads give the bytes of one thread: plain and scaled
// sources, with and without alpha on either side, a blend, part of it off the picture.
TEST(Compose, DrawPictureSameBytesForEveryThreadCount)
{
    for (const bool srcAlpha : {false, true}) {
        for (const bool dstAlpha : {false, true}) {
            const Picture src = ixtest::RandomPicture({40, 30}, 7, srcAlpha);
            const Picture base = ixtest::RandomPicture({64, 48}, 8, dstAlpha);
            // The second rectangle sticks out past the left, right and bottom edges and is 79×58
            // against a 40×30 source, so both clipping and scaling cut across the bands.
            for (const Rect at : {Rect{5, 4, 45, 34}, Rect{-9, 3, 70, 61}}) {
                for (const ResampleFilter filter : {ResampleFilter::rfNone, ResampleFilter::rfTriangle}) {
                    SCOPED_TRACE(testing::Message() << srcAlpha << dstAlpha << at.left);
                    ixtest::ExpectSameForEveryThreadCount([&] {
                        Picture dst = base;
                        DrawPicture(dst, at, src, {filter, 200, BlendOp::Mul});
                        return dst;
                    });
                }
            }
        }
    }
}

// Drawn onto itself the rows cannot be split: still the one-thread bytes.
TEST(Compose, DrawPictureOntoItselfSameBytesForEveryThreadCount)
{
    const Picture base = ixtest::RandomPicture({50, 50}, 9, false);
    ixtest::ExpectSameForEveryThreadCount([&] {
        Picture dst = base;
        // The rectangle is the picture's own size shifted by (3, 5), so the draw writes the same
        // rows it reads as its source.
        DrawPicture(dst, Rect{3, 5, 53, 55}, dst);
        return dst;
    });
}
