// Red-eye removal on a face: red pupils are found and darkened, skin, lips and other warm
// tones are left as they are.
#include "gfx/ops/RemoveRedEyes.h"

#include "gfx/ops/OpTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ix::gfx {
namespace {

using optest::kRgb;
using optest::RectSelection;

const Color kSkin = Color::FromRgb(225, 170, 140);
const Color kFlushedSkin = Color::FromRgb(215, 125, 115); // reddish, but no pupil
const Color kLips = Color::FromRgb(190, 70, 80);
const Color kPupil = Color::FromRgb(205, 35, 40);
const Color kRim = Color::FromRgb(170, 80, 80);
const Color kHighlight = Color::FromRgb(250, 245, 245);
const Color kIris = Color::FromRgb(90, 110, 140);

struct Eye {
    Point centre;
    int radius;
};

// A face: skin with flushed cheeks, two irises with red pupils (a soft rim and a white
// highlight each), red lips: a wide ellipse, and a red stripe (a scarf's edge).
Picture Face(const Eye (&eyes)[2])
{
    Picture p({160, 120}, kSkin);
    const auto disc = [&p](Point c, double r, Color colour) {
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x)
                if (std::hypot(x - c.x, y - c.y) <= r) p.SetPixel({x, y}, colour);
    };
    disc({30, 70}, 12, kFlushedSkin);
    disc({130, 70}, 12, kFlushedSkin);
    for (const Eye& e : eyes) {
        disc(e.centre, e.radius * 2.0, kIris);
        disc(e.centre, e.radius + 1.0, kRim);
        disc(e.centre, e.radius, kPupil);
        disc({e.centre.x - 1, e.centre.y - 1}, 1, kHighlight);
    }
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) {
            const double dx = (x - 80) / 25.0, dy = (y - 95) / 7.0;
            if (dx * dx + dy * dy <= 1) p.SetPixel({x, y}, kLips);
        }
    for (int x = 0; x < p.Width(); ++x)
        for (int y = 116; y < 120; ++y) p.SetPixel({x, y}, kPupil);
    return p;
}

bool IsFixedPupil(Color c) { return c.R() <= (c.G() + c.B() + 1) / 2 && c.G() == kPupil.G() && c.B() == kPupil.B(); }

TEST(RedEyes, PupilsAreFixedAndSkinLipsAndStripesStay)
{
    const Eye eyes[2] = {{{55, 45}, 5}, {{105, 45}, 4}};
    const Picture before = Face(eyes);
    Picture p = before;
    RemoveRedEyes(p);
    int fixed = 0, changedElsewhere = 0;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) {
            const Color was = before.Pixel({x, y});
            const Color now = p.Pixel({x, y});
            if (was == kPupil && y < 100) {
                EXPECT_TRUE(IsFixedPupil(now)) << x << "," << y;
                ++fixed;
            } else if (was == kRim) {
                EXPECT_EQ(now, Color::FromRgb(80, 80, 80)) << "the soft rim goes too: " << x << "," << y;
            } else if (now != was) {
                ++changedElsewhere;
            }
        }
    EXPECT_GT(fixed, 100);
    EXPECT_EQ(changedElsewhere, 0) << "skin, flushed cheeks, lips, the stripe, the highlight";
}

