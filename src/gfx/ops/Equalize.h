// Equalize: the selected pixels' tones spread evenly over the whole range (histogram
// equalization). The histogram is that of the selected pixels. By luminance, the three
// channels of a pixel move together (colours keep their hue); per channel, each channel
// is equalized on its own. A picture of one tone is left as it is. Soft selection edges
// mix the change in.
#pragma once

#include "gfx/ops/SelectedArea.h"

namespace ix::gfx {

enum class EqualizeMode { Luminance, EachChannel };

void Equalize(Picture& picture, EqualizeMode mode, const SelectedArea& area = {});

} // namespace ix::gfx
