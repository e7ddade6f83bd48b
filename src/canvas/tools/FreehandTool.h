// FreehandTool: the pen, the brush and the eraser (PEN, BRUSH, ERASER) draw a line with
// the canvas pen from point to point as the pointer moves. The eraser draws in its own
// near-white colour and makes that colour transparent after every step.
#pragma once

#include "canvas/tools/Tool.h"

namespace ix::canvas {

class FreehandTool final : public Tool {
public:
    void Press(TImageForm& form, ToolCode code, const ToolPoint& p) const override;
    void Move(TImageForm& form, ToolCode code, const ToolPoint& p) const override;
};

} // namespace ix::canvas