// A larger face whose lips are round enough to pass for a pupil by shape alone, with a
// red pendant on a white collar: the lips have skin round them, the pendant is too large
// for a pupil. Selected whole, only the two pupils change.
TEST(RedEyes, RoundLipsAndRedClothesStay)
{
    const Color kRoundLips = Color::FromRgb(200, 30, 45);
    const Color kWhiteOfEye = Color::FromRgb(240, 238, 232);
    Picture p({200, 160}, kSkin);
    const auto fill = [&p](auto&& inside, Color colour) {
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x)
                if (inside(x, y)) p.SetPixel({x, y}, colour);
    };
    const auto disc = [&fill](Point c, double r, Color colour) {
        fill([&](int x, int y) { return std::hypot(x - c.x, y - c.y) <= r; }, colour);
    };
    for (const Eye e : {Eye{{60, 50}, 5}, Eye{{120, 50}, 4}}) {
        fill([&](int x, int y) { return std::hypot((x - e.centre.x) / 3.0, (y - e.centre.y) / 1.6) <= e.radius; },
             kWhiteOfEye);
        disc(e.centre, e.radius * 2.0, kIris);
        disc(e.centre, e.radius + 1.0, kRim);
        disc(e.centre, e.radius, kPupil);
    }
    disc({40, 80}, 12, kFlushedSkin);
    fill([](int x, int y) { return std::hypot((x - 80) / 12.0, (y - 110) / 8.0) <= 1.0; }, kRoundLips);
    disc({160, 120}, 38, kWhiteOfEye);
    disc({160, 120}, 23, kPupil);
    const Picture before = p;

    Selection all;
    all.SelectRect(p.Dimensions(), p.Bounds(), 255);
    RemoveRedEyes(p, SelectedArea(all, {}));
    int fixed = 0;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) {
            const Color was = before.Pixel({x, y});
            const bool eye = y < 70;
            if (eye && was == kPupil) {
                ++fixed;
                EXPECT_TRUE(IsFixedPupil(p.Pixel({x, y}))) << x << "," << y;
            } else if (!eye) {
                ASSERT_EQ(p.Pixel({x, y}), was) << "lips, cheek and pendant stay: " << x << "," << y;
            }
        }
    EXPECT_GT(fixed, 100);
}

TEST(RedEyes, OnlyTheSelectedEyeAndItsSoftEdgeMixes)
{
    const Eye eyes[2] = {{{55, 45}, 5}, {{105, 45}, 4}};
    const Picture before = Face(eyes);
    Picture p = before;
    Selection s = RectSelection({160, 120}, {35, 25, 75, 65}); // the left eye only
    RemoveRedEyes(p, SelectedArea(s, {}));
    EXPECT_TRUE(IsFixedPupil(p.Pixel({55, 47})));
    EXPECT_EQ(p.Pixel({105, 47}), kPupil) << "the other eye is not selected";
    // The same through a layer lying at (30, 0): the selection is in layer-0 pixels.
    Picture layer = before;
    RemoveRedEyes(layer, SelectedArea(s, {30, 0}));
    EXPECT_EQ(layer.Pixel({55, 47}), kPupil);
    EXPECT_FALSE(IsFixedPupil(layer.Pixel({55, 47})));
    // A half-strength selection mixes the correction in halfway.
    s.SetIntensity(128);
    Picture soft = before;
    RemoveRedEyes(soft, SelectedArea(s, {}));
    const int r = soft.Pixel({55, 47}).R();
    EXPECT_GT(r, 38 + 40);
    EXPECT_LT(r, 205 - 40);
}

TEST(RedEyes, EmptyAndSelectionsOffThePictureChangeNothing)
{
    Picture empty;
    RemoveRedEyes(empty);
    EXPECT_TRUE(empty.IsEmpty());
    const Eye eyes[2] = {{{55, 45}, 5}, {{105, 45}, 4}};
    Picture p = Face(eyes);
    const Picture before = p;
    const Selection s = RectSelection({160, 120}, {0, 0, 20, 20});
    RemoveRedEyes(p, SelectedArea(s, {500, 500}));
    EXPECT_EQ(p, before);
}

// A dark picture (an iris all round) with a 3 x 3 pupil of `colour` centred at `at`.
Picture PupilInIris(Color colour, Point at = {10, 10})
{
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
    RemoveRedEyes(p, SelectedArea(s, {}));
    EXPECT_EQ(p.Pixel({5, 10}), colors::Black);
    EXPECT_EQ(p.Pixel({15, 10}), colors::Red);
}

} // namespace
} // namespace ix::gfx
