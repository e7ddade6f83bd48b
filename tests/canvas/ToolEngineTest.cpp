// The tool engine's state handling on a canvas window: gesture modes, the brush layer
// of the transparent brush, and the pointer conversion with layers.
#include "HostRecorder.h"

#include "canvas/GestureState.h"
#include "canvas/UnitFORM.h"
#include "gfx/Painter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

using namespace ix::canvas;
using ix::canvas::test::HostRecorder;
using ix::gfx::Color;
using ix::gfx::Point;
using ix::ui::MouseButton;

namespace {

class ToolEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The gesture state is global and shared by every canvas, so it is cleared before and
        // after each test.
        TheGestureState() = {};
        Prepare(form);
    }
    // A 300 × 200 canvas whose view fills it, showing a white 100 × 80 picture.
    static void Prepare(TPicture& canvas)
    {
        canvas.SetBounds(0, 0, 300, 200);
        canvas.Panel1().SetAlign(ix::ui::Align::Client);
        canvas.ImageEnView1().SetAlign(ix::ui::Align::Client);
        // Layer 0 holds the picture the tools draw on; Update makes the view take up the new
        // picture.
        canvas.MainView().Layers().At(0).picture = ix::gfx::Picture({100, 80}, ix::gfx::colors::White);
        canvas.MainView().Update();
    }
    void TearDown() override { TheGestureState() = {}; }
    ix::gfx::LayerStack& Layers() { return form.MainView().Layers(); }
    // Writes every setting the transparent brush reads; with alpha 255 and the default red, a
    // stamp leaves pure red, which the pixel checks look for.
    void TransparentBrush(const char* shape, const char* size, const char* antiAlias, const char* alpha,
                          const char* colour = "255,0,0")
    {
        form.SetSetting(State::Tools, "BRUSHTRANSPARENT");
        form.SetSetting(State::BrushTransparentFormBrush, shape);
        form.SetSetting(State::BrushTransparentBrushSize, size);
        form.SetSetting(State::BrushTransparentAntiAlias, antiAlias);
        form.SetSetting(State::BrushTransparentTransParent, alpha);
        form.SetSetting(State::BrushTransparentBrushStyle, "Normal");
        form.SetSetting(State::BrushTransparentBrushColor, colour);
    }

    HostRecorder host;
    TPicture form;
};

TEST_F(ToolEngine, PressSetsTheModeAndAnyReleaseClearsIt)
{
    // A selection made before: the view's own handling would clear it at a press (and
    // start a new band) if it saw the pen's first press.
    form.MainView().Select({5, 5, 30, 30});
    form.SetSetting(State::Tools, "PEN");
    // miSelect makes the view treat presses as selection; a drawing press must switch that off
    // rather than start a band.
    form.MainView().SetMouseInteract(ix::gfx::miSelect);
    form.ClientMouseDown(MouseButton::Left, {60, 50});
    EXPECT_EQ(TheGestureState().mode, "mousepen");
    EXPECT_EQ(form.MainView().Interaction(), ix::gfx::miNone) << "a drawing press switches the view's own handling off";
    EXPECT_TRUE(form.MainView().HasSelection()) << "the press never reached the view's selection handling";
    form.ClientMouseMove({70, 50});
    // A right-button release also ends the gesture, because the mode is cleared whatever button
    // comes up.
    form.ClientMouseUp(MouseButton::Right, {70, 50});
    EXPECT_EQ(TheGestureState().mode, "");
    ASSERT_TRUE(form.MainView().HasSelection());
    EXPECT_EQ(form.MainView().SelectedBounds(), ix::gfx::SelectionBounds::FromRect({5, 5, 30, 30}))
        << "the selection is the old one";
    // (65, 50) lies on the pen's path from 60 to 70 along y = 50.
    EXPECT_EQ(Layers().At(0).picture.Pixel({65, 50}), ix::gfx::colors::Black) << "the pen drew";
}

