// Rotate: a picture turned about its centre by an angle in degrees, counter-clockwise as
// it looks on the screen (the direction of a layer's rotation).
//
// Rotated makes a picture just large enough for the turned one; the corners it leaves
// uncovered take `background` (and alpha 0 when the source has an alpha plane). With
// `antialias` every pixel is interpolated from its four nearest source pixels (the edges
// of the turned picture blend into the background); without it the nearest source pixel
// is taken. An angle of 0 gives an unchanged copy. A black-and-white picture is turned
// as 24-bit colour.
//
// RotateAndCrop turns the picture and keeps the largest upright rectangle that lies
// wholly inside it, centred, so no background shows: a straightened scan without its
// slanted borders. Refused sizes throw GfxError with the picture unchanged.
#pragma once

#include "gfx/Color.h"
#include "gfx/Picture.h"
#include "gfx/ops/SelectedArea.h"

namespace ix::gfx {

Picture Rotated(const Picture& src, double degrees, bool antialias, Color background);
void Rotate(Picture& picture, double degrees, bool antialias, Color background);
void RotateAndCrop(Picture& picture, double degrees, bool antialias);

// Within a selection: the selection's box turned about its own centre and kept at its
// size (corners uncovered by the turn take `background`), merged back through the
// selection. Without a selection the whole picture is turned (Rotate).
void RotateSelected(Picture& picture, double degrees, bool antialias, Color background, const SelectedArea& area);

// The size of the largest upright rectangle inside a `size` rectangle turned by `degrees`
// (each side rounded down, at least 1 for a non-empty size).
Size LargestUprightSize(Size size, double degrees);

} // namespace ix::gfx
