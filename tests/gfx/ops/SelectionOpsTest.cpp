// Processing operations on the selected area: negative, red eyes, blur, crop, tiling,
// masked copy and the keyed draw.
#include "gfx/GfxError.h"
#include "gfx/ops/Blur.h"
#include "gfx/ops/Contrast.h"
#include "gfx/ops/CropSel.h"
#include "gfx/ops/GammaCorrect.h"
#include "gfx/ops/KeyedDraw.h"
#include "gfx/ops/MakeTile.h"
#include "gfx/ops/MaskedCopy.h"
#include "gfx/ops/Negative.h"
#include "gfx/ops/RemoveRedEyes.h"
#include "gfx/ops/Sharpen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace ix::gfx;

namespace {

// Shorthand for an opaque colour from red, green and blue.
constexpr Color kRgb(int r, int g, int b) { return Color::FromRgb(r, g, b); }

// A picture whose pixel (x, y) has red x·10, green y·10 and blue 100.
Picture Ramp(Size size)
{
    // Channels stay within 0 to 255 only for sizes up to 26 x 26, the largest coordinate then
    // giving 25 · 10 = 250.
    Picture p(size);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) p.SetPixel({x, y}, kRgb(x * 10, y * 10, 100));
    return p;
}

// value is the strength given to every pixel of r: 255 selects fully, 128 about half.
Selection RectSelection(Size picture, Rect r, std::uint8_t value = 255)
{
    Selection s;
    s.SelectRect(picture, r, value);
    return s;
}

// Compares over a's size, so b must be at least as large; each differing pixel adds one.
int CountDifferent(const Picture& a, const Picture& b)
{
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) n += a.Pixel({x, y}) != b.Pixel({x, y});
    return n;
}

} // namespace

// ---- SelectedArea and mixing

TEST(SelectedArea, MixTakesTheTargetExactlyAtFullStrengthAndHalfwayAtHalf)
{
    // MixChannel(from, to, strength) moves from towards to by strength / 255: at 255 it reaches
    // the target exactly, at 0 it stays put.
    EXPECT_EQ(MixChannel(0, 255, 255), 255);
    EXPECT_EQ(MixChannel(255, 0, 255), 0);
    EXPECT_EQ(MixChannel(17, 200, 0), 17);
    // At 128 the step is 128 either way: 0 rises to 128 and 255 falls to 127.
    EXPECT_EQ(MixChannel(0, 255, 128), 128);
    EXPECT_EQ(MixChannel(255, 0, 128), 127);
}

TEST(SelectedArea, LayerOffsetShiftsTheMaskAndClipsTheBox)
{
    const Selection s = RectSelection({20, 20}, {10, 10, 15, 15});
    // The offset is subtracted from picture coordinates, so the selected columns and rows 10 to 14
    // become 2 to 6 on the layer.
    const SelectedArea area(s, {8, 8}); // the layer's pixel (2, 2) is picture pixel (10, 10)
    EXPECT_EQ(area.At(2, 2), 255);
    EXPECT_EQ(area.At(1, 2), 0);
    // Box clips that to a 4 x 4 layer, leaving columns and rows 2 and 3.
    EXPECT_EQ(area.Box({4, 4}), (Rect{2, 2, 4, 4}));
    EXPECT_FALSE(area.IsWhole());
    Selection empty;
    // A selection with nothing set counts as the whole picture.
    EXPECT_TRUE(SelectedArea(empty, {}).IsWhole());
}

// ---- Negative

TEST(Negative, InvertsOnlyTheSelectedPixels)
{
    Picture p = Ramp({10, 10});
    const Picture before = p;
    const Selection s = RectSelection({10, 10}, {2, 3, 5, 6});
    Negative(p, SelectedArea(s, {}));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const Color o = before.Pixel({x, y});
            // The rectangle {2, 3, 5, 6} excludes its right and bottom edges: columns 2 to 4 and
            // rows 3 to 5.
            const bool inside = x >= 2 && x < 5 && y >= 3 && y < 6;
            const Color expected = inside ? kRgb(255 - o.R(), 255 - o.G(), 255 - o.B()) : o;
            ASSERT_EQ(p.Pixel({x, y}), expected) << x << "," << y;
        }
}

TEST(Negative, WholePictureTwiceRestoresItAndKeepsAlpha)
{
    Picture p = Ramp({6, 4});
    p.SetAlpha({1, 1}, 40);
    const Picture before = p;
    Negative(p);
    // Ramp's pixel (0, 0) is (0, 0, 100), whose negative is (255, 255, 155); the alpha set above
    // is left as it was.
    EXPECT_EQ(p.Pixel({0, 0}), kRgb(255, 255, 155));
    EXPECT_EQ(p.Alpha({1, 1}), 40);
    Negative(p);
    EXPECT_EQ(p, before);
}

