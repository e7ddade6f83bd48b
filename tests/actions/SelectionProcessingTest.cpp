// The selection-aware processing actions (77, 78, 82, 86, 87) and the flip (81) on real
// pixels: through an ellipse's shape, a feathered edge and a moved layer.
#include "actions/CanvasFixture.h"
#include "support/ActionIds.h"

#include "gfx/view/MouseInteract.h"

namespace ix::actions::test {
namespace {

using namespace ix::test::action;

// Runs the selection-aware processing actions on an 80 x 80 picture and checks pixels inside and
// outside the selection. SetUp gives each test a fresh white picture at zoom 100 with the view at
// the origin. SelectEllipse drags the ellipse tool across a box whose corner stays unselected, and
// SelectRect makes a rectangular selection. Specks scatters lone black pixels, and Colours runs
// the colour-count action and reads back the variable it sets. Each test then calls Exec with an
// action id and string parameters, and compares pixels of Current(), the selection mask or the
// layers.
const gfx::Color kRed = gfx::Color::FromRgb(220, 20, 20);
const gfx::Color kWhite = gfx::colors::White;
const gfx::Color kBlack = gfx::colors::Black;

class SelectionProcessing : public CanvasFixture {
protected:
    // Zoom 100 with the view at the origin fixes the PictureToScreen mapping, so the mouse-drawn
    // ellipse covers the same picture pixels in every test.
    void SetUp() override
    {
        CanvasFixture::SetUp();
        SetPicture({80, 80}, kWhite);
        Main().SetZoom(100);
        Main().SetViewXY(0, 0);
    }
    // An ellipse selection drawn with the mouse over the picture rectangle `r`.
    void SelectEllipse(const gfx::Rect& r)
    {
        // The drag runs from the box's top-left to its {right, bottom} corner; the tool is set
        // back to miNone afterwards so the test's later mouse events draw no new selection.
        Main().SetMouseInteract(gfx::miSelectCircle);
        Main().MouseDown(gfx::MouseButton::Left, Main().PictureToScreen(r.TopLeft()));
        Main().MouseMove(Main().PictureToScreen({r.right, r.bottom}));
        Main().MouseUp(gfx::MouseButton::Left, Main().PictureToScreen({r.right, r.bottom}));
        Main().SetMouseInteract(gfx::miNone);
        ASSERT_TRUE(Main().HasSelection());
        // Tests that expect a pixel near the box's corner, such as (9,9) in {8,8,72,72}, to stay
        // unchanged rely on this corner lying outside the ellipse.
        ASSERT_EQ(Main().SelectionMask().At(r.TopLeft()), 0) << "the box's corner lies outside the ellipse";
    }
    void SelectRect(const gfx::Rect& r)
    {
        Main().SetSelectionBase(gfx::SelectionBase::Bitmap);
        Main().Select(r);
        ASSERT_TRUE(Main().HasSelection());
    }
    // Single black pixels every 4 pixels across the picture: specks for the cleaners.
    void Specks()
    {
        // Starting at 1 in steps of 4 gives x and y in 1, 5, ..., 77: 20 by 20 lone specks, among
        // them (41,41) in the ellipse's middle, (9,9) in the box's corner and (1,41) left of the
        // box.
        for (int y = 1; y < Current().Height(); y += 4)
            for (int x = 1; x < Current().Width(); x += 4) Current().SetPixel({x, y}, kBlack);
        Main().InvalidateLayers();
    }
    std::string Colours()
    {
        // Cleared first so that Last("N") returns what this call reported and not a value from an
        // earlier call.
        host.Clear();
        EXPECT_TRUE(Exec(kCanvasGetNumColor, {"Pic", "N"}));
        return host.Last("N");
    }
};

TEST_F(SelectionProcessing, CleanersWorkInsideTheEllipseOnly)
{
    struct Case {
        Id id;
        ActionParams params;
    };
    const Case cases[] = {{kProcRemovePixel, {"Pic", "0", "1"}}, {kProcRemoveNoise, {"Pic", "False", "1"}}};
    for (const Case& c : cases) {
        // A fresh white picture for each case, since the previous case cleaned the specks and left
        // the picture in 1-bit format.
        SetPicture({80, 80}, kWhite);
        Specks();
        SelectEllipse({8, 8, 72, 72});
        ASSERT_TRUE(Exec(c.id, c.params)) << c.id;
        EXPECT_EQ(Current().Format(), gfx::PixelFormat::BlackWhite1) << "the conversion stays";
        EXPECT_EQ(Current().Pixel({41, 41}), kWhite) << c.id << ": a speck in the middle goes";
        EXPECT_EQ(Current().Pixel({9, 9}), kBlack) << c.id << ": a speck in the box's corner stays";
        EXPECT_EQ(Current().Pixel({1, 41}), kBlack) << c.id << ": outside the box too";
        Main().Deselect();
        // After Deselect the same action covers the whole picture, so the corner speck that
        // survived the ellipse goes.
        ASSERT_TRUE(Exec(c.id, c.params));
        EXPECT_EQ(Current().Pixel({9, 9}), kWhite) << c.id << ": without a selection everywhere";
    }
}

TEST_F(SelectionProcessing, EdgePenInvertsInsideTheEllipseOnly)
{
    // One uniform colour has no edges anywhere, so the result depends only on whether a pixel is
    // selected.
    SetPicture({80, 80}, gfx::Color::FromRgb(10, 20, 30));
    SelectEllipse({8, 8, 72, 72});
    ASSERT_TRUE(Exec(kCanvasEdgePen, {"Pic"}));
    EXPECT_EQ(Current().Pixel({40, 40}), kWhite) << "no edges, inverted";
    EXPECT_EQ(Current().Pixel({9, 9}), kBlack) << "no edges, left as the filter made it";
}

TEST_F(SelectionProcessing, ColourCountSeesTheSelectionsBoundingRectangle)
{
    Current().SetPixel({9, 9}, kRed);
    Current().SetPixel({70, 70}, kBlack);
    Current().SetPixel({75, 75}, gfx::Color::FromRgb(1, 2, 3));
    Main().InvalidateLayers();
    EXPECT_EQ(Colours(), "4");
    SelectEllipse({8, 8, 72, 72});
    // The count covers the box {8,8,72,72}: (9,9) and (70,70) lie in it and (75,75) does not,
    // which leaves white, red and black.
    EXPECT_EQ(Colours(), "3") << "the box's corners count, though the ellipse leaves them out";
    // i runs over 0..5999 across a 40 x 40 block at 20..59; positions repeat every 1600 steps, so
    // the writes for i = 4400..5999 remain, each a different (i % 256, i / 256) pair.
    for (int i = 0; i < 6000; ++i)
        Current().SetPixel({20 + i % 40, 20 + i / 40 % 40}, gfx::Color::FromRgb(i % 256, i / 256, 7));
    EXPECT_EQ(Colours(), "1603") << "1600 colours (the last ones drawn), the white, red and black";
    SelectRect({30, 30, 35, 32});
    // Right and bottom are exclusive: x 30..34 and y 30..31 give 10 pixels of the block, each a
    // different colour.
    EXPECT_EQ(Colours(), "10") << "a rectangle of 5 x 2 new colours";
}

TEST_F(SelectionProcessing, ReflectionLaysTheSelectedShapeBelowIt)
{
    // The red square fills 10..29 in both directions, exactly the box of the ellipse selected
    // next.
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x) Current().SetPixel({x, y}, kRed);
    SelectEllipse({10, 10, 30, 30});
    ASSERT_TRUE(Exec(kProcReflection, {"Pic", "0"}));
    EXPECT_EQ(Current().Dimensions(), (gfx::Size{80, 80})) << "room enough below";
    // The selection's box ends at row 29 and is 20 rows high, so its reflection fills rows 30..49;
    // row 52 lies below it.
    const gfx::Color under = Current().Pixel({20, 30});
    EXPECT_GT(under.R(), 200);
    EXPECT_LT(under.G(), 120) << "the mirrored red lies just under the selection";
    EXPECT_EQ(Current().Pixel({10, 30}), kWhite) << "the box's corner is not in the shape";
    EXPECT_EQ(Current().Pixel({20, 52}), kWhite) << "not below the reflection's height";
    EXPECT_EQ(Current().Pixel({20, 20}), kRed) << "the original stays";
    const gfx::Color faded = Current().Pixel({20, 48});
    // Lower rows of the reflection are more transparent, so more white shows through and the
    // green, 20 in the red, rises.
    EXPECT_GT(faded.G(), under.G()) << "it fades towards the bottom";

