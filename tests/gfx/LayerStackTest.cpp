/*
 * Tests LayerStack, an ordered list of layers with a current index and a byte budget. Reset starts
 * the stack from one picture, and Add pushes a white layer shaped like the current one and makes
 * it current. Remove, the moves, Merge, MergeAll and Replace each follow their own rule for the
 * current index. The helper Stack builds stacks whose layers can be told apart by grey level,
 * Greys lists those levels from bottom to top, and ExpectSame compares two stacks. Each failing
 * call must leave the stack exactly as it was, and the tests check this with ExpectSame on a copy
 * taken before the call.
 */
#include "gfx/LayerStack.h"
#include "gfx/GfxError.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ix::gfx;

namespace {

// A stack of `n` layers, 4 × 4, layer i filled with grey level 10·i.
LayerStack Stack(int n)
{
    LayerStack s;
    // Layer 0 is black, so Greys starts with 0 and layer i reads as 10·i.
    s.Reset(Picture({4, 4}, Color::FromRgb(0, 0, 0)));
    for (int i = 1; i < n; ++i) {
        s.Add();
        s.Current().picture.Fill(Color::FromRgb(10 * i, 10 * i, 10 * i));
    }
    return s;
}

std::vector<int> Greys(const LayerStack& s)
{
    std::vector<int> v;
    // R() of pixel (0,0) is the layer's grey level, because each test picture is filled uniformly.
    for (const Layer& l : s.Layers()) v.push_back(l.picture.Pixel({0, 0}).R());
    return v;
}

void ExpectSame(const LayerStack& a, const LayerStack& b)
{
    ASSERT_EQ(a.Count(), b.Count());
    EXPECT_EQ(a.CurrentIndex(), b.CurrentIndex());
    for (int i = 0; i < a.Count(); ++i) {
        EXPECT_EQ(a.At(i).picture, b.At(i).picture) << i;
        // ShownRect is compared too, so a change of position counts as a change.
        EXPECT_EQ(a.At(i).ShownRect(), b.At(i).ShownRect()) << i;
    }
}

} // namespace

TEST(LayerStack, AddMakesAWhiteCurrentLayerLikeTheCurrentOne)
{
    LayerStack s;
    // The red BlackWhite1 picture shows that the new layer copies the current layer's size and
    // format but not its colour.
    s.Reset(Picture({5, 3}, colors::Red, PixelFormat::BlackWhite1));
    EXPECT_EQ(s.Add(), 1);
    EXPECT_EQ(s.CurrentIndex(), 1);
    const Layer& l = s.Current();
    EXPECT_EQ(l.picture.Dimensions(), (Size{5, 3}));
    EXPECT_EQ(l.picture.Format(), PixelFormat::BlackWhite1);
    EXPECT_EQ(l.picture.Pixel({4, 2}), colors::White);
    EXPECT_EQ(l.ShownRect(), (Rect{0, 0, 5, 3}));
    EXPECT_TRUE(l.visible);
    EXPECT_EQ(l.transparency, 255);
    EXPECT_EQ(l.blend, BlendOp::Normal);
}

TEST(LayerStack, RemoveAndItsCurrentIndexRule)
{
    struct Case {
        int layers;
        int remove;
        std::vector<int> greys;
        int current;
    } cases[] = {
        {1, 0, {0}, 0},     // the last layer stays
        {3, 1, {0, 20}, 1}, // the next layer takes the index
        {3, 2, {0, 10}, 1}, // the top was removed: the new top
        {3, 0, {10, 20}, 0},
    };
    for (const auto& c : cases) {
        LayerStack s = Stack(c.layers);
        // When layers are removed, the index of the current layer follows the rules given in the
        // table's comments; removing the only layer keeps it.
        s.Remove(c.remove);
        EXPECT_EQ(Greys(s), c.greys) << c.layers << "/" << c.remove;
        EXPECT_EQ(s.CurrentIndex(), c.current) << c.layers << "/" << c.remove;
    }
    LayerStack s = Stack(2);
    // Index 2 names no layer in a two-layer stack, so the call throws and both layers stay.
    EXPECT_THROW(s.Remove(2), GfxError);
    EXPECT_EQ(s.Count(), 2);
}

TEST(LayerStack, RemoveTakesTheMaskAbove)
{
    LayerStack s = Stack(4);
    s.At(2).isMask = true;
    // Layer 2 is a mask over layer 1, so removing layer 1 also removes it; greys 10 and 20 go and
    // 0 and 30 stay.
    s.Remove(1);
    EXPECT_EQ(Greys(s), (std::vector<int>{0, 30}));
    EXPECT_EQ(s.CurrentIndex(), 1);
}

