/*
 * The press flood-fills from the picture point under the pointer, then repaints the whole view
 * rather than one figure.
 */
#include "canvas/tools/FillTool.h"

#include "canvas/UnitFORM.h"

namespace ix::canvas {

void FillTool::Press(TImageForm& form, ToolCode, const ToolPoint& p) const
{
    form.Surface().PainterOn(form.SurfacePicture()).FloodFill(p.at);
    form.RefreshView();
}

} // namespace ix::canvas
