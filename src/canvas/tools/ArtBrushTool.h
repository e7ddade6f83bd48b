// ArtBrushTool: the seven artistic brushes and the gradient brush (BRUSH_BLUR ...
// BRUSH_SATE, BRUSH_GRADIENT), stroked through ArtBrush.h with the size and pressure of
// the canvas settings.
#pragma once

#include "canvas/tools/Tool.h"

namespace ix::canvas {

class ArtBrushTool final : public Tool {
public:
    void Press(TImageForm& form, ToolCode code, const ToolPoint& p) const override;
    void Move(TImageForm& form, ToolCode code, const ToolPoint& p) const override;
    void Release(TImageForm& form, ToolCode code, gfx::Point at) const override;
};

} // namespace ix::canvas