    // This box ends at the picture's last row, 79; its 20-row reflection needs rows 80..99, so the
    // picture must grow by 20 rows.
    SelectRect({50, 60, 70, 80});
    ASSERT_TRUE(Exec(kProcReflection, {"Pic", "50"}));
    EXPECT_EQ(Current().Dimensions(), (gfx::Size{80, 100})) << "grown just enough";
    EXPECT_EQ(Current().Alpha({10, 90}), 0) << "new rows are transparent beside the reflection";
    EXPECT_GE(Current().Alpha({60, 99}), 50) << "the minimum opacity";
}

TEST_F(SelectionProcessing, ReflectionWithMinimumZeroFadesToFullTransparency)
{
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) Current().SetPixel({x, y}, gfx::Color::FromRgb(x * 3, y * 3, 90));
    // Without a selection the whole 80-row picture is reflected below itself, doubling the height.
    ASSERT_TRUE(Exec(kProcReflection, {"Pic", "0"}));
    ASSERT_EQ(Current().Dimensions(), (gfx::Size{80, 160}));
    EXPECT_EQ(Current().Alpha({10, 159}), 0) << "the bottom row";
    EXPECT_EQ(Current().Pixel({10, 159}), gfx::Color::FromRgb(30, 0, 90)) << "the top row mirrored";
    // The checks fit an alpha of 255 × (79 − k) / 80 at row 80 + k: k = 78 gives 3.19, read as 3;
    // k = 0 gives 251.8, which the next check expects held to 200.
    EXPECT_EQ(Current().Alpha({10, 158}), 3) << "255 / 80, rounded";
    EXPECT_EQ(Current().Alpha({10, 80}), 200) << "255 x 79 / 80 limited to the maximum";
}

