// RgbAdjust: amounts added to the red, green and blue of the selected pixels (each
// -255 to 255, results clamped). Brightness adds one amount to all three. Soft selection
// edges mix the change in.
#pragma once

#include "gfx/ops/SelectedArea.h"

namespace ix::gfx {

void RgbAdjust(Picture& picture, int red, int green, int blue, const SelectedArea& area = {});
// `amount` from -100 (black) to 100 (white), in percent of the full range.
void Brightness(Picture& picture, int amount, const SelectedArea& area = {});
// The curve Brightness applies to each channel.
ChannelTable BrightnessTable(int amount);

} // namespace ix::gfx
