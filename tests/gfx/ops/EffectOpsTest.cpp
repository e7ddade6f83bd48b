// Tests of the effect operations of the effects dialog: colour models, colour curves,
// equalization, distortions, relief, user filter, morphology, frequency filter and
// rotation inside a selection.
#include "gfx/GfxError.h"
#include "gfx/ops/Contrast.h"
#include "gfx/ops/Distort.h"
#include "gfx/ops/Equalize.h"
#include "gfx/ops/FftFilter.h"
#include "gfx/ops/GammaCorrect.h"
#include "gfx/ops/HueAdjust.h"
#include "gfx/ops/Morphology.h"
#include "gfx/ops/Negative.h"
#include "gfx/ops/Relief.h"
#include "gfx/ops/RgbAdjust.h"
#include "gfx/ops/Rotate.h"
#include "gfx/ops/hue/ColorSpaces.h"
#include "support/ThreadCounts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ix::gfx {
namespace {

// Shorthand so the colours in the tables below read as red, green, blue.
Color Rgb(int r, int g, int b) { return Color::FromRgb(r, g, b); }

// Vertical stripes that depend only on x: a column whose index divided by period is even is white,
// the rest are black, so with period 4 columns 0..3 are white and 4..7 black.
Picture Stripes(Size size, int period)
{
    Picture p(size, colors::Black);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            if ((x / period) % 2 == 0) p.SetPixel({x, y}, colors::White);
    return p;
}

// A fully selected (value 255) rectangle; as the tests use it, the rect is left, top, right,
// bottom with right and bottom excluded, so {8, 0, 16, 1} covers x 8..15.
Selection Box(Size picture, Rect r)
{
    Selection s;
    s.SelectRect(picture, r, 255);
    return s;
}

TEST(ColorSpaces, RoundTripsAndKnownValues)
{
    // Black, white and the near grey (7,7,8) are included because their hue is undefined or their
    // saturation tiny, and the round trip must still come back exactly.
    for (const Color c :
         {Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(255, 0, 0), Rgb(12, 200, 99), Rgb(128, 64, 250), Rgb(7, 7, 8)}) {
        // Each colour goes to HSL or HSV and back through the BGR form and must come back
        // unchanged; its value is printed on failure.
        EXPECT_EQ(Color::FromBgr(HslToRgb(RgbToHsl(c.ToBgr()))), c) << c.Value();
        EXPECT_EQ(Color::FromBgr(HsvToRgb(RgbToHsv(c.ToBgr()))), c) << c.Value();
    }
    // Pure green has max 1 and min 0, so lightness is (1+0)/2 = 0.5, saturation 1 and hue 120
    // degrees, compared exactly as doubles.
    const HueColor green = RgbToHsl(Rgb(0, 255, 0).ToBgr());
    EXPECT_DOUBLE_EQ(green.h, 120.0);
    EXPECT_DOUBLE_EQ(green.s, 1.0);
    EXPECT_DOUBLE_EQ(green.l, 0.5);
}

TEST(ColourEffects, HueSaturationLightnessValueAndChannels)
{
    struct Case {
        const char* what;
        void (*apply)(Picture&);
        Color in, out;
    };
    // Worked cases: red's hue 0 plus 120 is green, and minus 120 wraps to 240, blue; (200,100,0)
    // with no saturation keeps its HSL lightness (200+0)/2 = 100; a turn of 360 leaves the colour;
    // the channel case gives 10+5 = 15, 20−30 clamped to 0 and 30+300 clamped to 255.
    const Case cases[] = {
        {"hue +120", [](Picture& p) { HueAdjust(p, HueModel::Hsl, 120, 0, 0); }, Rgb(255, 0, 0), Rgb(0, 255, 0)},
        {"hue -120 hsv", [](Picture& p) { HueAdjust(p, HueModel::Hsv, -120, 0, 0); }, Rgb(255, 0, 0), Rgb(0, 0, 255)},
        {"no saturation", [](Picture& p) { HueAdjust(p, HueModel::Hsl, 0, -100, 0); }, Rgb(200, 100, 0),
         Rgb(100, 100, 100)},
        {"full lightness", [](Picture& p) { HueAdjust(p, HueModel::Hsl, 0, 0, 100); }, Rgb(20, 90, 10),
         Rgb(255, 255, 255)},
        {"no value", [](Picture& p) { HueAdjust(p, HueModel::Hsv, 0, 0, -100); }, Rgb(20, 90, 10), Rgb(0, 0, 0)},
        {"nothing", [](Picture& p) { HueAdjust(p, HueModel::Hsv, 360, 0, 0); }, Rgb(20, 90, 10), Rgb(20, 90, 10)},
        {"rgb", [](Picture& p) { RgbAdjust(p, 5, -30, 300); }, Rgb(10, 20, 30), Rgb(15, 0, 255)},
        {"brightness", [](Picture& p) { Brightness(p, 100); }, Rgb(10, 20, 30), Rgb(255, 255, 255)},
        {"darker", [](Picture& p) { Brightness(p, -10); }, Rgb(10, 20, 30), Rgb(0, 0, 5)},
    };
    for (const Case& c : cases) {
        // A uniform 2×2 picture, so pixel (1,1) stands for every pixel and neighbours cannot
        // change the result.
        Picture p({2, 2}, c.in);
        c.apply(p);
        EXPECT_EQ(p.Pixel({1, 1}), c.out) << c.what;
    }
}

TEST(ColourEffects, EqualizeSpreadsTheTonesOfTheSelection)
{
    Picture p({16, 1});
    // Sixteen greys 100..115, one tone per pixel, for the histogram to spread.
    for (int x = 0; x < 16; ++x) p.SetPixel({x, 0}, Rgb(100 + x, 100 + x, 100 + x));
    // Copied before the first equalize so the per-channel mode starts from the same greys.
    Picture each = p;
    Equalize(p, EqualizeMode::Luminance);
    // The darkest tone spreads to 0 and the lightest to 255.
    EXPECT_EQ(p.Pixel({0, 0}), Rgb(0, 0, 0));
    EXPECT_EQ(p.Pixel({15, 0}), Rgb(255, 255, 255));
    Equalize(each, EqualizeMode::EachChannel);
    EXPECT_EQ(each.Pixel({15, 0}), Rgb(255, 255, 255));
    Picture flat({4, 4}, Rgb(60, 70, 80));
    const Picture before = flat;
    Equalize(flat, EqualizeMode::EachChannel);
    EXPECT_EQ(flat, before) << "one tone has nothing to spread";
    // Only the selected half changes, and its own histogram counts.
    Picture half({16, 1});
    for (int x = 0; x < 16; ++x) half.SetPixel({x, 0}, Rgb(100 + x, 100 + x, 100 + x));
    const Selection s = Box({16, 1}, {8, 0, 16, 1});
    Equalize(half, EqualizeMode::Luminance, SelectedArea(s, {}));
    // Pixel 7 lies outside the box and keeps 107; pixel 8 holds 108, the darkest of the selected
    // tones 108..115, so it goes to black.
    EXPECT_EQ(half.Pixel({7, 0}), Rgb(107, 107, 107));
    EXPECT_EQ(half.Pixel({8, 0}), Rgb(0, 0, 0));
}

TEST(Distortions, LensAndWaveMovePixelsAndZeroKeepsThem)
{
    const Picture stripes = Stripes({64, 64}, 4);
    Picture p = stripes;
    // Zero lens strength and zero wave amplitude must each leave every pixel where it was.
    Lens(p, 0, 50, 50, 50);
    Wave(p, 0, 10, 0, WaveDirection::Horizontal);
    EXPECT_EQ(p, stripes);
    Lens(p, 80, 50, 50, 50);
    EXPECT_NE(p, stripes);
    // Pixels away from the lens keep their colour while the ones inside it move.
    EXPECT_EQ(p.Pixel({2, 2}), stripes.Pixel({2, 2})) << "outside the lens";
    EXPECT_EQ(p.Pixel({32, 10}), stripes.Pixel({32, 10})) << "the lens's radius is 16";
    Picture w = stripes;
    Wave(w, 2, 16, 90, WaveDirection::Horizontal); // row 0 shifts by 2 pixels
    // With a shift of 2, column 2 reads column 4, which is black in period-4 stripes.
    EXPECT_EQ(w.Pixel({2, 0}), stripes.Pixel({4, 0}));
    // Row 8 is half of the 16-pixel wavelength on, so the shift turns to −2 and column 2 reads
    // column 0.
    EXPECT_EQ(w.Pixel({2, 8}), stripes.Pixel({0, 8})) << "half a wave on, shifted the other way";
    Picture v = stripes;
    // The vertical wave moves pixels along columns, and every column of these stripes is one
    // colour, so nothing visible changes.
    Wave(v, 3, 20, 0, WaveDirection::Vertical);
    EXPECT_EQ(v, stripes) << "vertical stripes moved along themselves";
}

TEST(Relief, BumpMapLightsSlopesAndKeepsFlats)
{
    Picture flat({8, 8}, Rgb(90, 120, 150));
    const Picture before = flat;
    // A flat picture has no slope, so lighting it changes nothing.
    BumpMap(flat, 135, 45, 3);
    EXPECT_EQ(flat, before);
    // A step from 100 to 200 between columns 9 and 10 gives one slope to light.
    Picture step({20, 10}, Rgb(100, 100, 100));
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x) step.SetPixel({x, y}, Rgb(200, 200, 200));
    BumpMap(step, 180, 45, 5); // light from the left: the rising edge faces it
    EXPECT_GT(step.Pixel({9, 5}).R(), 100) << "slope toward the light brightens";
    // This second run lights the picture the first run left, from the other side.
    BumpMap(step, 0, 45, 5);
    EXPECT_LT(step.Pixel({10, 5}).R(), 200);
}

