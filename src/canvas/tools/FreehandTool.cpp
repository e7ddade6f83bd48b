/*
 * Draws strokes as a chain of segments. Press draws a one-point line at the press point and saves
 * the painter's position on the surface. Each Move draws from that saved position to the new point
 * and saves it again. The eraser also stores its grey as the gesture's transparent colour, makes
 * that colour transparent after every step, and repaints the whole view instead of one segment.
 */
#include "canvas/tools/FreehandTool.h"

#include "canvas/GestureState.h"
#include "canvas/UnitFORM.h"
#include "gfx/view/ViewProcessor.h"

namespace ix::canvas {

namespace {

constexpr gfx::Color kEraserColor = gfx::Color::FromRgb(224, 224, 224);

} // namespace

void FreehandTool::Press(TImageForm& form, ToolCode code, const ToolPoint& p) const
{
    // The eraser's grey and the alpha it leaves need a colour picture.
    if (code == ToolCode::Eraser) gfx::ToColourPicture(form.MainView());
    DrawingSurface& surface = form.Surface();
    gfx::Painter painter = surface.PainterOn(form.SurfacePicture());
    // The stroke starts at the press point; Move continues from the position saved on the surface
    // below.
    painter.MoveTo(p.at);
    painter.LineTo(p.at);
    surface.position = painter.Position();
    form.RefreshFigure(p.at, p.at);
    if (code == ToolCode::Eraser) {
        // Only Press sets the transparent colour, so every Move of the same gesture clears this
        // same grey.
        TheGestureState().transparentColor = kEraserColor;
        form.MakeColorTransparent();
        form.RefreshView();
    }
}

void FreehandTool::Move(TImageForm& form, ToolCode code, const ToolPoint& p) const
{
    DrawingSurface& surface = form.Surface();
    gfx::Painter painter = surface.PainterOn(form.SurfacePicture());
    // Read before drawing, so the refresh spans the old end to the new one.
    const gfx::Point from = surface.position;
    painter.LineTo(p.at);
    surface.position = p.at;
    if (code == ToolCode::Eraser) {
        form.MakeColorTransparent();
        form.RefreshView();
    } else {
        form.RefreshFigure(from, p.at);
    }
}

} // namespace ix::canvas
