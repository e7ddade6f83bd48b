// Orientation: how a picture stored by a camera is meant to be viewed.
//
// Cameras store the sensor's rows as they come and record in a tag how to turn them
// upright (TIFF and EXIF tag 274: 1 as stored, 2 mirrored, 3 turned half round, 4 flipped,
// 5 transposed, 6 turned clockwise, 7 transversed, 8 turned anticlockwise). Every reader
// whose format carries the tag hands its stored picture to Upright, so that a portrait
// photo loads upright whatever format brought it.
#pragma once

#include "gfx/Picture.h"

namespace ix::gfx::codecs {

constexpr int kOrientationAsStored = 1;

// The stored picture turned and mirrored as `orientation` asks (its resolution swapped
// with its sides); values outside 2..8 give the picture unchanged. The 1-bit format and
// the alpha plane are kept.
Picture Upright(Picture stored, int orientation);

} // namespace ix::gfx::codecs