TEST(Negative, SoftMaskMixesAndBlackWhiteBecomesColour)
{
    Picture p({4, 4}, colors::Black);
    const Selection s = RectSelection({4, 4}, {0, 0, 4, 4}, 128);
    // At strength 128 each channel moves from 0 halfway to 255, giving 128 as MixChannel does.
    Negative(p, SelectedArea(s, {}));
    EXPECT_EQ(p.Pixel({3, 3}), kRgb(128, 128, 128));

    Picture bw({8, 2}, colors::White, PixelFormat::BlackWhite1);
    // The 1-bit picture is turned into 24-bit colour before inverting, and its white becomes
    // black.
    Negative(bw);
    EXPECT_EQ(bw.Format(), PixelFormat::Bgr24);
    EXPECT_EQ(bw.Pixel({7, 1}), colors::Black);
}

// ---- RemoveRedEyes

// A dark picture (an iris all round) with a 3 x 3 pupil of `colour` centred at `at`.
Picture PupilInIris(Color colour, Point at = {10, 10})
{
    // The iris colour is dark and not reddish, so only the pupil can change.
    Picture p({20, 20}, kRgb(40, 45, 50));
    for (int y = at.y - 1; y <= at.y + 1; ++y)
        for (int x = at.x - 1; x <= at.x + 1; ++x) p.SetPixel({x, y}, colour);
    return p;
}

TEST(RemoveRedEyes, TakesTheRedCastOutOfReddishPupilsOnly)
{
    struct Case {
        Color in, out;
    };
    const std::vector<Case> cases = {
        {kRgb(200, 40, 40), kRgb(40, 40, 40)},      // red pupil
        {kRgb(255, 0, 0), kRgb(0, 0, 0)},           // pure red
        {kRgb(220, 60, 100), kRgb(80, 60, 100)},    // red against the mean of green and blue
        {kRgb(200, 150, 150), kRgb(200, 150, 150)}, // skin: red only 1.33 times the rest
        {kRgb(40, 5, 5), kRgb(40, 5, 5)},           // too dark to be a flash reflection
        {kRgb(30, 200, 30), kRgb(30, 200, 30)},     // green
        {kRgb(255, 255, 255), kRgb(255, 255, 255)},
    };
    // Where a pupil changes, its red becomes the mean of green and blue: (40 + 40) / 2 = 40, (0 +
    // 0) / 2 = 0, (60 + 100) / 2 = 80. Each case checks the pupil's centre, one of its corners and
    // an iris pixel far from it.
    for (const Case& c : cases) {
        Picture p = PupilInIris(c.in);
        RemoveRedEyes(p);
        EXPECT_EQ(p.Pixel({10, 10}), c.out) << c.in.Value();
        EXPECT_EQ(p.Pixel({9, 11}), c.out) << c.in.Value();
        EXPECT_EQ(p.Pixel({2, 2}), kRgb(40, 45, 50)) << c.in.Value();
    }
    // Red filling the whole picture, or a red pixel with nothing round it, is no pupil.
    for (Size size : {Size{1, 1}, Size{6, 6}}) {
        Picture red(size, colors::Red);
        RemoveRedEyes(red);
        EXPECT_EQ(red, Picture(size, colors::Red)) << size.width;
    }
}

TEST(RemoveRedEyes, OutsideTheSelectionNothingChanges)
{
    // Two pupils in one dark picture; the selection holds the left one only.
    Picture p = PupilInIris(colors::Red, {5, 10});
    for (int y = 9; y <= 11; ++y)
        for (int x = 14; x <= 16; ++x) p.SetPixel({x, y}, colors::Red);
    const Selection s = RectSelection({20, 20}, {0, 0, 10, 20});
    // The left pupil, columns 4 to 6, lies inside columns 0 to 9 and turns black as pure red does;
    // the right one, columns 14 to 16, lies outside.
    RemoveRedEyes(p, SelectedArea(s, {}));
    EXPECT_EQ(p.Pixel({5, 10}), colors::Black);
    EXPECT_EQ(p.Pixel({15, 10}), colors::Red);
}

// ---- Blur

TEST(Blur, RadiusNotAboveZeroChangesNothing)
{
    // Zero, negative and NaN radii each leave the picture unchanged.
    for (const double r : {0.0, -3.0, std::nan("")}) {
        Picture p = Ramp({8, 8});
        const Picture before = p;
        Blur(p, r);
        EXPECT_EQ(p, before) << r;
    }
}