TEST_F(ToolEngine, APressOfASelectionToolStillReachesTheView)
{
    // Selection tools set no gesture mode, so the press goes on to the view and the band from (10,
    // 10) to (40, 30) becomes a selection.
    form.SetSetting(State::Tools, "SELECT_RECTANGLE");
    form.MainView().SetMouseInteract(ix::gfx::miSelect);
    form.ClientMouseDown(MouseButton::Left, {10, 10});
    form.ClientMouseMove({40, 30});
    form.ClientMouseUp(MouseButton::Left, {40, 30});
    EXPECT_EQ(form.MainView().Interaction(), ix::gfx::miSelect);
    EXPECT_TRUE(form.MainView().HasSelection());
}

TEST_F(ToolEngine, AGestureBelongsToTheCanvasThatStartedIt)
{
    TPicture other;
    Prepare(other);
    form.SetSetting(State::Tools, "PEN");
    other.SetSetting(State::Tools, "PEN");
    // The gesture records the canvas that started it. Moves and releases from any other canvas are
    // ignored, and only form's own release ends it.
    form.ClientMouseDown(MouseButton::Left, {10, 10});
    other.ClientMouseMove({40, 40});
    other.ClientMouseUp(MouseButton::Left, {40, 40});
    EXPECT_EQ(other.MainView().Layers().At(0).picture, ix::gfx::Picture({100, 80}, ix::gfx::colors::White))
        << "moves and releases of another canvas never continue the gesture";
    EXPECT_EQ(TheGestureState().mode, "mousepen") << "nor end it";
    EXPECT_EQ(TheGestureState().canvas, &form);
    form.ClientMouseUp(MouseButton::Left, {10, 10});
    EXPECT_EQ(TheGestureState().canvas, nullptr);
}

TEST_F(ToolEngine, ChangingTheToolEndsATransparentBrushStrokeAsItsReleaseWould)
{
    TransparentBrush("Rectangle", "6", "False", "255");
    form.ClientMouseDown(MouseButton::Left, {20, 20});
    form.ClientMouseMove({30, 20});
    // The press added the brush layer above the picture, making two layers.
    ASSERT_EQ(Layers().Count(), 2);
    // Switching tools mid-stroke runs the brush's release: its layer is removed, layer 0 becomes
    // current again and the mode is cleared, so the next move draws nothing.
    form.SetSetting(State::Tools, "PEN");
    EXPECT_EQ(Layers().Count(), 1) << "the brush layer went as at a release";
    EXPECT_EQ(Layers().CurrentIndex(), 0);
    EXPECT_EQ(TheGestureState().mode, "");
    form.ClientMouseMove({40, 20});
    form.ClientMouseUp(MouseButton::Left, {40, 20});
    EXPECT_EQ(Layers().At(0).picture.Pixel({40, 20}), ix::gfx::colors::White) << "nothing drawn after the change";
    form.ClientMouseDown(MouseButton::Left, {60, 60});
    form.ClientMouseMove({70, 60});
    form.ClientMouseUp(MouseButton::Left, {70, 60});
    EXPECT_EQ(Layers().At(0).picture.Pixel({65, 60}), ix::gfx::colors::Black) << "the pen draws on the picture";
    EXPECT_EQ(Layers().Count(), 1);
}

TEST_F(ToolEngine, TheSameToolWrittenAgainKeepsTheGesture)
{
    form.SetSetting(State::Tools, "PEN");
    form.ClientMouseDown(MouseButton::Left, {10, 10});
    // Writing the same code again does not count as a change, so the pen stroke goes on until the
    // release.
    form.SetSetting(State::Tools, "PEN");
    EXPECT_EQ(TheGestureState().mode, "mousepen");
    form.ClientMouseMove({20, 10});
    form.ClientMouseUp(MouseButton::Left, {20, 10});
    // (15, 10) lies between the press at x 10 and the release at x 20.
    EXPECT_EQ(Layers().At(0).picture.Pixel({15, 10}), ix::gfx::colors::Black);
}

