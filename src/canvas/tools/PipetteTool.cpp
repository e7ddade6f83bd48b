#include "canvas/tools/PipetteTool.h"

#include "boundary/HostSlots.h"
#include "canvas/UnitFORM.h"
#include "gfx/ColorText.h"

namespace ix::canvas {

void PipetteTool::Press(TImageForm& form, ToolCode, const ToolPoint& p) const
{
    const std::string variable = form.Setting(State::PixelGetColor);
    // A press beside the picture has no colour to pick: nothing is written or run.
    if (variable.empty() || !form.SurfacePicture().Bounds().Contains(p.at)) return;
    const std::string sub = form.Setting(State::SubPipette);
    const gfx::Color picked = form.Surface().PainterOn(form.SurfacePicture()).Pixel(p.at);
    // Host calls come last: the subroutine may delete this canvas.
    boundary::SetHostVariable(variable, gfx::ColorText(picked));
    if (!sub.empty()) boundary::RunSubroutine(sub);
}

} // namespace ix::canvas
