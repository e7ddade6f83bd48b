#include "canvas/tools/TransparentBrushTool.h"

#include "canvas/UnitFORM.h"

namespace ix::canvas {

void TransparentBrushTool::Press(TImageForm& form, ToolCode, const ToolPoint& p) const { form.CreateBrush(p.X, p.Y); }

void TransparentBrushTool::Move(TImageForm& form, ToolCode, const ToolPoint& p) const
{
    form.TransparentBrushMove(p.X, p.Y);
}

void TransparentBrushTool::Release(TImageForm& form, ToolCode, gfx::Point) const { form.TransparentBrushRelease(); }

} // namespace ix::canvas
