#include "gfx/ops/Morphology.h"

#include "gfx/ops/ThroughSelection.h"

#include <algorithm>
#include <vector>

namespace ix::gfx {

namespace {

// One pass of the window's maximum (or minimum) along rows, then along columns.
void Extreme(Picture& p, int radius, bool maximum)
{
    const int w = p.Width(), h = p.Height();
    const auto pick = [maximum](std::uint8_t a, std::uint8_t b) { return maximum ? std::max(a, b) : std::min(a, b); };
    std::vector<Bgr> line(static_cast<std::size_t>(std::max(w, h)));
    for (int y = 0; y < h; ++y) {
        Bgr* row = p.BgrRow(y);
        std::copy(row, row + w, line.begin());
        for (int x = 0; x < w; ++x) {
            Bgr v = line[static_cast<std::size_t>(x)];
            for (int k = std::max(0, x - radius); k <= std::min(w - 1, x + radius); ++k) {
                const Bgr q = line[static_cast<std::size_t>(k)];
                v = Bgr{pick(v.b, q.b), pick(v.g, q.g), pick(v.r, q.r)};
            }
            row[x] = v;
        }
    }
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) line[static_cast<std::size_t>(y)] = p.BgrRow(y)[x];
        for (int y = 0; y < h; ++y) {
            Bgr v = line[static_cast<std::size_t>(y)];
            for (int k = std::max(0, y - radius); k <= std::min(h - 1, y + radius); ++k) {
                const Bgr q = line[static_cast<std::size_t>(k)];
                v = Bgr{pick(v.b, q.b), pick(v.g, q.g), pick(v.r, q.r)};
            }
            p.BgrRow(y)[x] = v;
        }
    }
}

} // namespace

void Morphology(Picture& picture, MorphOp op, int radius, const SelectedArea& area)
{
    if (picture.IsEmpty() || radius < 1) return;
    EnsureColourPicture(picture);
    const int r = std::min(radius, 50);
    Picture out = picture;
    switch (op) {
    case MorphOp::Dilate:
        Extreme(out, r, true);
        break;
    case MorphOp::Erode:
        Extreme(out, r, false);
        break;
    case MorphOp::Open:
        Extreme(out, r, false);
        Extreme(out, r, true);
        break;
    case MorphOp::Close:
        Extreme(out, r, true);
        Extreme(out, r, false);
        break;
    }
    MergeThroughSelection(picture, out, {0, 0}, area);
}

} // namespace ix::gfx
