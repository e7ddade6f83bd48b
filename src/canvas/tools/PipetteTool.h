// PipetteTool (GET_COLOR_PIXEL): the press writes the colour under the pointer, "R,G,B",
// to the host variable the settings name and then runs the subroutine they name; a press
// beside the picture picks nothing.
#pragma once

#include "canvas/tools/Tool.h"

namespace ix::canvas {

class PipetteTool final : public Tool {
public:
    void Press(TImageForm& form, ToolCode code, const ToolPoint& p) const override;
};

} // namespace ix::canvas
