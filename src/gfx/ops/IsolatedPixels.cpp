#include "gfx/ops/IsolatedPixels.h"

#include "gfx/ops/BitPlane.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace ix::gfx {

namespace {

// A horizontal run of foreground pixels [x0, x1) of one row and its group.
struct Run {
    int x0 = 0;
    int x1 = 0;
    std::uint32_t group = 0;
};

// Groups of runs joined by union-find; each root knows its pixel count.
class Groups {
public:
    std::uint32_t Add(std::int64_t pixels)
    {
        parent_.push_back(static_cast<std::uint32_t>(parent_.size()));
        size_.push_back(pixels);
        return parent_.back();
    }
    std::uint32_t Find(std::uint32_t g)
    {
        while (parent_[g] != g) {
            parent_[g] = parent_[parent_[g]];
            g = parent_[g];
        }
        return g;
    }
    void Join(std::uint32_t a, std::uint32_t b)
    {
        a = Find(a);
        b = Find(b);
        if (a == b) return;
        if (size_[a] < size_[b]) std::swap(a, b);
        parent_[b] = a;
        size_[a] += size_[b];
    }
    std::int64_t Size(std::uint32_t g) { return size_[Find(g)]; }

private:
    std::vector<std::uint32_t> parent_;
    std::vector<std::int64_t> size_;
};

} // namespace

void RemoveIsolatedPixels(Picture& picture, int foreground, int groupSize, const Rect& area)
{
    const bool white = foreground != 0;
    BitPlane plane = UnpackBits(picture, white);
    const Rect r = area.Intersected(picture.Bounds());
    if (groupSize <= 0 || r.IsEmpty()) return;
    // The runs of every row of the area; a run joins the runs of the row above that touch
    // it, diagonally included (8-connected).
    std::vector<Run> runs;
    std::vector<std::size_t> rowStart(static_cast<std::size_t>(r.Height()) + 1, 0);
    Groups groups;
    for (int y = r.top; y < r.bottom; ++y) {
        const std::size_t here = runs.size();
        std::size_t a = y > r.top ? rowStart[static_cast<std::size_t>(y - r.top) - 1] : here; // the row above's runs
        const std::uint64_t* row = plane.Row(y);
        for (int x = NextSet(row, r.left, r.right); x < r.right; x = NextSet(row, x, r.right)) {
            const int end = NextClear(row, x, r.right);
            Run run{x, end, groups.Add(end - x)};
            // Runs above that end before this one's reach cannot touch later runs either.
            while (a < here && runs[a].x1 < x) ++a;
            for (std::size_t b = a; b < here && runs[b].x0 <= end; ++b) groups.Join(run.group, runs[b].group);
            runs.push_back(run);
            x = end;
        }
        rowStart[static_cast<std::size_t>(y - r.top) + 1] = runs.size();
    }
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint64_t* row = plane.Row(y);
        for (std::size_t i = rowStart[static_cast<std::size_t>(y - r.top)]; i < rowStart[static_cast<std::size_t>(y - r.top) + 1]; ++i) {
            const Run& run = runs[i];
            if (groups.Size(run.group) > groupSize) continue;
            for (int k = run.x0 >> 6; k <= (run.x1 - 1) >> 6; ++k) row[k] &= ~SpanMask(k, run.x0, run.x1);
        }
    }
    PackBits(plane, picture, white, r);
}

} // namespace ix::gfx
