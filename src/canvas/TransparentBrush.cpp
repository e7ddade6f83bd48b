// The transparent brush: a shaped, coloured, partly transparent stamp in a brush layer
// on top of the view that follows the pointer and, while the button is held, is blended
// into the layer that was current at the press.
//
// The brush layer is always a layer of its own, added at the press on top of the others
// and removed at the release, so a picture with several layers loses none of them; with
// a single layer this is layer 1 over the background, stamping into layer 0.
#include "base/Readings.h"
#include "canvas/GestureState.h"
#include "canvas/StrokeState.h"
#include "canvas/TransparentStamp.h"
#include "canvas/UnitFORM.h"
#include "gfx/ColorText.h"
#include "gfx/Compose.h"
#include "gfx/Painter.h"
#include "gfx/Resample.h"
#include "gfx/view/ViewProcessor.h"

#include <algorithm>

namespace ix::canvas {

namespace {

bool AntiAliasOn(const TImageForm& form)
{
    return base::ReadBoolean(form.Setting(State::BrushTransparentAntiAlias)) == true;
}

} // namespace

void TImageForm::CreateBrush(int X, int Y)
{
    // Every setting is read and checked before anything changes: a size that cannot be
    // drawn fails the press with the layers as they were and no stamp of an earlier
    // stroke left to paint with.
    std::int64_t s = base::ReadIntegerOr(Setting(State::BrushTransparentBrushSize), 1);
    if (s == 1) SetSetting(State::BrushTransparentAntiAlias, "false");
    const bool antiAlias = AntiAliasOn(*this);
    if (antiAlias) s = 2 * s;
    if (s < 0 || s > gfx::Picture::kMaxSide) throw gfx::GfxError("brush size out of range");
    gfx::Color outline = stroke_->brushOutline;
    gfx::Color fill = stroke_->brushFill;
    if (const std::string& text = Setting(State::BrushTransparentBrushColor); !text.empty()) {
        if (const auto colour = gfx::TryReadColor(text)) outline = fill = *colour;
    } else {
        outline = fill = gfx::colors::Black;
    }
    const int opacity = std::clamp(base::ReadIntegerOr(Setting(State::BrushTransparentTransParent), 255), 0, 255);

    GestureState& gesture = TheGestureState();
    gfx::LayerStack& layers = MainView().Layers();
    // A brush layer left behind by a stroke that lost its release is taken again while it
    // is still the top layer.
    const bool reuse = gesture.brushCanvas == this && gesture.brushLayer == layers.Count() - 1 &&
                       gesture.brushLayer >= 1 && gesture.brushTargetLayer >= 0 &&
                       gesture.brushTargetLayer < gesture.brushLayer;
    if (!reuse) {
        // The stamp is blended into the layer current now; a black-and-white picture takes
        // colour first, as it does for the eraser.
        gfx::ToColourPicture(MainView());
        gesture.brushCanvas = this;
        gesture.brushTargetLayer = layers.CurrentIndex();
        gesture.brushLayer = layers.Add(gfx::Layer{});
    }
    layers.SetCurrentIndex(gesture.brushLayer);
    gfx::Layer& brush = layers.At(gesture.brushLayer);
    brush.posX = brush.posY = 0;
    brush.displayWidth = brush.displayHeight = 0;

    stroke_->brushOutline = outline;
    stroke_->brushFill = fill;
    stroke_->brushStamp = TransparentStamp{
        static_cast<int>(s), Setting(State::BrushTransparentFormBrush), outline, fill, opacity, antiAlias};
    brush.picture = gfx::Picture();

    // As a pointer move to the press point: reported, and stamped there since the press
    // holds the capture. (Placing it under the view's top-left corner instead would leave
    // a stray dab there at every press.)
    ImageEnView1MouseMove(X, Y);
}

void TImageForm::TransparentBrushMove(int X, int Y)
{
    const gfx::BlendOp op =
        gfx::BlendOpByName(Setting(State::BrushTransparentBrushStyle)).value_or(gfx::BlendOp::Normal);
    const GestureState& gesture = TheGestureState();
    gfx::LayerStack& layers = MainView().Layers();
    if (gesture.brushCanvas != this || gesture.brushLayer < 1 || gesture.brushLayer != layers.Count() - 1 ||
        gesture.brushTargetLayer < 0 || gesture.brushTargetLayer >= gesture.brushLayer)
        return;

    // The stamp centred on the pointer, in the view's picture coordinates, and the part of
    // it over the layer being painted: only that part is drawn, shown and blended.
    gfx::Layer& brush = layers.At(gesture.brushLayer);
    gfx::Layer& target = layers.At(gesture.brushTargetLayer);
    const TransparentStamp& stamp = stroke_->brushStamp;
    const int shown = stamp.ShownSide();
    const gfx::Point pointer = MainView().ScreenToPicture({X, Y});
    // The brush's old and new places need painting; one repaint at the end shows both.
    MainView().InvalidatePictureRect(gesture.brushLayer, brush.picture.Bounds());
    const gfx::Rect full = gfx::Rect::FromSize({pointer.x - shown / 2, pointer.y - shown / 2}, {shown, shown});
    const gfx::Rect part =
        full.Intersected(gfx::Rect::FromSize({target.posX, target.posY}, target.picture.Dimensions()));
    const int scale = stamp.antiAlias ? 2 : 1;
    const gfx::Point inStamp{part.left - full.left, part.top - full.top};
    brush.picture = stamp.Render(
        gfx::Rect::FromSize({inStamp.x * scale, inStamp.y * scale}, {part.Width() * scale, part.Height() * scale}));
    brush.posX = part.IsEmpty() ? full.left : part.left;
    brush.posY = part.IsEmpty() ? full.top : part.top;
    brush.displayWidth = stamp.antiAlias ? part.Width() : 0;
    brush.displayHeight = stamp.antiAlias ? part.Height() : 0;
    MainView().InvalidatePictureRect(gesture.brushLayer, brush.picture.Bounds(), !MainViewHasCapture());

    if (MainViewHasCapture() && !part.IsEmpty()) {
        const gfx::Point at{part.left - target.posX, part.top - target.posY};
        // An antialiased stamp is drawn at half its size: its colour and its alpha both
        // at the size it shows, so that the opacity it leaves covers only the stamp.
        const gfx::Picture shown =
            stamp.antiAlias ? gfx::Resampled(brush.picture, part.Dimensions(), gfx::ResampleFilter::rfFastLinear)
                            : gfx::Picture();
        const gfx::Picture& dab = stamp.antiAlias ? shown : brush.picture;
        gfx::DrawOptions options;
        options.blend = op;
        options.transparency = 255;
        options.filter = gfx::ResampleFilter::rfNone;
        gfx::DrawPicture(target.picture, gfx::Rect::FromSize(at, part.Dimensions()), dab, options);
        gfx::MergeAlphaRect(target.picture, at, dab);
        RefreshView(gesture.brushTargetLayer, gfx::Rect::FromSize(at, part.Dimensions()));
    }
}

void TImageForm::TransparentBrushRelease()
{
    GestureState& gesture = TheGestureState();
    gfx::LayerStack& layers = MainView().Layers();
    if (gesture.brushCanvas == this && gesture.brushLayer >= 1 && gesture.brushLayer < layers.Count()) {
        const int target = gesture.brushTargetLayer;
        layers.Remove(gesture.brushLayer);
        if (target >= 0 && target < layers.Count()) layers.SetCurrentIndex(target);
        MainView().InvalidateLayers();
    }
    gesture.brushCanvas = nullptr;
    gesture.brushLayer = gesture.brushTargetLayer = -1;
    RefreshView();
}

} // namespace ix::canvas
