#include "gfx/ops/Sharpen.h"

#include "gfx/BoxBlur.h"
#include "gfx/ops/Blur.h"

#include <algorithm>

namespace ix::gfx {

namespace {

std::uint8_t Away(std::uint8_t c, std::uint8_t blurred, int amount)
{
    return static_cast<std::uint8_t>(std::clamp(c + (c - blurred) * amount / 10, 0, 255));
}

} // namespace

void Sharpen(Picture& picture, int amount, const SelectedArea& area)
{
    const int a = std::clamp(amount, 0, 100);
    if (picture.IsEmpty() || a == 0) return;
    EnsureColourPicture(picture);
    const Rect box = area.Box(picture.GetSize());
    if (box.IsEmpty()) return;
    // The blur of radius 1 streams down the rows the box's pixels depend on (three passes
    // reach 3r); each pixel moves away from its blurred value as the blurred row comes,
    // while the picture's own row is still the original.
    const int r = BlurBoxRadius(1.0);
    const Rect region = Rect{box.left - 3 * r, box.top - 3 * r, box.right + 3 * r, box.bottom + 3 * r}.Intersected(picture.Bounds());
    const BoxBlurPlane plane{picture.Row(region.top) + static_cast<std::ptrdiff_t>(region.left) * 3,
                             static_cast<std::ptrdiff_t>(picture.Stride()), region.Width(), region.Height(), 3};
    BoxBlurRows(plane, r, 3, BlurEdge::Repeat, [&](int i, const std::uint8_t* row) {
        const int y = region.top + i;
        if (y < box.top || y >= box.bottom) return;
        std::uint8_t* out = picture.Row(y);
        const std::uint8_t* soft = row - 3 * static_cast<std::ptrdiff_t>(region.left);
        ForEachSelected(
            area, {box.left, y, box.right, y + 1},
            [&](int, int x0, int x1) {
                for (int j = 3 * x0; j < 3 * x1; ++j) out[j] = Away(out[j], soft[j], a);
            },
            [&](int, int x, std::uint8_t m) {
                Bgr& p = reinterpret_cast<Bgr*>(out)[x];
                const Bgr s = reinterpret_cast<const Bgr*>(soft)[x];
                p = MixBgr(p, Bgr{Away(p.b, s.b, a), Away(p.g, s.g, a), Away(p.r, s.r, a)}, m);
            });
    });
}

} // namespace ix::gfx
