#include "gfx/ops/IsolatedPixels.h"

#include "gfx/ops/bitonal/BitPlane.h"
#include "gfx/ops/bitonal/RunGroups.h"

#include <cstdint>
#include <vector>

namespace ix::gfx {

void RemoveIsolatedPixels(Picture& picture, int foreground, int groupSize, const Rect& area)
{
    if (groupSize <= 0) return;
    const bool white = foreground != 0;
    BitPlane plane = UnpackBits(picture, white);
    const Rect r = area.Intersected(picture.Bounds());
    if (r.IsEmpty()) return;
    // The runs of every row of the area, grouped 8-connected; a group weighs its pixels.
    RunGroups groups;
    for (int y = r.top; y < r.bottom; ++y) {
        groups.NextRow();
        const std::uint64_t* row = plane.Row(y);
        for (int x = NextSet(row, r.left, r.right); x < r.right; x = NextSet(row, x, r.right)) {
            const int end = NextClear(row, x, r.right);
            groups.Add(x, end, end - x);
            x = end;
        }
    }
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint64_t* row = plane.Row(y);
        const auto [first, last] = groups.RowRuns(y - r.top);
        for (std::size_t i = first; i < last; ++i) {
            const RunGroups::Run& run = groups.At(i);
            if (groups.GroupWeight(run) > groupSize) continue;
            for (int k = run.x0 >> 6; k <= (run.x1 - 1) >> 6; ++k) row[k] &= ~SpanMask(k, run.x0, run.x1);
        }
    }
    PackBits(plane, picture, white, r);
}

} // namespace ix::gfx
