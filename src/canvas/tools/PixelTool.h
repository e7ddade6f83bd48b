// PixelTool (PIXEL): the press sets the pixel under the pointer to the colour of the
// "PixelSetColor" setting (nothing when that text is not a colour).
#pragma once

#include "canvas/tools/Tool.h"

namespace ix::canvas {

class PixelTool final : public Tool {
public:
    void Press(TImageForm& form, ToolCode code, const ToolPoint& p) const override;
};

} // namespace ix::canvas
