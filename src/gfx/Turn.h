// Turn: a picture shown over a rectangle and turned about that rectangle's centre, sampled
// into the pixels of another rectangle (a rotated layer over part of the composition, a
// rotated picture as a whole).
//
// The picture is stretched over `shown` (picture coordinates of the destination), turned
// by `degrees` counter-clockwise as it looks on the screen (the y axis points down), and
// the pixels of `part` are written into `out`, which becomes part's size with an alpha
// plane: 0 where the turned picture does not reach. Smooth interpolates every pixel from
// its four nearest source pixels (alpha-weighted, so transparent source pixels lend no
// colour) and antialiases the edges: a source pixel's square fades out over one pixel
// instead of stopping at its centre. Nearest takes the source pixel under the pixel's
// centre, the quick draft a view shows while the angle is being dragged. A black-and-white
// picture is read as colour.
#pragma once

#include "gfx/Geometry.h"
#include "gfx/Picture.h"

namespace ix::gfx {

enum class TurnFilter { Nearest, Smooth };

void TurnInto(const Picture& src, const Rect& shown, double degrees, const Rect& part, TurnFilter filter, Picture& out);

// The same with the shown rectangle given by its centre and size, which need not be
// whole numbers (a picture turned about the middle of a box of another size).
struct TurnPlacement {
    double centreX = 0.0;
    double centreY = 0.0;
    double width = 0.0;
    double height = 0.0;
};
void TurnInto(const Picture& src, const TurnPlacement& shown, double degrees, const Rect& part, TurnFilter filter,
              Picture& out);

// The turn laid over a plain `background`, as a new picture of part's size written in one
// pass: pixels the turned picture does not reach take the background, pixels on its
// edges are mixed with it by their coverage. A source with alpha keeps the coverage as
// the result's alpha plane; an opaque source gives an opaque result.
Picture TurnedOver(const Picture& src, const TurnPlacement& shown, double degrees, const Rect& part, TurnFilter filter,
                   Color background);

// The box of the pixels a turned `shown` rectangle touches.
Rect TurnedBox(const Rect& shown, double degrees);

} // namespace ix::gfx