TEST(Blur, SpreadsADotSymmetricallyAndWiderWithTheRadius)
{
    // spread blurs one white dot on black, checks that the centre dims and that pixels 5 away on
    // opposite sides match, and returns how many pixels of the dot's row are not black.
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
    // Window width for radius r: r = 1 gives 3 taps.
    const int width = 2 * r + 1;
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<int> out(line.size());
        for (int i = 0; i < n; ++i) {
            long long sum = 0;
            // Out-of-range indices are clamped to the ends, repeating the edge pixels; for r = 1
            // over [0, 9, 0], index 0 sums 0 + 0 + 9 and gives (9 + 1) / 3 = 3.
            for (int k = -r; k <= r; ++k) sum += line[static_cast<std::size_t>(std::clamp(i + k, 0, n - 1))];
            // Adding half the width rounds the average to nearest.
            out[static_cast<std::size_t>(i)] = static_cast<int>((sum + width / 2) / width);
        }
        // Each pass works on the previous pass's rounded output.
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
        // On a picture one pixel wide each row is a single pixel, so a horizontal pass with
        // repeated edges returns it unchanged and only the column passes count.
        Picture p({1, 9});
        for (int y = 0; y < 9; ++y) p.SetPixel({0, y}, kRgb(column[static_cast<std::size_t>(y)], 0, 255));
        Blur(p, radius);
        // Box radii beyond the column must behave as radius 9, its length, so 40 and 5000 are
        // compared with the reference at 9.
        const std::vector<int> expected = BoxedThreeTimes(column, std::min(BlurBoxRadius(radius), 9));
        for (int y = 0; y < 9; ++y) {
            EXPECT_EQ(p.Pixel({0, y}).R(), expected[static_cast<std::size_t>(y)]) << radius << " at " << y;
            // Blue is 255 everywhere, and averaging a constant must keep it exactly.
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
        // The same capping at the line length, here 300; one set of expected values serves both
        // the row and the column picture.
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
    // A uniform picture averages to its own values, so blurring must change no byte.
    Blur(flat, 5);
    EXPECT_EQ(flat, flatBefore);

    // Black and white halves: blurring only the left quarter leaves the rest as it was.
    Picture p({40, 10}, colors::Black);
    for (int y = 0; y < 10; ++y)
        for (int x = 20; x < 40; ++x) p.SetPixel({x, y}, colors::White);
    const Picture before = p;
    const Selection s = RectSelection({40, 10}, {15, 0, 20, 10});
    // The selection covers columns 15 to 19 of the black half; column 19 borders the white at
    // column 20.
    Blur(p, 3, SelectedArea(s, {}));
    // The blur reads beyond the selection, so white from column 20 reaches column 19, while pixels
    // outside the selection are never written.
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
    // A radius of 1e9 must still finish and pull each channel towards the picture's mean: red and
    // green run from 0 to 240 with mean 120, and constant blue stays 100.
    Blur(p, 1e9);
    const Color c = p.Pixel({12, 12});
    EXPECT_NEAR(c.R(), 120, 15);
    EXPECT_NEAR(c.G(), 120, 15);
    EXPECT_EQ(c.B(), 100);
    // BlurBoxRadius gives at least 1 for small radii and 10 for 10.
    EXPECT_EQ(BlurBoxRadius(0.1), 1);
    EXPECT_EQ(BlurBoxRadius(10), 10);
}

// ---- CropSel

TEST(CropSel, RectangleGivesTheBoxExactly)
{
    const Picture p = Ramp({20, 20});
    const Selection s = RectSelection({20, 20}, {3, 4, 9, 7});
    // {3, 4, 9, 7} spans columns 3 to 8 and rows 4 to 6, so the result is 6 x 3 and its pixel (x,
    // y) is the source's (x + 3, y + 4).
    const Picture out = CropSel(p, SelectedArea(s, {}), colors::White);
    ASSERT_EQ(out.Dimensions(), (Size{6, 3}));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(out.Pixel({x, y}), p.Pixel({x + 3, y + 4}));
}

TEST(CropSel, OutsideAnEllipseTakesTheBackgroundAndSoftPixelsMix)
{
    const Picture p({20, 20}, colors::Black);
    Selection ellipse;
    ellipse.SelectEllipse({20, 20}, {0, 0, 20, 20}, 255);
    // The ellipse fills its 20 x 20 box, whose corner (0, 0) lies outside it and takes the
    // background, while the centre keeps the source black.
    const Picture out = CropSel(p, SelectedArea(ellipse, {}), kRgb(0, 0, 200));
    ASSERT_EQ(out.Dimensions(), (Size{20, 20}));
    EXPECT_EQ(out.Pixel({0, 0}), kRgb(0, 0, 200));
    EXPECT_EQ(out.Pixel({10, 10}), colors::Black);

    const Selection soft = RectSelection({20, 20}, {0, 0, 2, 2}, 128);
    // At strength 128 the result moves from the black background halfway to the white source: 128.
    const Picture mixed = CropSel(Picture({20, 20}, colors::White), SelectedArea(soft, {}), colors::Black);
    EXPECT_EQ(mixed.Pixel({1, 1}), kRgb(128, 128, 128));
}

TEST(CropSel, WithoutSelectionCopiesAllAndAlphaIsCut)
{
    Picture p = Ramp({5, 5});
    p.SetAlpha({2, 2}, 7);
    // An empty SelectedArea keeps the whole picture, alpha included.
    EXPECT_EQ(CropSel(p, {}, colors::White), p);
    const Selection s = RectSelection({5, 5}, {2, 2, 4, 4});
    // The crop starts at (2, 2), so its pixel (0, 0) carries the alpha 7 set above and (1, 1), the
    // source's (3, 3), stays 255; offset by (100, 100) the same selection misses the layer
    // entirely.
    const Picture out = CropSel(p, SelectedArea(s, {}), colors::White);
    ASSERT_TRUE(out.HasAlpha());
    EXPECT_EQ(out.Alpha({0, 0}), 7);
    EXPECT_EQ(out.Alpha({1, 1}), 255);
    // A selection that misses a layer lying elsewhere gives nothing.
    EXPECT_TRUE(CropSel(p, SelectedArea(s, {100, 100}), colors::White).IsEmpty());
}

// ---- MakeTile

TEST(MakeTile, RepeatsThePictureAcrossAndDown)
{
    Picture tile({2, 1});
    tile.SetPixel({0, 0}, colors::Red);
    tile.SetPixel({1, 0}, colors::Yellow);
    tile.SetAlpha({1, 0}, 9);
    // 3 copies across and 2 down turn the 2 x 1 tile into 6 x 2; column x takes tile column x % 2,
    // alpha included.
    const Picture out = MakeTile(tile, 3, 2);
    ASSERT_EQ(out.Dimensions(), (Size{6, 2}));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(out.Pixel({x, y}), x % 2 == 0 ? colors::Red : colors::Yellow);
            EXPECT_EQ(out.Alpha({x, y}), x % 2 == 0 ? 255 : 9);
        }
    EXPECT_EQ(MakeTile(tile, 1, 1), tile);
}

