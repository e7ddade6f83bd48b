// ThroughSelection: an operation that works inside a rectangle, run on a selected area of
// any shape.
//
// The operation works on the selection's box (with a one-pixel rim around it, so that
// neighbourhood operations see the same neighbours they would see in the whole picture)
// as a picture of its own; the result goes back through the selection: fully selected
// pixels take it, unselected ones keep theirs, soft edges mix the two by the mask value.
// When the operation changed the pixel format (black-and-white operations convert), the
// whole picture takes that format too, as it would without a selection; in a
// black-and-white picture a pixel at least half selected takes the result. Without a
// selection the operation runs on the whole picture.
#pragma once

#include "gfx/ops/SelectedArea.h"

namespace ix::gfx {

// The pixels of `rect` (clipped to the picture) as a picture of their own, in the same
// format, alpha included.
Picture CroppedRect(const Picture& picture, const Rect& rect);

// Puts the pixels of `part`, whose top-left pixel lies at `at` of `picture`, back into
// the selected pixels of `picture` as described above.
void MergeThroughSelection(Picture& picture, const Picture& part, Point at, const SelectedArea& area);

// `op(Picture&, const Rect&)` run through the selection.
template <typename Op>
void ThroughSelection(Picture& picture, const SelectedArea& area, Op&& op)
{
    if (area.IsWhole()) {
        op(picture, picture.Bounds());
        return;
    }
    const Rect box = area.Box(picture.Dimensions());
    if (box.IsEmpty()) return;
    const Rect around = Rect{box.left - 1, box.top - 1, box.right + 1, box.bottom + 1}.Intersected(picture.Bounds());
    Picture part = CroppedRect(picture, around);
    op(part, box.Translated({-around.left, -around.top}));
    MergeThroughSelection(picture, part, around.TopLeft(), area);
}

} // namespace ix::gfx
