// The one instance of every tool family and the table from tool code to tool.
#include "canvas/tools/Tool.h"

#include "base/RowTable.h"
#include "canvas/tools/AirbrushTool.h"
#include "canvas/tools/ArtBrushTool.h"
#include "canvas/tools/FillTool.h"
#include "canvas/tools/FreehandTool.h"
#include "canvas/tools/LineTool.h"
#include "canvas/tools/PipetteTool.h"
#include "canvas/tools/PixelTool.h"
#include "canvas/tools/ShapeTool.h"
#include "canvas/tools/TransparencyTool.h"
#include "canvas/tools/TransparentBrushTool.h"

#include <array>

namespace ix::canvas {
namespace {

// Tools keep no state, so one instance of each family serves every canvas.
const FreehandTool freehand{};
const PixelTool pixel{};
const PipetteTool pipette{};
const LineTool line{};
const ShapeTool shape{};
const FillTool fill{};
const AirbrushTool airbrush{};
const ArtBrushTool artBrush{};
const TransparentBrushTool transparentBrush{};
const TransparencyTool transparency{};

struct ToolOfCode {
    ToolCode code;
    const Tool* tool;
};

constexpr std::array<ToolOfCode, kToolCodeCount> kTools = {{
    {ToolCode::Pen, &freehand},
    {ToolCode::Brush, &freehand},
    {ToolCode::Eraser, &freehand},
    {ToolCode::Pixel, &pixel},
    {ToolCode::GetColorPixel, &pipette},
    {ToolCode::Line, &line},
    {ToolCode::Rectangle, &shape},
    {ToolCode::Circle, &shape},
    {ToolCode::Fill, &fill},
    {ToolCode::Aero, &airbrush},
    {ToolCode::BrushBlur, &artBrush},
    {ToolCode::BrushFlow, &artBrush},
    {ToolCode::BrushSleek, &artBrush},
    {ToolCode::BrushEye, &artBrush},
    {ToolCode::BrushGlow, &artBrush},
    {ToolCode::BrushDark, &artBrush},
    {ToolCode::BrushSate, &artBrush},
    {ToolCode::BrushGradient, &artBrush},
    {ToolCode::BrushTransparent, &transparentBrush},
    {ToolCode::Transparent, &transparency},
    // The selection tools have no class: the image view runs their gestures itself.
    {ToolCode::SelectRectangle, nullptr},
    {ToolCode::SelectLasso, nullptr},
    {ToolCode::SelectCircle, nullptr},
    {ToolCode::SelectPolygon, nullptr},
    {ToolCode::MagicWand, nullptr},
    {ToolCode::Cancel, nullptr},
}};
static_assert(base::InValueOrder(kTools, &ToolOfCode::code), "kTools lists the tools in the order of ToolCode");

} // namespace

const Tool* ToolFor(ToolCode code) { return kTools[static_cast<std::size_t>(code)].tool; }

} // namespace ix::canvas