TEST(MakeTile, RefusesBadCountsAndOversizedResults)
{
    const Picture tile({3, 3});
    // Counts below 1 are refused with GfxError.
    EXPECT_THROW(MakeTile(tile, 0, 1), GfxError);
    EXPECT_THROW(MakeTile(tile, 1, -1), GfxError);
    // 2^30 copies of a 3-wide tile would make 3 · 2^30 columns, beyond int's range, and must be
    // refused too.
    EXPECT_THROW(MakeTile(tile, 1 << 30, 1), GfxError);
    // An empty tile gives an empty result for any valid counts.
    EXPECT_TRUE(MakeTile(Picture(), 2, 2).IsEmpty());
}

// ---- MaskedCopy

TEST(MaskedCopy, CopiesThroughTheMaskOnlyWhereBothPicturesLie)
{
    Picture dst({10, 10}, colors::White);
    const Picture src({6, 6}, colors::Black);
    Selection s;
    s.SelectRect({10, 10}, {4, 0, 10, 10}, 255);
    // The 6 x 6 black source at the origin and the selected columns 4 to 9 overlap in columns 4
    // and 5, rows 0 to 5.
    MaskedCopy(dst, src, SelectedArea(s, {}));
    EXPECT_EQ(dst.Pixel({5, 5}), colors::Black);
    EXPECT_EQ(dst.Pixel({3, 5}), colors::White); // not selected
    EXPECT_EQ(dst.Pixel({7, 5}), colors::White); // beyond the source
    // That overlap is 2 x 6 = 12 pixels, and no other pixel may change.
    EXPECT_EQ(CountDifferent(dst, Picture({10, 10}, colors::White)), 2 * 6);

    Picture soft({2, 2}, colors::White);
    const Selection half = RectSelection({2, 2}, {0, 0, 2, 2}, 128);
    MaskedCopy(soft, Picture({2, 2}, colors::Black), SelectedArea(half, {}));
    // At strength 128 white moves towards black by 128: 255 − 128 = 127.
    EXPECT_EQ(soft.Pixel({0, 0}), kRgb(127, 127, 127));
}

