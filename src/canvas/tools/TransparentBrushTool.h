// TransparentBrushTool (BRUSHTRANSPARENT): the brush the canvas window builds at the press
// and stamps into a brush layer along the stroke (canvas/TransparentBrush.cpp).
#pragma once

#include "canvas/tools/Tool.h"

namespace ix::canvas {

class TransparentBrushTool final : public Tool {
public:
    void Press(TImageForm& form, ToolCode code, const ToolPoint& p) const override;
    void Move(TImageForm& form, ToolCode code, const ToolPoint& p) const override;
    void Release(TImageForm& form, ToolCode code, gfx::Point at) const override;
};

} // namespace ix::canvas
