/*
 * Passes press, move and release on to the canvas window's transparent brush. Press and Move give
 * it client coordinates, not the picture point, and Release ignores its point.
 */
#include "canvas/tools/TransparentBrushTool.h"

#include "canvas/UnitFORM.h"

namespace ix::canvas {

void TransparentBrushTool::Press(TImageForm& form, ToolCode, const ToolPoint& p) const { form.CreateBrush(p.x, p.y); }

void TransparentBrushTool::Move(TImageForm& form, ToolCode, const ToolPoint& p) const
{
    form.TransparentBrushMove(p.x, p.y);
}

void TransparentBrushTool::Release(TImageForm& form, ToolCode, gfx::Point) const { form.TransparentBrushRelease(); }

} // namespace ix::canvas
