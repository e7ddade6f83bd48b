// HueAdjust: the selected pixels' colours turned around the colour wheel and made more or
// less saturated and lighter or darker, in the HSL or the HSV model.
//
// `hue` turns by that many degrees. `saturation` and `lightness` (the value in HSV) run
// from -100 to 100: negative amounts scale the component toward 0 (-100 reaches it),
// positive ones move it toward its maximum by that percentage of the remaining distance.
// All zero changes nothing. Soft selection edges mix the change in.
#pragma once

#include "gfx/ops/SelectedArea.h"

namespace ix::gfx {

enum class HueModel { Hsl, Hsv };

void HueAdjust(Picture& picture, HueModel model, int hue, int saturation, int lightness, const SelectedArea& area = {});

} // namespace ix::gfx
