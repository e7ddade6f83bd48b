#include "gfx/ops/Blur.h"

#include "gfx/BoxBlur.h"

#include <algorithm>
#include <cmath>

namespace ix::gfx {

int BlurBoxRadius(double radius)
{
    // Three boxes of width 2r + 1 have the variance of a Gaussian of this deviation when
    // (2r + 1)² = 4·radius² + 1.
    const double r = (std::sqrt(4.0 * radius * radius + 1.0) - 1.0) / 2.0;
    return std::max(1, static_cast<int>(std::lround(std::min(r, 1e6))));
}

void Blur(Picture& picture, double radius, const SelectedArea& area)
{
    if (picture.IsEmpty() || !(radius > 0)) return;
    EnsureColourPicture(picture);
    const Rect box = area.Box(picture.Dimensions());
    if (box.IsEmpty()) return;
    // A box wider than the picture only averages the repeated edge further.
    const int r = std::min(BlurBoxRadius(radius), std::max(picture.Width(), picture.Height()));
    const int margin = 3 * r;
    const Rect region = Rect{box.left - margin, box.top - margin, box.right + margin, box.bottom + margin}.Intersected(
        picture.Bounds());

    // The passes stream down the region; each blurred row is mixed into the picture as it
    // comes (the source rows above it are no longer needed by then).
    const BoxBlurPlane plane{picture.Row(region.top) + static_cast<std::ptrdiff_t>(region.left) * 3,
                             static_cast<std::ptrdiff_t>(picture.Stride()), region.Width(), region.Height(), 3};
    if (area.IsWhole() && region == box) {
        // Every row of the region is wanted whole: the last pass writes it in place.
        BoxBlurInto(plane, r, 3, BlurEdge::Repeat,
                    picture.Row(region.top) + static_cast<std::ptrdiff_t>(region.left) * 3,
                    static_cast<std::ptrdiff_t>(picture.Stride()));
        return;
    }
    BoxBlurRows(plane, r, 3, BlurEdge::Repeat, [&](int i, const std::uint8_t* row) {
        const int y = region.top + i;
        if (y < box.top || y >= box.bottom) return;
        Bgr* out = picture.BgrRow(y);
        const Bgr* blurred = reinterpret_cast<const Bgr*>(row) - region.left;
        if (area.IsWhole()) {
            std::copy(blurred + box.left, blurred + box.right, out + box.left);
            return;
        }
        for (int x = box.left; x < box.right; ++x) {
            const std::uint8_t m = area.At(x, y);
            if (m != 0) out[x] = m == 255 ? blurred[x] : MixBgr(out[x], blurred[x], m);
        }
    });
}

} // namespace ix::gfx