TEST(LayerStack, MoveStopsAtEitherEnd)
{
    LayerStack s = Stack(3);
    s.MoveCurrentUp(); // top already
    EXPECT_EQ(Greys(s), (std::vector<int>{0, 10, 20}));
    // Moving down swaps the layer with the one below it, and the current index moves with it.
    s.MoveCurrentDown();
    EXPECT_EQ(Greys(s), (std::vector<int>{0, 20, 10}));
    EXPECT_EQ(s.CurrentIndex(), 1);
    s.MoveCurrentDown();
    s.MoveCurrentDown(); // at 0 already
    EXPECT_EQ(Greys(s), (std::vector<int>{20, 0, 10}));
    EXPECT_EQ(s.CurrentIndex(), 0);
}

TEST(LayerStack, MergeKeepsTheLowerIndexAndMakesItCurrent)
{
    // Both argument orders must give the same stack, with the merged layer at index 1 and current.
    for (auto [a, b] : {std::pair{2, 1}, std::pair{1, 2}}) {
        LayerStack s = Stack(4);
        // Layer 2 is made transparent everywhere except (0,0), so the merged layer shows 20 there
        // and 10 at (1,1).
        s.At(2).picture.EnsureAlpha(0);
        s.At(2).picture.SetAlpha({0, 0}, 255);
        s.Merge(a, b);
        EXPECT_EQ(s.Count(), 3);
        EXPECT_EQ(s.CurrentIndex(), 1);
        EXPECT_EQ(Greys(s), (std::vector<int>{0, 20, 30})) << "the upper shows where it is opaque";
        EXPECT_EQ(s.At(1).picture.Pixel({1, 1}).R(), 10) << "the lower shows where the upper is transparent";
    }
}

TEST(LayerStack, MergeGrowsToCoverBothLayers)
{
    LayerStack s = Stack(2);
    // A 2 × 2 layer at (3,3) over a 4 × 4 layer at (0,0) needs a 5 × 5 result.
    s.At(1).picture = Picture({2, 2}, colors::Red);
    s.At(1).posX = 3;
    s.At(1).posY = 3;
    s.Merge(0, 1);
    ASSERT_EQ(s.Count(), 1);
    const Layer& l = s.At(0);
    EXPECT_EQ(l.ShownRect(), (Rect{0, 0, 5, 5}));
    EXPECT_EQ(l.picture.Pixel({4, 4}), colors::Red);
    // Pixel (4,0) lies outside both layers, so it stays transparent in the merged picture.
    EXPECT_EQ(l.picture.Alpha({4, 0}), 0);   // covered by neither layer
    EXPECT_EQ(l.picture.Alpha({0, 0}), 255); // the lower layer
    EXPECT_EQ(l.picture.Pixel({0, 0}), colors::Black);
}

TEST(LayerStack, MergeErrorsAndSelfMergeLeaveTheStackUnchanged)
{
    // {2,2} is a self-merge of an existing layer and must not throw; {3,3} names no layer in a
    // three-layer stack and must throw.
    const std::pair<int, int> cases[] = {{1, 5}, {-1, 0}, {3, 3}, {0, 9}, {2, 2}};
    for (auto [a, b] : cases) {
        LayerStack s = Stack(3);
        s.SetCurrentIndex(2);
        const LayerStack before = s;
        if (a == b && a < s.Count())
            EXPECT_NO_THROW(s.Merge(a, b));
        else
            EXPECT_THROW(s.Merge(a, b), GfxError) << a << "," << b;
        ExpectSame(s, before);
    }
}

TEST(LayerStack, MergeAllComposesOnTheBackgroundIntoOneNewLayer)
{
    // Layer 1 spans x = -2 to 2 and layer 2 spans x = 5 to 6, so the merged picture is 8 wide; its
    // x = 0, 2 and 7 fall on layers 1, 0 and 2.
    LayerStack s = Stack(3);
    s.At(1).posX = -2;
    s.At(1).transparency = 0; // contributes nothing but still widens the extent
    s.At(2).picture = Picture({1, 1}, colors::Red);
    s.At(2).posX = 5;
    s.At(2).blend = BlendOp::Min;
    s.At(0).blend = BlendOp::Mul;
    s.At(0).transparency = 300;
    s.MergeAll(colors::White);
    ASSERT_EQ(s.Count(), 1);
    EXPECT_EQ(s.CurrentIndex(), 0);
    const Layer& l = s.At(0);
    EXPECT_EQ(l.ShownRect(), (Rect{0, 0, 8, 4}));
    EXPECT_EQ(l.transparency, 255);
    EXPECT_EQ(l.blend, BlendOp::Normal);
    EXPECT_TRUE(l.visible);
    EXPECT_EQ(l.picture.Pixel({0, 0}), colors::White); // only layer 1 (invisible by transparency) was here
    EXPECT_EQ(l.picture.Pixel({2, 0}), colors::Black); // layer 0: black Mul over white
    EXPECT_EQ(l.picture.Pixel({7, 0}), colors::Red);   // red Min the white background
}

