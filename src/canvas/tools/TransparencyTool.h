// TransparencyTool (TRANSPARENT): follows the pointer without a press and keeps the colour
// under it as the colour a click makes transparent (canvas/ViewEvents.cpp).
#pragma once

#include "canvas/tools/Tool.h"

namespace ix::canvas {

class TransparencyTool final : public Tool {
public:
    void Move(TImageForm& form, ToolCode code, const ToolPoint& p) const override;
    bool FollowsPointer() const override { return true; }
};

} // namespace ix::canvas