// ---- KeyedDraw

TEST(KeyedDraw, LeavesTheKeyColourOutAndClips)
{
    Picture src({3, 3}, colors::Red);
    src.SetPixel({1, 1}, colors::Yellow);
    EXPECT_EQ(AutoTransparentColor(src), colors::Red); // the lower-left pixel
    Picture dst({4, 4}, colors::White);
    // Drawn at (−1, 2) the 3 x 3 source covers columns −1 to 1 and rows 2 to 4; clipped to the 4 x
    // 4 target its yellow centre lands at (0, 3), and every red pixel, being the key, is skipped.
    KeyedDraw(dst, {-1, 2}, src, colors::Red);
    EXPECT_EQ(dst.Pixel({0, 3}), colors::Yellow);
    EXPECT_EQ(CountDifferent(dst, Picture({4, 4}, colors::White)), 1);

    Picture plain({4, 4}, colors::White);
    // With black as the key nothing in the red source is skipped; at (1, 1) it fills columns and
    // rows 1 to 3, its yellow centre at (2, 2).
    KeyedDraw(plain, {1, 1}, src, colors::Black);
    EXPECT_EQ(plain.Pixel({3, 3}), colors::Red);
    EXPECT_EQ(plain.Pixel({2, 2}), colors::Yellow);
    EXPECT_EQ(plain.Pixel({0, 0}), colors::White);
}

// ---- the effects of the effects window

TEST(Effects, ContrastSpreadsFromMiddleGreyOrFlattens)
{
    struct Case {
        int amount;
        Color in, out;
    };
    // Contrast moves each channel away from or towards middle grey: at 100 values below 128 reach
    // 0 and those above reach 255, at −100 all become 128, and at −50 the distance halves, 128 −
    // 128 / 2 = 64 and 128 + 127 / 2 ≈ 192. 500 is held at 100, so 127 and 129 go to the ends.
    const std::vector<Case> cases = {
        {0, kRgb(100, 150, 200), kRgb(100, 150, 200)},    {100, kRgb(100, 150, 200), kRgb(0, 255, 255)},
        {-100, kRgb(100, 150, 200), kRgb(128, 128, 128)}, {-50, kRgb(0, 128, 255), kRgb(64, 128, 192)},
        {500, kRgb(127, 129, 0), kRgb(0, 255, 0)}, // beyond 100 counts as 100
    };
    for (const Case& c : cases) {
        Picture p({1, 1}, c.in);
        Contrast(p, c.amount);
        EXPECT_EQ(p.Pixel({0, 0}), c.out) << c.amount;
    }
}

TEST(Effects, GammaBendsMidTonesAndKeepsTheEnds)
{
    Picture p({3, 1});
    p.SetPixel({0, 0}, colors::Black);
    p.SetPixel({1, 0}, kRgb(64, 128, 192));
    p.SetPixel({2, 0}, colors::White);
    Picture lighter = p;
    // A gamma of 2 lifts the middle tone above 64 while black and white stay fixed.
    GammaCorrect(lighter, 2.0);
    EXPECT_EQ(lighter.Pixel({0, 0}), colors::Black);
    EXPECT_EQ(lighter.Pixel({2, 0}), colors::White);
    EXPECT_GT(lighter.Pixel({1, 0}).R(), 64);
    Picture same = p;
    // Gamma 0 and −1 are ignored and 1 changes nothing, so the picture must come out unchanged.
    GammaCorrect(same, 0);
    GammaCorrect(same, -1);
    GammaCorrect(same, 1.0);
    EXPECT_EQ(same, p);
}

TEST(Effects, SharpenRaisesEdgeContrastOnly)
{
    // A step from grey 100 to grey 150 at column 10, flat on either side.
    Picture p({20, 5}, kRgb(100, 100, 100));
    for (int y = 0; y < 5; ++y)
        for (int x = 10; x < 20; ++x) p.SetPixel({x, y}, kRgb(150, 150, 150));
    Picture sharp = p;
    // Sharpening overshoots on both sides of the step, darker than 100 at column 9 and lighter
    // than 150 at column 10, while flat ground far from it keeps its value.
    Sharpen(sharp, 10);
    EXPECT_LT(sharp.Pixel({9, 2}).R(), 100);
    EXPECT_GT(sharp.Pixel({10, 2}).R(), 150);
    EXPECT_EQ(sharp.Pixel({2, 2}), kRgb(100, 100, 100));
    Picture none = p;
    // Amount 0 leaves the picture unchanged.
    Sharpen(none, 0);
    EXPECT_EQ(none, p);
}
