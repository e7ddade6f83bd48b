// Every processing operation on pictures with no pixels or very few: no row pointer of an
// empty plane may be moved (the sanitizer build reports pointer arithmetic on the null
// data of an empty vector), and the sizes come out as each operation promises.
#include "gfx/GfxError.h"
#include "gfx/ops/AlphaChannel.h"
#include "gfx/ops/Blur.h"
#include "gfx/ops/ColorReduce.h"
#include "gfx/ops/Contrast.h"
#include "gfx/ops/CropSel.h"
#include "gfx/ops/Distort.h"
#include "gfx/ops/EdgeDetect.h"
#include "gfx/ops/Equalize.h"
#include "gfx/ops/FftFilter.h"
#include "gfx/ops/Flip.h"
#include "gfx/ops/GammaCorrect.h"
#include "gfx/ops/HueAdjust.h"
#include "gfx/ops/MakeTile.h"
#include "gfx/ops/MaskedCopy.h"
#include "gfx/ops/Morphology.h"
#include "gfx/ops/Negative.h"
#include "gfx/ops/Relief.h"
#include "gfx/ops/RemoveRedEyes.h"
#include "gfx/ops/RgbAdjust.h"
#include "gfx/ops/Rotate.h"
#include "gfx/ops/SelectedReflection.h"
#include "gfx/ops/Sharpen.h"
#include "gfx/ops/SkewDetect.h"
#include "gfx/ops/Sobel.h"
#include "gfx/ops/SoftShadow.h"
#include "gfx/ops/ThroughSelection.h"
#include "gfx/ops/colors/ColorCount.h"
#include "gfx/ops/reflection/Reflection.h"
#include "gfx/view/Selection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ix::gfx {
namespace {

// One input shape for every operation: its size, whether an alpha channel is added, and its pixel
// format, which is Bgr24 unless a shape names another.
struct Shape {
    Size size;
    bool alpha;
    PixelFormat format = PixelFormat::Bgr24;
};

// Empty in either direction, one pixel, one row, one column; with and without alpha and
// in black and white.
const Shape kShapes[] = {
    {{0, 3}, false},
    {{0, 3}, true},
    {{3, 0}, false},
    {{3, 0}, true},
    {{0, 0}, true},
    {{1, 1}, false},
    {{1, 1}, true},
    {{2, 1}, true},
    {{1, 2}, true},
    {{0, 3}, false, PixelFormat::BlackWhite1},
    {{1, 1}, false, PixelFormat::BlackWhite1},
};

// Fills with a colour whose red, green and blue all differ, so channel-wise operations have
// something to change. Alpha 128 is added only when the shape asks, so each operation runs both
// with and without an alpha channel.
Picture Make(const Shape& s)
{
    Picture p(s.size, Color::FromRgb(200, 30, 40), s.format);
    if (s.alpha) p.EnsureAlpha(128);
    return p;
}

// What an operation promises about the size: unchanged, or grown as it says.
enum class Sizing { Kept, Any };

// One row of the operation table: a name that labels failures, the size promise that RunEverywhere
// checks, and the call with its fixed arguments; some calls ignore the area they are given.
struct Op {
    const char* name;
    Sizing sizing;
    std::function<void(Picture&, const SelectedArea&)> run;
};

// Built once on the first call and shared by both tests; each entry wraps one operation so that
// every shape and area can be run through the same loop.
const std::vector<Op>& Ops()
{
    static const std::vector<Op> ops = {
        {"Blur", Sizing::Kept, [](Picture& p, const SelectedArea& a) { Blur(p, 2.5, a); }},
        {"Sharpen", Sizing::Kept, [](Picture& p, const SelectedArea& a) { Sharpen(p, 80, a); }},
        {"Contrast", Sizing::Kept, [](Picture& p, const SelectedArea& a) { Contrast(p, 50, a); }},
        {"Gamma", Sizing::Kept, [](Picture& p, const SelectedArea& a) { GammaCorrect(p, 2.0, a); }},
        {"Brightness", Sizing::Kept, [](Picture& p, const SelectedArea& a) { Brightness(p, 40, a); }},
        {"RgbAdjust", Sizing::Kept, [](Picture& p, const SelectedArea& a) { RgbAdjust(p, 1, -2, 3, a); }},
        {"Hue", Sizing::Kept, [](Picture& p, const SelectedArea& a) { HueAdjust(p, HueModel::Hsl, 30, 10, -10, a); }},
        {"Negative", Sizing::Kept, [](Picture& p, const SelectedArea& a) { Negative(p, a); }},
        {"NegativeRect", Sizing::Kept,
         [](Picture& p, const SelectedArea&) {
             // Rect is left, top, right, bottom, so this rectangle reaches past all four edges of
             // every shape, none of which is wider or taller than three pixels; the negative call
             // must clip on every side.
             Negative(p, Rect{-1, -1, 5, 5});
         }},
        {"Equalize", Sizing::Kept, [](Picture& p, const SelectedArea& a) { Equalize(p, EqualizeMode::Luminance, a); }},
        {"EqualizeChannels", Sizing::Kept,
         [](Picture& p, const SelectedArea& a) { Equalize(p, EqualizeMode::EachChannel, a); }},
        {"Fft", Sizing::Kept, [](Picture& p, const SelectedArea& a) { FftFilter(p, FftPass::HighPass, 3, a); }},
        {"Lens", Sizing::Kept, [](Picture& p, const SelectedArea& a) { Lens(p, 50, 100, 0, 0, a); }},
        {"Wave", Sizing::Kept, [](Picture& p, const SelectedArea& a) { Wave(p, 5, 3, 1, WaveDirection::Vertical, a); }},
        {"Morphology", Sizing::Kept, [](Picture& p, const SelectedArea& a) { Morphology(p, MorphOp::Close, 2, a); }},
        {"BumpMap", Sizing::Kept, [](Picture& p, const SelectedArea& a) { BumpMap(p, 45, 30, 3, a); }},
        {"UserFilter", Sizing::Kept,
         [](Picture& p, const SelectedArea& a) {
             // A 3 × 3 kernel of eight ones around a −8 centre, so the nine weights sum to zero;
             // every pixel of these tiny shapes has neighbours missing on some side.
             UserFilter(p, {1, 1, 1, 1, -8, 1, 1, 1, 1}, 1, 0, a);
         }},
        {"RedEyes", Sizing::Kept, [](Picture& p, const SelectedArea& a) { RemoveRedEyes(p, a); }},
        {"Sobel", Sizing::Kept, [](Picture& p, const SelectedArea&) { Sobel(p); }},
        {"EdgeDetect", Sizing::Kept, [](Picture& p, const SelectedArea&) { EdgeDetect(p, 0.9, 0.9, 3, 0.5, true); }},
        {"Flip", Sizing::Kept, [](Picture& p, const SelectedArea&) { Flip(p, FlipDirection::Horizontal); }},
        {"FlipV", Sizing::Kept, [](Picture& p, const SelectedArea&) { Flip(p, FlipDirection::Vertical); }},
        {"ReduceColors", Sizing::Kept, [](Picture& p, const SelectedArea&) { ReduceColors(p, 4); }},
        {"AlphaFromRed", Sizing::Kept, [](Picture& p, const SelectedArea&) { AlphaFromRed(p); }},
        {"FlattenAlpha", Sizing::Kept, [](Picture& p, const SelectedArea&) { FlattenAlpha(p, colors::Black); }},
        {"Counts", Sizing::Kept,
         [](Picture& p, const SelectedArea&) {
             // Counting and skew detection only read the picture; because the entry is marked
             // Kept, the loop still checks that the size came out unchanged.
             EXPECT_LE(CountColors(p, p.Bounds()), 2);
             // A picture of one flat colour holds no rows of text, so the skew it reports must be
             // exactly zero.
             EXPECT_EQ(SkewAngle(p), 0.0);
         }},
        {"Rotate", Sizing::Any, [](Picture& p, const SelectedArea&) { Rotate(p, 33.0, true, colors::Black); }},
        {"RotateAndCrop", Sizing::Any, [](Picture& p, const SelectedArea&) { RotateAndCrop(p, 33.0, true); }},
        // Without a selection these two work on the whole picture, which grows.
        {"RotateSelected", Sizing::Any,
         [](Picture& p, const SelectedArea& a) { RotateSelected(p, 33.0, true, colors::Black, a); }},
        {"Reflection", Sizing::Any, [](Picture& p, const SelectedArea&) { Reflection(p, 0, 200); }},
        {"SelectedReflection", Sizing::Any,
         [](Picture& p, const SelectedArea& a) { SelectedReflection(p, a, 0, 200); }},
        {"Shadow", Sizing::Any,
         [](Picture& p, const SelectedArea&) {
             // Taken before the call, because the expected size is the old size plus a fixed
             // margin.
             const Size before = p.Dimensions();
             AddSoftShadow(p, 2.5, -1, -1, Color::FromRgb(255, 0, 0), 100);
             // The growth is 15 in each direction for every shape, even an empty one: 1 × 1
             // becomes 16 × 16, and 0 × 3 becomes 15 × 18.
             EXPECT_EQ(p.Dimensions(), (Size{before.width + 15, before.height + 15}));
         }},
        {"ShadowFarOff", Sizing::Any,
         [](Picture& p, const SelectedArea&) { AddSoftShadow(p, 0.0, -300, 7, colors::Black, 50); }},
        {"Crop", Sizing::Any, [](Picture& p, const SelectedArea& a) { p = CropSel(p, a, colors::White); }},
        {"Tile", Sizing::Any, [](Picture& p, const SelectedArea&) { p = MakeTile(p, 3, 2); }},
        {"MaskedCopy", Sizing::Kept,
         [](Picture& p, const SelectedArea& a) {
             // A 2 × 2 source is larger than the 1 × 1 shapes and cannot fit in the empty ones, so
             // the copy must clip to the target.
             Picture src(Size{2, 2}, colors::Black);
             src.EnsureAlpha(7);
             MaskedCopy(p, src, a);
         }},
        {"Through", Sizing::Kept,
         [](Picture& p, const SelectedArea& a) {
             Picture part(Size{2, 2}, colors::Black);
             part.EnsureAlpha(7);
             // The offset {-1, -1} makes the part hang off the top-left corner of every picture.
             MergeThroughSelection(p, part, {-1, -1}, a);
         }},
    };
    return ops;
}

// Every operation runs on every shape, and each run gets a freshly made picture, so no operation
// sees another's output.
void RunEverywhere(const SelectedArea& area, const char* areaName)
{
    for (const Shape& shape : kShapes) {
        for (const Op& op : Ops()) {
            Picture p = Make(shape);
            // A label for failure messages, for example "Blur on 1x1 with alpha, whole picture".
            const std::string what = std::string(op.name) + " on " + std::to_string(shape.size.width) + "x" +
                                     std::to_string(shape.size.height) + (shape.alpha ? " with alpha" : "") +
                                     (shape.format == PixelFormat::BlackWhite1 ? " 1-bit" : "") + ", " + areaName;
            // Only GfxError is caught; any other exception escapes and fails the test.
            try {
                op.run(p, area);
            } catch (const GfxError&) {
                // a refusal is an answer; the sanitizer build is what watches the rest
            }
            // Operations marked Any only have to finish. Kept operations must leave the size
            // exact, and this holds even after a GfxError refusal, because the check runs after
            // the catch.
            if (op.sizing == Sizing::Kept) {
                EXPECT_EQ(p.Dimensions(), shape.size) << what;
            }
        }
    }
}

// A default-constructed SelectedArea stands for no selection, so each operation works on the whole
// picture.
TEST(ProcTinyPictures, EveryOperationTakesEmptyAndOnePixelPictures) { RunEverywhere({}, "whole picture"); }

TEST(ProcTinyPictures, EveryOperationTakesThemThroughSelectionsOfLayersOffThePicture)
{
    // A soft selection of a 4 × 4 view, seen from layers lying left of, on and right of it.
    Selection s;
    // The ellipse fills the 4 × 4 bounds at full strength 255; feathering then softens its edge,
    // so the mask also holds partial values.
    s.SelectEllipse({4, 4}, Rect{0, 0, 4, 4}, 255);
    s.Feather(1.0);
    // ASSERT stops the test here, so the runs below never use a selection that feathering left
    // empty.
    ASSERT_FALSE(s.IsEmpty());
    // At (-3, -2) and at (10, 10), a layer at most three pixels across lies wholly outside the 4 ×
    // 4 view. At (0, 0) it lies on the view, and at (3, 3) it covers only the view's corner pixel.
    for (Point at : {Point{-3, -2}, Point{0, 0}, Point{3, 3}, Point{10, 10}})
        RunEverywhere(SelectedArea(s, at), "layer at offset");
}

} // namespace
} // namespace ix::gfx
