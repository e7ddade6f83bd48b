// GradientSource: how the gradient brush asks the canvas for its gradient.
//
// The call sets the canvas's gradient component to the size given (sizes below 0 count
// as 0) and returns the image it renders at that size. It is a header of its own so that
// the canvas form can offer one without including the brushes.
#pragma once

#include "gfx/Picture.h"

#include <cstdint>
#include <functional>

namespace ix::canvas {

using GradientSource = std::function<gfx::Picture(std::int64_t width, std::int64_t height)>;

} // namespace ix::canvas
