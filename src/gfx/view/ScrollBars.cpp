/*
 * Works out where an image view's scroll bars, thumbs and corner square lie for a client size, a
 * picture extent and a scroll position. ScrollForThumb maps a dragged thumb offset back to a
 * scroll position, reversing ThumbOf's offset mapping.
 */
#include "gfx/view/ScrollBars.h"

#include <algorithm>
#include <cstdint>

namespace ix::gfx {

namespace {

// Thumb length and offset along a track for a viewport `seen` of a picture `extent`.
struct Thumb {
    int length = 0;
    int offset = 0;
};

Thumb ThumbOf(int track, int seen, int extent, int view)
{
    if (track <= 0 || extent <= 0) return {};
    // 64-bit math keeps track * seen from overflowing. For example, track 200, seen 100 and extent
    // 1000 give 20. A track shorter than kMinThumb gets a thumb as long as itself.
    const int length =
        std::clamp(static_cast<int>(std::int64_t{track} * seen / extent), std::min(kMinThumb, track), track);
    const int range = extent - seen;
    // For example, with range 900, free track 180 and view 450, the offset is 90.
    const int offset =
        range > 0 ? static_cast<int>(std::int64_t{track - length} * std::clamp(view, 0, range) / range) : 0;
    return {length, offset};
}

} // namespace

ScrollBarLayout LayOutScrollBars(Size client, Size extent, Point view)
{
    ScrollBarLayout l;
    // A bar needs room for itself; each shown bar takes a strip from the other direction.
    bool h = false, v = false;
    // The second pass lets a vertical bar found in the first pass narrow the width enough to need
    // a horizontal bar.
    for (int pass = 0; pass < 2; ++pass) {
        h = client.height > kScrollBarSize && extent.width > client.width - (v ? kScrollBarSize : 0);
        v = client.width > kScrollBarSize && extent.height > client.height - (h ? kScrollBarSize : 0);
    }
    l.horizontal = h;
    l.vertical = v;
    l.viewport = {std::max(0, client.width - (v ? kScrollBarSize : 0)),
                  std::max(0, client.height - (h ? kScrollBarSize : 0))};
    if (h) {
        l.hTrack = {0, l.viewport.height, l.viewport.width, client.height};
        const Thumb t = ThumbOf(l.hTrack.Width(), l.viewport.width, extent.width, view.x);
        l.hThumb = {t.offset, l.hTrack.top, t.offset + t.length, l.hTrack.bottom};
    }
    if (v) {
        l.vTrack = {l.viewport.width, 0, client.width, l.viewport.height};
        const Thumb t = ThumbOf(l.vTrack.Height(), l.viewport.height, extent.height, view.y);
        l.vThumb = {l.vTrack.left, t.offset, l.vTrack.right, t.offset + t.length};
    }
    if (h && v) l.corner = {l.viewport.width, l.viewport.height, client.width, client.height};
    return l;
}

int ScrollForThumb(int track, int thumb, int range, int offset)
{
    const int free = track - thumb;
    if (free <= 0 || range <= 0) return 0;
    // For example, offset 90, free 180 and range 900 give 450, matching ThumbOf's example.
    return static_cast<int>(std::int64_t{range} * std::clamp(offset, 0, free) / free);
}

} // namespace ix::gfx