TEST(LayerStack, MergesTooLargeToMakeThrowAndChangeNothing)
{
    // Layers so far apart that a picture covering both is refused.
    for (bool all : {false, true}) {
        LayerStack s = Stack(3);
        // The two layers lie about 4·10⁹ apart on each axis, which is too far for one picture to
        // cover both; the call throws instead.
        s.At(1).posX = 2000000000;
        s.At(1).posY = -2000000000;
        s.At(2).posX = -5;
        const LayerStack before = s;
        if (all)
            EXPECT_THROW(s.MergeAll(colors::White), GfxError);
        else
            EXPECT_THROW(s.Merge(0, 1), GfxError);
        ExpectSame(s, before);
    }
    Layer far;
    far.picture = Picture({4, 4});
    far.posX = 2147483646;
    // posX + 4 would pass the int range, so the right edge is held at the largest int.
    EXPECT_EQ(far.ShownRect().right, 2147483647);
}

TEST(LayerStack, AddStopsAtTheLayersTotalAndChangesNothing)
{
    // Room for three 10 × 10 colour layers (300 bytes each) and nothing more.
    const std::uint64_t layerBytes = LayerStack::PictureBytes(Picture({10, 10}));
    // 3 bytes per pixel for a colour layer: 10 × 10 × 3 = 300.
    ASSERT_EQ(layerBytes, 300u);
    LayerStack s(3 * layerBytes);
    s.Reset(Picture({10, 10}, colors::Red));
    EXPECT_EQ(s.Add(), 1);
    EXPECT_EQ(s.Add(), 2);
    EXPECT_EQ(s.HeldBytes(), 3 * layerBytes);
    s.SetCurrentIndex(1);
    const LayerStack before = s;
    EXPECT_THROW(s.Add(), GfxError);
    Layer small;
    small.picture = Picture({1, 1});
    // Once the budget is full even a 1 × 1 layer is refused, and the current index stays 1.
    EXPECT_THROW(s.Add(small), GfxError);
    ExpectSame(s, before);

    // An alpha plane counts too; removing a layer makes room again.
    s.Remove(2);
    Layer withAlpha;
    withAlpha.picture = Picture({10, 10});
    withAlpha.picture.EnsureAlpha();
    // The alpha plane adds a byte per pixel, giving 400. After removing layer 2, 600 of the 900
    // bytes are held, so 400 more does not fit but a plain 300-byte layer does.
    EXPECT_EQ(LayerStack::PictureBytes(withAlpha.picture), 400u);
    EXPECT_THROW(s.Add(withAlpha), GfxError);
    EXPECT_EQ(s.Add(), 2);
}

TEST(LayerStack, ReplaceTakesEveryLayerOrNone)
{
    const std::uint64_t layerBytes = LayerStack::PictureBytes(Picture({10, 10}));
    LayerStack s(3 * layerBytes);
    s.Reset(Picture({10, 10}, colors::Red));
    s.Add();
    const LayerStack before = s;
    std::vector<Layer> four(4);
    for (Layer& l : four) l.picture = Picture({10, 10});
    // Four layers need 1200 of the 900 bytes, so the call throws; an empty list also throws, and
    // in both cases the old layers stay.
    EXPECT_THROW(s.Replace(four, 0), GfxError) << "past the total";
    ExpectSame(s, before);
    EXPECT_THROW(s.Replace({}, 0), GfxError) << "no layers";
    ExpectSame(s, before);

    four.pop_back();
    four[1].picture.Fill(colors::Yellow);
    s.Replace(four, 1);
    EXPECT_EQ(s.Count(), 3);
    EXPECT_EQ(s.CurrentIndex(), 1);
    EXPECT_EQ(s.At(1).picture.Pixel({0, 0}), colors::Yellow);
    // The same three layers with current index 7 are accepted, and the top layer becomes current.
    s.Replace(four, 7);
    EXPECT_EQ(s.CurrentIndex(), 2) << "an index naming no layer: the top one";
}
