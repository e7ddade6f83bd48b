/*
 * Sets the pressed pixel to the colour read from the PixelSetColor setting. Unreadable text leaves
 * the pixel as it is, but the point is still refreshed.
 */
#include "canvas/tools/PixelTool.h"

#include "canvas/UnitFORM.h"
#include "gfx/ColorText.h"

namespace ix::canvas {

void PixelTool::Press(TImageForm& form, ToolCode, const ToolPoint& p) const
{
    if (const auto colour = gfx::TryReadColor(form.Setting(State::PixelSetColor)))
        form.Surface().PainterOn(form.SurfacePicture()).SetPixel(p.at, *colour);
    form.RefreshFigure(p.at, p.at);
}

} // namespace ix::canvas
