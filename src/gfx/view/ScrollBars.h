// ScrollBars: where an image view's own scroll bars lie and how their thumbs map to the
// scroll position.
//
// A bar appears along the bottom (horizontal) or the right edge (vertical) when the
// picture on screen is wider or higher than what is left of the client for it; one bar
// can make the other necessary, so the two are decided together. What is left is the
// viewport, in which the picture is placed and scrolled. A bar is a track with a thumb
// whose length is the visible share of the picture (at least kMinThumb pixels) and
// whose place is the scroll position's share of the scroll range.
#pragma once

#include "gfx/Geometry.h"

namespace ix::gfx {

inline constexpr int kScrollBarSize = 16;
inline constexpr int kMinThumb = 12;

struct ScrollBarLayout {
    bool horizontal = false;
    bool vertical = false;
    Size viewport;
    Rect hTrack, vTrack; // empty when the bar is not shown
    Rect hThumb, vThumb;
    Rect corner; // the square where both bars meet, when both show
};

// `extent` is the picture's size on screen, `view` the scroll position (clamped here).
ScrollBarLayout LayOutScrollBars(Size client, Size extent, Point view);

// The scroll position that puts a thumb of `thumb` pixels at `offset` pixels from the
// start of a track of `track` pixels, for a scroll range of `range`.
int ScrollForThumb(int track, int thumb, int range, int offset);

} // namespace ix::gfx
