// ColorReduce: a picture reduced to at most n colours.
//
// n of 2 or less makes the picture black and white (luminance threshold 128); n above
// 1024 leaves the picture as it is. For n from 3 to 1024 a picture that has no more than
// n colours stays exactly as it is; otherwise the palette comes from a variance median
// cut over the picture's colours (gathered in 6-bit bins that keep the exact sums of
// their pixels), refined by Lloyd's iterations, and every pixel takes its exactly
// nearest palette colour (no dithering). A black-and-white picture is converted to
// 24-bit colour first. Memory: 8 MiB of bins and a 2 MiB bit set, whatever the picture.
#pragma once

#include "gfx/Picture.h"

namespace ix::gfx {

inline constexpr int kMaxReducedColors = 1024;

void ReduceColors(Picture& picture, int n);

} // namespace ix::gfx
