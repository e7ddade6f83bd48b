// The tool engine: the main view's mouse handlers find the tool of the canvas's tool code
// (canvas/tools/) and hand it the press, the moves and the release of a gesture; and the
// drawing helpers the tools share (pointer conversion, refreshes, the transparent colour).
#include "base/Guarded.h"
#include "base/Readings.h"
#include "boundary/HostSlots.h"
#include "canvas/GestureState.h"
#include "canvas/ToolCode.h"
#include "canvas/UnitFORM.h"
#include "canvas/tools/Tool.h"
#include "gfx/view/ViewProcessor.h"

#include <algorithm>
#include <string_view>

namespace ix::canvas {

bool TImageForm::Running(ToolCode code) const
{
    const std::string_view mode = ToolMode(code);
    const GestureState& gesture = TheGestureState();
    return !mode.empty() && gesture.canvas == this && gesture.mode == mode;
}

bool TImageForm::ClaimsPress(ui::MouseButton button) const
{
    if (button != ui::MouseButton::Left) return false;
    const auto code = ToolCodeByName(Setting(State::Tools));
    return code && !ToolMode(*code).empty();
}

void TImageForm::EndGesture()
{
    GestureState& gesture = TheGestureState();
    if (gesture.canvas != this) return;
    // The step the release would run, for the tool that started the gesture (the tool
    // code still holds it); the gesture is over even when that step fails.
    const auto code = ToolCodeByName(Setting(State::Tools));
    if (code && Running(*code))
        if (const Tool* tool = ToolFor(*code)) base::Guarded([&] { tool->Release(*this, *code, gesture.last); });
    gesture.mode.clear();
    gesture.canvas = nullptr;
}

void TImageForm::DropGesture() noexcept
{
    GestureState& gesture = TheGestureState();
    if (gesture.canvas == this) {
        gesture.mode.clear();
        gesture.canvas = nullptr;
        ArtBrushRelease(gesture.artStroke);
    }
    if (gesture.brushCanvas == this) {
        gesture.brushCanvas = nullptr;
        gesture.brushLayer = gesture.brushTargetLayer = -1;
    }
}

gfx::Point TImageForm::PointerToBitmap(int x, int y) const
{
    const gfx::ImageView& view = MainView();
    if (view.Layers().Count() > 1) return view.LayerScreenToPicture(view.Layers().CurrentIndex(), {x, y});
    return view.ScreenToPicture({x, y});
}

void TImageForm::MakeColorTransparent()
{
    const gfx::Color colour = TheGestureState().transparentColor;
    gfx::SetTransparentColors(MainView(), colour, colour, base::ReadIntegerOr(Setting(State::TransparentNumber), 0));
}

void TImageForm::RefreshView()
{
    mainView_->InvalidateLayers();
    mainView_->Refresh();
}

void TImageForm::RefreshFigure(gfx::Point a, gfx::Point b, std::int64_t reach)
{
    // The box of the two points widened by the pen (or the spray radius), in 64 bits so
    // that points far outside cannot overflow, cut to the picture.
    const std::int64_t pad = std::max<std::int64_t>(surface_.pen.width, reach) + 2;
    const gfx::Rect bounds = SurfacePicture().Bounds();
    const auto clampX = [&](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, bounds.right)); };
    const auto clampY = [&](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, bounds.bottom)); };
    const gfx::Rect rect{clampX(std::int64_t{std::min(a.x, b.x)} - pad), clampY(std::int64_t{std::min(a.y, b.y)} - pad),
                         clampX(std::int64_t{std::max(a.x, b.x)} + pad + 1),
                         clampY(std::int64_t{std::max(a.y, b.y)} + pad + 1)};
    if (!rect.IsEmpty()) RefreshView(MainView().Layers().CurrentIndex(), rect);
}

void TImageForm::RefreshView(int layer, const gfx::Rect& changed)
{
    // Only the changed part is composed and painted again, at once, so that a stroke
    // keeps up with the mouse on a large picture.
    mainView_->InvalidatePictureRect(layer, changed, true);
}

void TImageForm::ImageEnView1MouseDown(ui::MouseButton button, int X, int Y)
{
    const gfx::Point at = PointerToBitmap(X, Y);
    if (!ClaimsPress(button)) return;
    const ToolCode code = *ToolCodeByName(Setting(State::Tools));
    // The view's own selection and layer handling is already off for this press (the
    // canvas view asks ClaimsPress before the view sees it); it stays off.
    MainView().SetMouseInteract(gfx::miNone);
    GestureState& gesture = TheGestureState();
    // A gesture of another canvas whose release never came ends before this one starts.
    if (gesture.canvas != nullptr && gesture.canvas != this) gesture.canvas->EndGesture();
    gesture.mode = std::string(ToolMode(code));
    gesture.canvas = this;
    gesture.last = at;
    if (const Tool* tool = ToolFor(code)) tool->Press(*this, code, {X, Y, at});
}

void TImageForm::ImageEnView1MouseMove(int X, int Y)
{
    const gfx::Point at = PointerToBitmap(X, Y);
    // The host sees 1-based picture coordinates, for any position and any tool.
    if (const std::string& vx = Setting(State::VariableX); !vx.empty())
        boundary::SetHostVariable(vx, base::IntegerText(std::int64_t{at.x} + 1));
    if (const std::string& vy = Setting(State::VariableY); !vy.empty())
        boundary::SetHostVariable(vy, base::IntegerText(std::int64_t{at.y} + 1));
    const auto code = ToolCodeByName(Setting(State::Tools));
    if (!code) return;
    const Tool* tool = ToolFor(*code);
    if (Running(*code)) TheGestureState().last = at;
    if (tool && (tool->FollowsPointer() || Running(*code))) tool->Move(*this, *code, {X, Y, at});
}

void TImageForm::ImageEnView1MouseUp(ui::MouseButton, int X, int Y)
{
    const gfx::Point at = PointerToBitmap(X, Y);
    struct EndGesture {
        const TImageForm* form;
        ~EndGesture()
        {
            // Whatever the tool and the button, also when a step fails; a gesture of
            // another canvas is that canvas's to end.
            GestureState& gesture = TheGestureState();
            if (gesture.canvas != nullptr && gesture.canvas != form) return;
            gesture.mode.clear();
            gesture.canvas = nullptr;
        }
    } endGesture{this};
    const auto code = ToolCodeByName(Setting(State::Tools));
    if (!code || !Running(*code)) return;
    if (const Tool* tool = ToolFor(*code)) tool->Release(*this, *code, at);
}

} // namespace ix::canvas
