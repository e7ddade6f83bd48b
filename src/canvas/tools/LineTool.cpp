/*
 * Draws a rubber-band line. Press stores the start and the band's end in the shared GestureState.
 * Each Move draws the old band again in NotXor to take it away, then draws the new band,
 * refreshing both spans. Release draws the final line in Copy mode from the start to the release
 * point.
 */
#include "canvas/tools/LineTool.h"

#include "canvas/GestureState.h"
#include "canvas/UnitFORM.h"

namespace ix::canvas {

void LineTool::Press(TImageForm& form, ToolCode, const ToolPoint& p) const
{
    GestureState& gesture = TheGestureState();
    // The surface pen is set to NotXor here, and Move and Release set it back to Copy.
    form.Surface().pen.mode = gfx::PenMode::NotXor;
    // The band starts at zero length, so the first Move's erasing pass redraws a line from the
    // start to itself.
    gesture.start = gesture.lineEnd = p.at;
}

void LineTool::Move(TImageForm& form, ToolCode, const ToolPoint& p) const
{
    GestureState& gesture = TheGestureState();
    DrawingSurface& surface = form.Surface();
    gfx::Painter painter = surface.PainterOn(form.SurfacePicture());
    painter.pen.mode = gfx::PenMode::NotXor;
    painter.MoveTo(gesture.start);
    painter.LineTo(gesture.lineEnd); // takes the previous band away
    form.RefreshFigure(gesture.start, gesture.lineEnd);
    painter.MoveTo(gesture.start);
    painter.LineTo(p.at);
    form.RefreshFigure(gesture.start, p.at);
    // The NotXor mode was set on this painter, and the surface pen goes back to Copy after every
    // step.
    surface.pen.mode = gfx::PenMode::Copy;
    surface.position = painter.Position();
    gesture.lineEnd = p.at;
}

void LineTool::Release(TImageForm& form, ToolCode, gfx::Point at) const
{
    GestureState& gesture = TheGestureState();
    DrawingSurface& surface = form.Surface();
    // Copy is set before the painter is made from the surface, so the final line is not drawn in
    // NotXor.
    surface.pen.mode = gfx::PenMode::Copy;
    gfx::Painter painter = surface.PainterOn(form.SurfacePicture());
    painter.MoveTo(gesture.start);
    painter.LineTo(at);
    surface.position = painter.Position();
    form.RefreshFigure(gesture.start, at);
}

} // namespace ix::canvas
