// AirbrushTool (AERO): every press and move sprays the "ColorSprey" colour (black when
// the text is empty; nothing when it is not a colour) over a disc of "DiamSprey" pixels
// (30 when not an integer) with "IntensiveSprey" dots (10 when not an integer).
#pragma once

#include "canvas/tools/Tool.h"

namespace ix::canvas {

class AirbrushTool final : public Tool {
public:
    void Press(TImageForm& form, ToolCode code, const ToolPoint& p) const override;
    void Move(TImageForm& form, ToolCode code, const ToolPoint& p) const override;
};

} // namespace ix::canvas