TEST(Relief, UserFilterIdentityBoxAndBias)
{
    Picture dot({5, 5}, colors::Black);
    dot.SetPixel({2, 2}, Rgb(90, 180, 255));
    Picture p = dot;
    // Identity kernel with divisor 1 copies every pixel.
    UserFilter(p, {0, 0, 0, 0, 1, 0, 0, 0, 0}, 1, 0);
    EXPECT_EQ(p, dot);
    // Pixel (1,1) has the dot in its 3×3 window, so each channel is divided by 9 and truncated:
    // 90/9 = 10, 180/9 = 20, 255/9 = 28.33 to 28; (0,0) is two away from the dot and stays black.
    UserFilter(p, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 9, 0);
    EXPECT_EQ(p.Pixel({1, 1}), Rgb(10, 20, 28));
    EXPECT_EQ(p.Pixel({0, 0}), colors::Black);
    Picture q = dot;
    // A black pixel gives −1 × 0 = 0, and the bias of 255 then makes it white.
    UserFilter(q, {0, 0, 0, 0, -1, 0, 0, 0, 0}, 0, 255);
    EXPECT_EQ(q.Pixel({0, 0}), colors::White) << "divisor 0 counts as 1; bias added";
}

TEST(Morphology, DilateErodeOpenClose)
{
    Picture dot({7, 7}, colors::Black);
    dot.SetPixel({3, 3}, colors::White);
    Picture d = dot;
    // With radius 1 the white dot grows to the 3×3 square over 2..4; (1,1) is two away and stays
    // black.
    Morphology(d, MorphOp::Dilate, 1);
    EXPECT_EQ(d.Pixel({2, 2}), colors::White);
    EXPECT_EQ(d.Pixel({1, 1}), colors::Black);
    Morphology(d, MorphOp::Erode, 1);
    EXPECT_EQ(d, dot) << "a 3 × 3 square erodes back to its centre";
    Picture o = dot;
    // Opening erodes first, so the lone dot vanishes before the dilation could bring it back.
    Morphology(o, MorphOp::Open, 1);
    EXPECT_EQ(o.Pixel({3, 3}), colors::Black) << "opening removes a light speck";
    Picture hole({7, 7}, colors::White);
    hole.SetPixel({3, 3}, colors::Black);
    // Closing dilates first, so the white around covers the black pixel before the erosion.
    Morphology(hole, MorphOp::Close, 1);
    EXPECT_EQ(hole.Pixel({3, 3}), colors::White) << "closing fills a dark speck";
    Picture same = dot;
    // Radius 0 leaves the picture unchanged.
    Morphology(same, MorphOp::Dilate, 0);
    EXPECT_EQ(same, dot);
}

