/*
 * Draws rectangles and ellipses as a rubber band. Press stores the start and the band's corner in
 * GestureState. Each Move draws the previous figure again in NotXor to take it away, then draws
 * one from the start to the pointer. Release draws the final figure in Copy mode with the
 * surface's pen and brush.
 */
#include "canvas/tools/ShapeTool.h"

#include "canvas/GestureState.h"
#include "canvas/UnitFORM.h"

namespace ix::canvas {

namespace {

void DrawFigure(gfx::Painter& painter, ToolCode code, gfx::Point start, gfx::Point corner)
{
    // The rect's four fields are the two points in order, not a width and height; a start of
    // (50,40) and a pointer at (10,10) give {50,40,10,10}.
    const gfx::Rect corners{start.x, start.y, corner.x, corner.y};
    // Circle gets an ellipse; every other code, Rectangle included, gets a rectangle.
    if (code == ToolCode::Circle)
        painter.Ellipse(corners);
    else
        painter.Rectangle(corners);
}

} // namespace

void ShapeTool::Press(TImageForm&, ToolCode, const ToolPoint& p) const
{
    GestureState& gesture = TheGestureState();
    // The first band has zero size, so the first Move's erasing pass redraws a figure at the start
    // point only.
    gesture.start = gesture.shapeEnd = p.at;
}

void ShapeTool::Move(TImageForm& form, ToolCode code, const ToolPoint& p) const
{
    GestureState& gesture = TheGestureState();
    DrawingSurface& surface = form.Surface();
    gfx::Painter painter = surface.PainterOn(form.SurfacePicture());
    painter.pen.mode = gfx::PenMode::NotXor;
    DrawFigure(painter, code, gesture.start, gesture.shapeEnd); // takes the previous band away
    form.RefreshFigure(gesture.start, gesture.shapeEnd);
    DrawFigure(painter, code, gesture.start, p.at);
    form.RefreshFigure(gesture.start, p.at);
    // NotXor was set only on this painter, and the surface pen is left in Copy between moves.
    surface.pen.mode = gfx::PenMode::Copy;
    gesture.shapeEnd = p.at;
}

void ShapeTool::Release(TImageForm& form, ToolCode code, gfx::Point at) const
{
    GestureState& gesture = TheGestureState();
    DrawingSurface& surface = form.Surface();
    surface.pen.mode = gfx::PenMode::Copy;
    gfx::Painter painter = surface.PainterOn(form.SurfacePicture());
    DrawFigure(painter, code, gesture.start, at);
    form.RefreshFigure(gesture.start, at);
}

} // namespace ix::canvas
