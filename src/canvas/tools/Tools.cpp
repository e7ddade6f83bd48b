// The one instance of every tool family and the table from tool code to tool.
#include "canvas/tools/Tool.h"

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

const Tool* ToolFor(ToolCode code)
{
    static const FreehandTool freehand;
    static const PixelTool pixel;
    static const PipetteTool pipette;
    static const LineTool line;
    static const ShapeTool shape;
    static const FillTool fill;
    static const AirbrushTool airbrush;
    static const ArtBrushTool artBrush;
    static const TransparentBrushTool transparentBrush;
    static const TransparencyTool transparency;
    // In the order of ToolCode.
    static const std::array<const Tool*, kToolCodeCount> tools =
        {
            &freehand, &freehand, &freehand, &pixel,    &pipette,          &line,         &shape,
            &shape,    &fill,     &airbrush, &artBrush, &artBrush,         &artBrush,     &artBrush,
            &artBrush, &artBrush, &artBrush, &artBrush, &transparentBrush, &transparency, nullptr,
            nullptr,   nullptr,   nullptr,   nullptr, // the selection tools: the view's own
            nullptr,                                  // CANCEL
        };
    return tools[static_cast<std::size_t>(code)];
}

} // namespace ix::canvas