TEST(FftFilter, LowPassSoftensHighPassKeepsDetailOnGrey)
{
    Picture flat({30, 20}, Rgb(50, 100, 200));
    Picture low = flat;
    // A flat picture holds only its mean, which the low pass keeps, so corners and centre stay
    // within 1 level of their colour.
    FftFilter(low, FftPass::LowPass, 20);
    for (const Point p : {Point{0, 0}, Point{15, 10}, Point{29, 19}}) {
        EXPECT_NEAR(low.Pixel(p).R(), 50, 1);
        EXPECT_NEAR(low.Pixel(p).B(), 200, 1);
    }
    Picture high = flat;
    // The high pass drops the mean, so the flat picture comes out near mid grey 128.
    FftFilter(high, FftPass::HighPass, 20);
    EXPECT_NEAR(high.Pixel({15, 10}).G(), 128, 1);
    // With period 1 the columns alternate 0 and 255 at the highest frequency, which the low pass
    // removes, leaving about their average.
    Picture stripes = Stripes({32, 32}, 1);
    FftFilter(stripes, FftPass::LowPass, 20);
    EXPECT_NEAR(stripes.Pixel({16, 16}).R(), 128, 12) << "the finest stripes average out";
}

TEST(FftFilter, LargePicturesUpToTheWorkingMemoryCeiling)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "eight million points three times each way take minutes under the sanitizers; the plain "
                    "build runs this";
