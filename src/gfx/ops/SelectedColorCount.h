// SelectedColorCount: the number of distinct colours among the selected pixels.
//
// Pixels count whatever their mask value, as long as it is not 0; without a selection
// every pixel counts. The counting rules are those of CountColors: distinct 24-bit
// values of a colour picture, 2 for a black-and-white one, 0 when nothing is selected.
#pragma once

#include "gfx/ops/SelectedArea.h"

namespace ix::gfx {

int CountSelectedColors(const Picture& picture, const SelectedArea& area);

} // namespace ix::gfx
