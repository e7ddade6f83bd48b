// LineTool (LINE): a rubber band drawn with the pen in NotXor mode follows the pointer
// (drawing it again takes it away); the release draws the line for good. The start, the
// band's ends and the release point are all the same kind of picture point (the current
// layer's when the view has layers), so the band always meets itself again.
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