#endif
    // Extended to 4096 × 2048, twice what the filter once took at most: filtered.
    Picture wide({2049, 1025}, Rgb(50, 100, 200));
    // A single bright pixel in the far corner, the last row and column.
    wide.SetPixel({2048, 1024}, Rgb(250, 100, 200));
    FftFilter(wide, FftPass::LowPass, 20);
    // Far from the corner the flat colour stays within 1 level.
    EXPECT_NEAR(wide.Pixel({1000, 500}).R(), 50, 1);
    EXPECT_GT(wide.Pixel({2048, 1024}).R(), 50) << "the bright corner is softened, not lost";
    EXPECT_LT(wide.Pixel({2048, 1024}).R(), 250);
}

TEST(FftFilter, APictureBeyondTheCeilingIsRefusedUnchanged)
{
    // A 33 MB black-and-white picture whose spectrum would take 8 GiB.
    Picture huge({16385, 16385}, colors::White, PixelFormat::BlackWhite1);
    // Kept to show that the refusal leaves the picture as it was.
    const Picture copy = huge;
    EXPECT_THROW(FftFilter(huge, FftPass::LowPass, 20), GfxError);
    EXPECT_EQ(huge, copy);
}

TEST(RotateSelected, TurnsTheBoxInPlaceThroughTheSelection)
{
    Picture p({20, 20}, colors::White);
    p.SetPixel({5, 5}, colors::Black);
    // The box covers x and y 5..14.
    const Selection s = Box({20, 20}, {5, 5, 15, 15});
    // A 180-degree turn inside the box maps x to 5 + 14 − x, so the black (5,5) lands at (14,14)
    // and the white (14,14) comes to (5,5).
    RotateSelected(p, 180, true, Rgb(1, 2, 3), SelectedArea(s, {}));
    EXPECT_EQ(p.Pixel({14, 14}), colors::Black);
    EXPECT_EQ(p.Pixel({5, 5}), colors::White);
    // Turning inside a selection keeps the picture's size.
    EXPECT_EQ(p.Dimensions(), (Size{20, 20}));
    // At 45 degrees the turned square no longer covers the box's corners, which take the
    // background colour Rgb(1,2,3).
    RotateSelected(p, 45, false, Rgb(1, 2, 3), SelectedArea(s, {}));
    EXPECT_EQ(p.Pixel({5, 5}), Rgb(1, 2, 3)) << "a corner the turn left uncovered";
    EXPECT_EQ(p.Pixel({4, 4}), colors::White) << "outside the selection";
    Picture whole({10, 4});
    // With no selection the whole picture turns, so 90 degrees swaps its 10×4 sides to 4×10.
    RotateSelected(whole, 90, false, colors::Black, SelectedArea());
    EXPECT_EQ(whole.Dimensions(), (Size{4, 10}));
}