TEST_F(ToolEngine, ACanvasThatGoesAwayTakesItsGestureWithIt)
{
    auto doomed = std::make_unique<TPicture>();
    Prepare(*doomed);
    doomed->SetSetting(State::Tools, "BRUSH_BLUR");
    doomed->SetSetting(State::BrushBlurSize, "4");
    doomed->SetSetting(State::BrushBlurPress, "1");
    doomed->ClientMouseDown(MouseButton::Left, {30, 30});
    ASSERT_EQ(TheGestureState().mode, "mousebrushblur");
    ASSERT_TRUE(TheGestureState().artStroke.strokeBitmap.has_value());
    // Destroying the canvas ends its gesture: the mode and the owner are cleared and the art
    // stroke's bitmap is dropped.
    doomed.reset();
    EXPECT_EQ(TheGestureState().mode, "");
    EXPECT_EQ(TheGestureState().canvas, nullptr);
    EXPECT_FALSE(TheGestureState().artStroke.strokeBitmap.has_value());
    // The same tool on a canvas that lives on draws nothing without a press of its own.
    form.SetSetting(State::Tools, "BRUSH_BLUR");
    form.SetSetting(State::BrushBlurSize, "4");
    form.SetSetting(State::BrushBlurPress, "1");
    Layers().At(0).picture.SetPixel({30, 30}, ix::gfx::colors::Black);
    const ix::gfx::Picture before = Layers().At(0).picture;
    // Without a press on form there is no gesture, so the move leaves the picture as it was,
    // including the black pixel that a blur would spread.
    form.ClientMouseMove({30, 30});
    EXPECT_EQ(Layers().At(0).picture, before);
}

TEST_F(ToolEngine, PressHandledCodesAndTheirModes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"BRUSH", "mousebrush"},
        {"ERASER", "mouseeraser"},
        {"PIXEL", "mousepixel"},
        {"GET_COLOR_PIXEL", "mousegetpixel"},
        {"LINE", "mouseline"},
        {"RECTANGLE", "mouserectangle"},
        {"CIRCLE", "mousecircle"},
        {"FILL", "mousefill"},
        {"AERO", "mouseaero"},
        {"BRUSH_BLUR", "mousebrushblur"},
        {"BRUSH_FLOW", "mousebrushflow"},
        {"BRUSH_SLEEK", "mousebrushsleek"},
        {"BRUSH_EYE", "mousebrusheye"},
        {"BRUSH_GLOW", "mousebrushglow"},
        {"BRUSH_DARK", "mousebrushdark"},
        {"BRUSH_SATE", "mousebrushsate"},
        {"BRUSH_GRADIENT", "mousebrushgradient"},
        {"BRUSHTRANSPARENT", "mousebrushtransparent"},
        {"MAGIC_WAND", ""},
        {"SELECT_RECTANGLE", ""},
        {"TRANSPARENT", ""},
        {"CANCEL", ""},
        {"pen", ""},
        {"", ""},
    };
    // The blur brushes read size and pressure at the press, so both are set once for every case.
    form.SetSetting(State::BrushBlurSize, "3");
    form.SetSetting(State::BrushBlurPress, "1");
    for (const auto& [code, mode] : cases) {
        form.SetSetting(State::Tools, code);
        // Writing "stale" shows whether the press set a mode. Codes without a mode leave it
        // untouched, codes with one overwrite it, and every release clears it.
        TheGestureState().mode = "stale";
        form.ImageEnView1MouseDown(MouseButton::Left, 20, 20);
        EXPECT_EQ(TheGestureState().mode, *mode ? mode : "stale") << code;
        form.ImageEnView1MouseUp(MouseButton::Left, 20, 20);
        EXPECT_EQ(TheGestureState().mode, "") << code;
    }
}

TEST_F(ToolEngine, ArtisticStrokeDropsItsWorkBitmapsAtTheRelease)
{
    form.SetSetting(State::Tools, "BRUSH_EYE");
    form.SetSetting(State::BrushBlurSize, "5");
    form.SetSetting(State::BrushBlurPress, "30");
    // With size 5 and pressure 30, the eye brush makes both the stroke bitmap and the lens image
    // at the press itself.
    form.ImageEnView1MouseDown(MouseButton::Left, 30, 30);
    EXPECT_TRUE(TheGestureState().artStroke.strokeBitmap.has_value());
    EXPECT_TRUE(TheGestureState().artStroke.eyeBitmap.has_value());
    form.ImageEnView1MouseUp(MouseButton::Left, 30, 30);
    EXPECT_FALSE(TheGestureState().artStroke.strokeBitmap.has_value());
    EXPECT_FALSE(TheGestureState().artStroke.eyeBitmap.has_value());
}

