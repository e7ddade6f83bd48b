// FillTool (FILL): the press flood-fills the area under the pointer with the canvas brush.
#pragma once

#include "canvas/tools/Tool.h"

namespace ix::canvas {

class FillTool final : public Tool {
public:
    void Press(TImageForm& form, ToolCode code, const ToolPoint& p) const override;
};

} // namespace ix::canvas
