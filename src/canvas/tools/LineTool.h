// LineTool (LINE): a rubber band drawn with the pen in NotXor mode follows the pointer
// (drawing it again takes it away); the release draws the line for good.
#pragma once

#include "canvas/tools/Tool.h"

namespace ix::canvas {

class LineTool final : public Tool {
public:
    void Press(TImageForm& form, ToolCode code, const ToolPoint& p) const override;
    void Move(TImageForm& form, ToolCode code, const ToolPoint& p) const override;
    void Release(TImageForm& form, ToolCode code, gfx::Point at) const override;
};

} // namespace ix::canvas