// The effects work on bands of rows at the same time: every band must read only what no
// other band writes (a row's untouched copy, its own scratch), with the whole picture, a
// soft selection (partly selected pixels take the other path) and a rectangle.
TEST(EffectBands, SameBytesForEveryThreadCount)
{
    struct Case {
        const char* what;
        void (*apply)(Picture&, const SelectedArea&);
    };
    const Case cases[] = {
        {"contrast", [](Picture& p, const SelectedArea& a) { Contrast(p, 40, a); }},
        {"gamma", [](Picture& p, const SelectedArea& a) { GammaCorrect(p, 1.7, a); }},
        {"rgb", [](Picture& p, const SelectedArea& a) { RgbAdjust(p, 30, -20, 90, a); }},
        {"negative", [](Picture& p, const SelectedArea& a) { Negative(p, a); }},
        {"hsl", [](Picture& p, const SelectedArea& a) { HueAdjust(p, HueModel::Hsl, 50, 20, -10, a); }},
        {"hsv", [](Picture& p, const SelectedArea& a) { HueAdjust(p, HueModel::Hsv, -70, -30, 15, a); }},
        {"equalize luminance", [](Picture& p, const SelectedArea& a) { Equalize(p, EqualizeMode::Luminance, a); }},
        {"equalize channels", [](Picture& p, const SelectedArea& a) { Equalize(p, EqualizeMode::EachChannel, a); }},
        {"bump map", [](Picture& p, const SelectedArea& a) { BumpMap(p, 135, 45, 3, a); }},
        {"user filter",
         [](Picture& p, const SelectedArea& a) {
             // Sharpen kernel, weights summing to 1.
             UserFilter(p, {0, -1, 0, -1, 5, -1, 0, -1, 0}, 1, 0, a);
         }},
        {"user filter, heavy weights",
         [](Picture& p, const SelectedArea& a) {
             // Weights sum to 189 against divisor 170 with a negative bias, so sums run well
             // beyond one channel's range before dividing.
             UserFilter(p, {90, -40, 7, 60, 99, -80, 3, 0, 50}, 170, -20, a);
         }},
        {"user filter, wide sums",
         [](Picture& p, const SelectedArea& a) {
             // The centre weight 1<<20 times 255 is about 2.7e8, far past 16 bits; the equal
             // divisor brings the result back near the centre value plus the bias 3.
             UserFilter(p, {1, 2, 1, 2, 1 << 20, 2, 1, 2, 1}, 1 << 20, 3, a);
         }},
        {"dilate", [](Picture& p, const SelectedArea& a) { Morphology(p, MorphOp::Dilate, 3, a); }},
        {"erode", [](Picture& p, const SelectedArea& a) { Morphology(p, MorphOp::Erode, 1, a); }},
        {"open", [](Picture& p, const SelectedArea& a) { Morphology(p, MorphOp::Open, 2, a); }},
        {"close, wide", [](Picture& p, const SelectedArea& a) { Morphology(p, MorphOp::Close, 50, a); }},
        {"lens bulge", [](Picture& p, const SelectedArea& a) { Lens(p, 60, 90, 45, 55, a); }},
        {"lens pinch", [](Picture& p, const SelectedArea& a) { Lens(p, -80, 100, 50, 50, a); }},
        {"wave across", [](Picture& p, const SelectedArea& a) { Wave(p, 7, 23, 40, WaveDirection::Horizontal, a); }},
        {"wave along", [](Picture& p, const SelectedArea& a) { Wave(p, 5, 17, 90, WaveDirection::Vertical, a); }},
    };
    // Past the size where the colour models give way to tables (HSL, HSV).
    const Size size{211, 173};
    // A fixed seed, so every thread count sees the same source bytes.
    const Picture src = ixtest::RandomPicture(size, 11, false);
    Selection soft;
    soft.SelectEllipse(size, {20, 10, 190, 160}, 255);
    // Feathering by 6 gives the ellipse's edge partly selected pixels.
    soft.Feather(6);
    // Without partly selected pixels the soft case would only test the fully selected path.
    ASSERT_FALSE(soft.IsSolid());
    const Selection rect = Box(size, {13, 9, 150, 120});
    for (const Case& c : cases) {
        // nullptr stands for the whole picture.
        for (const Selection* selection : std::initializer_list<const Selection*>{nullptr, &soft, &rect}) {
            SCOPED_TRACE(testing::Message() << c.what
                                            << (selection == nullptr ? ", whole"
                                                : selection == &soft ? ", soft selection"
                                                                     : ", rectangle"));
            const SelectedArea area = selection ? SelectedArea(*selection, {}) : SelectedArea();
            // The effect runs in place on copies of src with each thread count, and all the
            // results must be the same bytes.
            ixtest::ExpectSameInPlaceForEveryThreadCount(src, [&](Picture& p) { c.apply(p, area); });
            // And the effect did something, so the comparison is not of two copies of the source.
            Picture changed = src;
            c.apply(changed, area);
            // Without this check an effect that changed nothing would pass trivially.
            EXPECT_FALSE(changed == src);
        }
    }
}

} // namespace
} // namespace ix::gfx
