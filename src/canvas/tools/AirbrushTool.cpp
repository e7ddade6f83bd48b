#include "canvas/tools/AirbrushTool.h"

#include "base/Readings.h"
#include "canvas/SprayAt.h"
#include "canvas/UnitFORM.h"
#include "gfx/ColorText.h"

#include <cstdlib>

namespace ix::canvas {

namespace {

void Spray(TImageForm& form, gfx::Point at)
{
    // Both texts are stored unchecked by the airbrush action; text that is not an
    // integer counts as not set.
    const std::int32_t radius = base::ReadIntegerOr(form.Setting(State::DiamSprey), 30);
    const std::int32_t n = base::ReadIntegerOr(form.Setting(State::IntensiveSprey), 10);
    gfx::Color colour = gfx::colors::Black;
    if (const std::string& text = form.Setting(State::ColorSprey); !text.empty()) {
        const auto read = gfx::TryReadColor(text);
        if (!read) return;
        colour = *read;
    }
    SprayAt(form.SurfacePicture(), at, colour, radius, n, [&form] { return form.NextUniform(); });
    form.RefreshFigure(at, at, std::abs(std::int64_t{radius}));
}

} // namespace

void AirbrushTool::Press(TImageForm& form, ToolCode, const ToolPoint& p) const { Spray(form, p.at); }

void AirbrushTool::Move(TImageForm& form, ToolCode, const ToolPoint& p) const { Spray(form, p.at); }

} // namespace ix::canvas