TEST_F(ToolEngine, SleekBrushNeedsNoPressure)
{
    form.SetSetting(State::Tools, "BRUSH_SLEEK");
    form.SetSetting(State::BrushBlurSize, "4");
    ix::gfx::Picture& p = Layers().At(0).picture;
    p.SetPixel({30, 30}, Color::FromRgb(0, 0, 0));
    form.ImageEnView1MouseDown(MouseButton::Left, 30, 31);
    // BrushBlurPress is never set on this fresh form, yet the press at (30, 31), next to the black
    // pixel, already changes (30, 31).
    EXPECT_NE(p.Pixel({30, 31}), ix::gfx::colors::White) << "the smoothing ran without a pressure stored";
}

TEST_F(ToolEngine, TransparentBrushLayerComesAndGoes)
{
    TransparentBrush("Circle", "20", "True", "255");
    form.ClientMouseDown(MouseButton::Left, {50, 40});
    ASSERT_EQ(Layers().Count(), 2);
    EXPECT_EQ(Layers().CurrentIndex(), 1);
    const ix::gfx::Layer& brush = Layers().At(1);
    // Antialiasing doubles the brush picture, so size 20 gives a 40 × 40 layer shown at 20 × 20.
    // Its shown rectangle is therefore 50 ± 10 by 40 ± 10.
    EXPECT_EQ(brush.picture.Dimensions(), (ix::gfx::Size{40, 40})) << "twice the size with antialiasing";
    EXPECT_EQ(brush.ShownWidth(), 20) << "shown at half size";
    EXPECT_EQ(brush.ShownRect(), (ix::gfx::Rect{40, 30, 60, 50})) << "centred on the pointer";
    form.ClientMouseUp(MouseButton::Left, {50, 40});
    EXPECT_EQ(Layers().Count(), 1);
    EXPECT_EQ(Layers().CurrentIndex(), 0);
    // The release stamped the brush into layer 0 in red at full alpha and then removed the brush
    // layer.
    EXPECT_EQ(Layers().At(0).picture.Pixel({50, 40}), Color::FromRgb(255, 0, 0));
}

TEST_F(ToolEngine, TransparentBrushOfSizeOneSwitchesAntialiasingOff)
{
    TransparentBrush("Rectangle", "1", "True", "255");
    form.ClientMouseDown(MouseButton::Left, {10, 10});
    // At size 1 the press writes "false" back into the antialias setting, so the brush layer stays
    // 1 × 1 instead of 2 × 2.
    EXPECT_EQ(form.Setting(State::BrushTransparentAntiAlias), "false");
    EXPECT_EQ(Layers().At(1).picture.Dimensions(), (ix::gfx::Size{1, 1}));
    form.ClientMouseUp(MouseButton::Left, {10, 10});
}

TEST_F(ToolEngine, TransparentBrushKeepsTheLayersItFinds)
{
    // Two layers already: the stroke paints into the current one and removes only its own.
    ix::gfx::Layer top;
    // Add makes the new layer current, which the assertion below relies on.
    top.picture = ix::gfx::Picture({100, 80}, Color::FromRgb(0, 255, 0));
    Layers().Add(std::move(top));
    ASSERT_EQ(Layers().CurrentIndex(), 1);
    TransparentBrush("Rectangle", "4", "False", "255");
    form.ClientMouseDown(MouseButton::Left, {20, 20});
    // The brush adds a third layer above the two; the release removes only that one and returns to
    // layer 1.
    EXPECT_EQ(Layers().Count(), 3);
    form.ClientMouseMove({40, 20});
    form.ClientMouseUp(MouseButton::Left, {40, 20});
    ASSERT_EQ(Layers().Count(), 2);
    EXPECT_EQ(Layers().CurrentIndex(), 1);
    // The stroke ran from x 20 to 40 along y = 20. (40, 20) is red in layer 1, (60, 20) keeps the
    // layer's green, and layer 0 stays white.
    EXPECT_EQ(Layers().At(1).picture.Pixel({40, 20}), Color::FromRgb(255, 0, 0)) << "stamped into the layer";
    EXPECT_EQ(Layers().At(1).picture.Pixel({60, 20}), Color::FromRgb(0, 255, 0));
    EXPECT_EQ(Layers().At(0).picture.Pixel({40, 20}), ix::gfx::colors::White);
}

