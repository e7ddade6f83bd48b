/*
 * Hands the artistic brush tool codes to the ArtBrush stroke functions. Press and move read the
 * size and, where the brush has one, the pressure. They pass the shared gesture's art stroke, the
 * current layer's picture and the gradient source, then repaint only the rectangle the stroke
 * reports. Release ends the stroke state. A code with no brush kind does nothing.
 */
#include "canvas/tools/ArtBrushTool.h"

#include "base/Readings.h"
#include "canvas/ArtBrush.h"
#include "canvas/GestureState.h"
#include "canvas/UnitFORM.h"

namespace ix::canvas {

namespace {

// The artistic brushes' settings: the size always, the pressure only for the brushes
// that have one (the smoothing and gradient brushes may have none stored).
ArtBrushSettings ArtSettings(const TImageForm& form, ArtBrushKind kind)
{
    ArtBrushSettings s;
    s.size = base::ReadInteger(form.Setting(State::BrushBlurSize));
    if (kind != ArtBrushKind::Sleek && kind != ArtBrushKind::Gradient)
        s.pressure = base::ReadInteger(form.Setting(State::BrushBlurPress));
    return s;
}

} // namespace

void ArtBrushTool::Press(TImageForm& form, ToolCode code, const ToolPoint& p) const
{
    const auto kind = ArtBrushKindOf(code);
    if (!kind) return;
    const gfx::Rect changed = ArtBrushPress(TheGestureState().artStroke, *kind, form.SurfacePicture(), p.at,
                                            ArtSettings(form, *kind), form.Gradient1Source());
    // An empty rectangle means the stroke changed nothing, so no repaint is asked for.
    if (!changed.IsEmpty()) form.RefreshView(form.MainView().Layers().CurrentIndex(), changed);
}

void ArtBrushTool::Move(TImageForm& form, ToolCode code, const ToolPoint& p) const
{
    const auto kind = ArtBrushKindOf(code);
    if (!kind) return;
    const gfx::Rect changed = ArtBrushMove(TheGestureState().artStroke, *kind, form.SurfacePicture(), p.at,
                                           ArtSettings(form, *kind), form.Gradient1Source());
    if (!changed.IsEmpty()) form.RefreshView(form.MainView().Layers().CurrentIndex(), changed);
}

// The release takes no point, because the stroke state alone is closed.
void ArtBrushTool::Release(TImageForm&, ToolCode, gfx::Point) const { ArtBrushRelease(TheGestureState().artStroke); }

} // namespace ix::canvas
