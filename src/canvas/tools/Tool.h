// Tool: what a tool of the main view does at the press, the moves and the release of a
// gesture; one class per tool family (the files of this folder), one stateless instance
// each, found by code with ToolFor.
//
// The engine (canvas/ToolEngine.cpp) calls Press after a left press with a tool that
// starts a gesture (ToolMode not empty), Move at every move while that gesture runs (or
// at every move at all for a tool that FollowsPointer), and Release when the button
// that started it comes up, or at the last pointer position when the gesture ends
// without it (TImageForm::EndGesture: the tool changed, or the canvas was disabled or
// removed while the button was down). What a gesture keeps between the calls lives in the
// process-wide GestureState and in the canvas window, never in the tool objects.
#pragma once

#include "canvas/ToolCode.h"
#include "gfx/Geometry.h"

namespace ix::canvas {

class TImageForm;

// A pointer position: client coordinates of the main view and the picture point under
// them (in the current layer's pixels when the view has several layers).
struct ToolPoint {
    int x = 0;
    int y = 0;
    gfx::Point at;
};

class Tool {
public:
    virtual ~Tool() = default;
    // Each step does nothing unless the family has something to do at it.
    virtual void Press(TImageForm&, ToolCode, const ToolPoint&) const {}
    virtual void Move(TImageForm&, ToolCode, const ToolPoint&) const {}
    virtual void Release(TImageForm&, ToolCode, gfx::Point) const {}
    // Whether Move runs also while no gesture of this tool runs (the transparency picker
    // follows the pointer without a press).
    virtual bool FollowsPointer() const { return false; }
};

// The tool of `code`; nullptr for the codes whose gestures the image view runs itself
// (the selection tools) and for CANCEL.
const Tool* ToolFor(ToolCode code);

} // namespace ix::canvas