TEST_F(ToolEngine, TransparentBrushWithoutShapeStampsNothing)
{
    // "Square" is not a shape this brush stamps, so the picture stays plain white.
    TransparentBrush("Square", "6", "False", "255");
    form.ClientMouseDown(MouseButton::Left, {20, 20});
    form.ClientMouseMove({30, 20});
    form.ClientMouseUp(MouseButton::Left, {30, 20});
    EXPECT_EQ(Layers().At(0).picture, ix::gfx::Picture({100, 80}, ix::gfx::colors::White));
}

TEST_F(ToolEngine, PointerConversionUsesTheCurrentLayerWithLayers)
{
    ix::gfx::Layer moved;
    moved.picture = ix::gfx::Picture({50, 40});
    moved.posX = 10;
    moved.posY = 20;
    Layers().Add(std::move(moved));
    // Layer 1 is current and sits at (10, 20), so pointer (15, 25) becomes (15 − 10, 25 − 20) =
    // (5, 5); with layer 0 current the point is unchanged.
    EXPECT_EQ(form.PointerToBitmap(15, 25), (Point{5, 5}));
    Layers().SetCurrentIndex(0);
    EXPECT_EQ(form.PointerToBitmap(15, 25), (Point{15, 25}));
}

TEST_F(ToolEngine, LineAndFiguresOnAMovedLayerUseTheLayersPointsThroughout)
{
    // The layer lies 10 pixels to the right: a pointer at x shows layer pixel x − 10. The
    // start, every band and the final figure are layer points, so each band is taken away
    // exactly and the figure lies where the pointer went.
    const char* tools[] = {"LINE", "RECTANGLE", "CIRCLE"};
    for (const char* code : tools) {
        while (Layers().Count() > 1) Layers().Remove(1);
        ix::gfx::Layer moved;
        moved.picture = ix::gfx::Picture({100, 80}, ix::gfx::colors::White);
        moved.posX = 10;
        Layers().Add(std::move(moved));
        // A clear brush leaves the figures unfilled, so only their outlines are drawn and
        // compared.
        form.Surface().brush.style = ix::gfx::BrushStyle::Clear;
        form.SetSetting(State::Tools, code);
        form.ClientMouseDown(MouseButton::Left, {30, 30});
        // Pointer (30, 30) over a layer at x 10 gives layer point (20, 30).
        EXPECT_EQ(TheGestureState().start, (Point{20, 30})) << code;
        form.ClientMouseMove({45, 40});
        form.ClientMouseMove({50, 45});
        form.ClientMouseUp(MouseButton::Left, {50, 45});
        // CANCEL between passes clears the tool, so the next pass starts its own gesture.
        form.SetSetting(State::Tools, "CANCEL");

        const ix::gfx::Picture& p = Layers().At(1).picture;
        // The expected picture holds only the final figure, from (20, 30) to (40, 45), which is
        // the last pointer (50, 45) less the layer's 10. A band left by the move to (45, 40) would
        // show up as a difference.
        ix::gfx::Picture expected({100, 80}, ix::gfx::colors::White);
        ix::gfx::Painter painter(expected);
        // Using the canvas surface's pen and brush lets the figure match pixel for pixel.
        painter.pen = form.Surface().pen;
        painter.brush = form.Surface().brush;
        if (std::string_view(code) == "LINE") {
            painter.MoveTo({20, 30});
            painter.LineTo({40, 45});
        } else if (std::string_view(code) == "RECTANGLE") {
            painter.Rectangle({20, 30, 40, 45});
        } else {
            painter.Ellipse({20, 30, 40, 45});
        }
        EXPECT_EQ(p, expected) << code << ": the final figure alone, no stray band";
    }
}

} // namespace