TEST_F(SelectionProcessing, FeatheredEdgesMixTheResult)
{
    SetPicture({80, 80}, gfx::Color::FromRgb(10, 20, 30));
    SelectRect({20, 20, 60, 60});
    Main().FeatherSelection(6);
    // A feather of 6 leaves the mask one pixel inside the left edge between 0 and 255; the asserts
    // make sure there is a partial value to compare the mix with.
    const std::uint8_t edge = Main().SelectionMask().At({21, 40});
    ASSERT_GT(edge, 0);
    ASSERT_LT(edge, 255);
    ASSERT_TRUE(Exec(kCanvasEdgePen, {"Pic"}));
    EXPECT_EQ(Current().Pixel({40, 40}), kWhite);
    const gfx::Color mixed = Current().Pixel({21, 40});
    // The filter turns the edgeless picture black and the selection inverts it to white, so the
    // result is black moved toward white by mask / 255: a mask of 128 gives a red near 128.
    EXPECT_NEAR(mixed.R(), edge, 1) << "black moved toward white by the mask value";
    EXPECT_EQ(Current().Pixel({2, 2}), kBlack);
}

TEST_F(SelectionProcessing, AMovedLayerIsWorkedWhereItLies)
{
    // A second layer, 40 x 40 at posX 30, posY 20, which becomes the current layer the action
    // works on.
    gfx::LayerStack& layers = Main().Layers();
    layers.Add();
    layers.Current().picture = gfx::Picture(gfx::Size{40, 40}, gfx::Color::FromRgb(10, 20, 30));
    layers.Current().posX = 30;
    layers.Current().posY = 20;
    Main().InvalidateLayers();
    SelectRect({30, 20, 40, 30}); // the layer's own pixels 0..9, 0..9
    ASSERT_TRUE(Exec(kCanvasEdgePen, {"Pic"}));
    const gfx::Picture& layer = layers.Current().picture;
    EXPECT_EQ(layer.Pixel({5, 5}), kWhite);
    // (12,12) lies outside the selected 0..9 square and keeps the filter's black.
    EXPECT_EQ(layer.Pixel({12, 12}), kBlack);
    EXPECT_EQ(layers.At(0).picture.Pixel({5, 5}), kWhite) << "layer 0 untouched";
    // The count reads the current layer over the 10 x 10 selected square, which is all white after
    // the action.
    EXPECT_EQ(Colours(), "1") << "the selected part of the moved layer";

    SelectRect({0, 0, 35, 25}); // reaches the layer's corner only
    // Black at every even x and y: each a lone pixel with white on all four sides.
    for (int y = 0; y < 40; y += 2)
        for (int x = 0; x < 40; x += 2) layers.Current().picture.SetPixel({x, y}, kBlack);
    ASSERT_TRUE(Exec(kProcRemovePixel, {"Pic", "0", "1"}));
    // The selection covers picture x 30..34 and y 20..24, which is the layer's 0..4: (2,2) lies in
    // it and (8,8) does not.
    EXPECT_EQ(layers.Current().picture.Pixel({2, 2}), kWhite) << "inside the selection";
    EXPECT_EQ(layers.Current().picture.Pixel({8, 8}), kBlack) << "outside it";
}

TEST_F(SelectionProcessing, FlipMirrorsPixelsAndOnlyForTheExactWords)
{
    // Red and green change with every column and row, so any flip alters the picture where the
    // checks can see it.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) Current().SetPixel({x, y}, gfx::Color::FromRgb(x * 3, y * 3, (x * y) & 255));
    const gfx::Picture original = Current();
    // Texts that differ in case, are empty or end in a space still make Exec succeed but leave the
    // picture as it was.
    for (const char* other : {"horizontal", "VERTICAL", "", "Horizontal "}) {
        ASSERT_TRUE(Exec(kProcFlip, {"Pic", other}));
        EXPECT_EQ(Current(), original) << other;
    }
    ASSERT_TRUE(Exec(kProcFlip, {"Pic", "Horizontal"}));
    // A horizontal flip swaps column x with column 79 − x.
    EXPECT_EQ(Current().Pixel({0, 5}), original.Pixel({79, 5}));
    EXPECT_EQ(Current().Pixel({79, 70}), original.Pixel({0, 70}));
    ASSERT_TRUE(Exec(kProcFlip, {"Pic", "Vertical"}));
    // After both flips (0,0) holds the original (79,79).
    EXPECT_EQ(Current().Pixel({0, 0}), original.Pixel({79, 79}));
    ASSERT_TRUE(Exec(kProcFlip, {"Pic", "Vertical"}));
    ASSERT_TRUE(Exec(kProcFlip, {"Pic", "Horizontal"}));
    EXPECT_EQ(Current(), original) << "each twice restores the picture";
}

} // namespace
} // namespace ix::actions::test
