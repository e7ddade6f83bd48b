// ShapeTool: the rectangle and the ellipse (RECTANGLE, CIRCLE) from the press point to
// the pointer, as a NotXor rubber band while moving and with the pen and brush at the
// release. Like the line's, all its points are picture points of the layer drawn on.
#pragma once

#include "canvas/tools/Tool.h"

namespace ix::canvas {

class ShapeTool final : public Tool {
public:
    void Press(TImageForm& form, ToolCode code, const ToolPoint& p) const override;
    void Move(TImageForm& form, ToolCode code, const ToolPoint& p) const override;
    void Release(TImageForm& form, ToolCode code, gfx::Point at) const override;
};

} // namespace ix::canvas
