// TransparentStamp: the transparent brush's stamp, drawn a part at a time.
//
// The stamp is a square of `side` pixels (twice the shown size when antialiased) holding
// the brush shape in the brush colour, with the shape's pixels at the brush's opacity and
// everything else transparent. A brush may be far larger than the picture it paints on,
// so the stamp is never drawn whole: Render draws just the part of it that lies on the
// picture, which is all a stroke can show or blend, and a stroke costs what that part
// costs, never the brush's full area.
#pragma once

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "gfx/Picture.h"

#include <string>

namespace ix::canvas {

struct TransparentStamp {
    int side = 0;
    std::string shape; // "Rectangle", "Circle"; anything else draws nothing
    gfx::Color outline = gfx::colors::Black;
    gfx::Color fill = gfx::colors::White;
    int opacity = 255;
    bool antiAlias = false;

    // The size the stamp shows at (half the stamp when antialiased).
    int ShownSide() const { return antiAlias ? side / 2 : side; }
    // The part `part` of the stamp (in stamp pixels, inside 0..side) as a picture of the
    // part's size with an alpha plane.
    gfx::Picture Render(const gfx::Rect& part) const;
};

} // namespace ix::canvas
