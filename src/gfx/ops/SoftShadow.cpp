#include "gfx/ops/SoftShadow.h"

#include "gfx/BoxBlur.h"
#include "gfx/GfxError.h"
#include "gfx/LargeBuffer.h"
#include "gfx/Parallel.h"
#include "gfx/WorkingMemory.h"
#include "gfx/ops/SelectedArea.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace ix::gfx {

void AddSoftShadow(Picture& picture, double radius, int dx, int dy, Color colour, int intensity)
{
    if (!(radius >= 0.0 && radius <= kMaxShadowRadius)) throw GfxError("soft shadow: radius out of range");
    intensity = std::clamp(intensity, 0, 100);
    const std::int64_t offset =
        std::max(std::llabs(static_cast<long long>(dx)), std::llabs(static_cast<long long>(dy)));
    const std::int64_t grow = std::max<std::int64_t>(1, 2 * offset + std::llround(5.0 * radius));
    const std::int64_t w64 = picture.Width() + grow;
    const std::int64_t h64 = picture.Height() + grow;
    if (w64 > Picture::kMaxSide || h64 > Picture::kMaxSide) throw GfxError("soft shadow: picture too large");
    const int w = static_cast<int>(w64);
    const int h = static_cast<int>(h64);
    // The grown picture with its alpha plane, the shadow plane and a colour copy of the
    // picture are held at once: the request is refused before any of them is made.
    CheckWorkingMemory({BufferBytes(w, h, 4), BufferBytes(w, h, 1), BufferBytes(picture.Width(), picture.Height(), 4)},
                       "soft shadow");
    Picture scratch;
    const Picture& src = AsColour(picture, scratch);
    // Every pixel of both planes is written as the blurred rows come.
    Picture out = Picture::ForOverwrite(Size{w, h}, true);
    out.SetDpi(src.DpiX(), src.DpiY());
    const int margin = static_cast<int>(grow / 2);
    // The shadow's opacity before the blur: the picture's alpha moved by the offsets. Each
    // row is written whole, in bands: a plane made and cleared in one piece first would be
    // the one part of the shadow no second thread could share.
    LargeBuffer<std::uint8_t> shadow(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const Rect moved =
        Rect{margin + dx, margin + dy, margin + dx + src.Width(), margin + dy + src.Height()}.Intersected(
            Rect::FromSize({w, h}));
    ParallelRows(h, w, [&](int first, int end) {
        for (int sy = first; sy < end; ++sy) {
            std::uint8_t* row = shadow.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(w);
            if (sy < moved.top || sy >= moved.bottom || moved.IsEmpty()) {
                std::fill_n(row, w, std::uint8_t{0});
                continue;
            }
            std::fill_n(row, moved.left, std::uint8_t{0});
            const int y = sy - margin - dy, x0 = moved.left - margin - dx;
            if (src.HasAlpha())
                std::copy_n(src.AlphaRow(y) + x0, moved.Width(), row + moved.left);
            else
                std::fill_n(row + moved.left, moved.Width(), std::uint8_t{255});
            std::fill_n(row + moved.right, w - moved.right, std::uint8_t{0});
        }
    });
    const int r = static_cast<int>(std::lround(radius / 1.73)); // three passes: sigma ≈ radius
    const Bgr c = colour.ToBgr();
    const float scale = static_cast<float>(intensity) / (100.0f * 255.0f);
    const Rect placed{margin, margin, margin + src.Width(), margin + src.Height()};
    // Each blurred row of the shadow is composed under the picture as it comes.
    const BoxBlurPlane plane{shadow.data(), w, w, h, 1};
    BoxBlurRows(plane, r, 3, BlurEdge::Zero, [&](int y, const std::uint8_t* blurred) {
        Bgr* row = out.BgrRow(y);
        std::uint8_t* alpha = out.AlphaRow(y);
        // The picture's row is indexed from its own left edge: a pointer moved left by the
        // margin would lie outside the row (and off a null one when the picture is empty).
        const bool picRow = y >= placed.top && y < placed.bottom && !placed.IsEmpty();
        const Bgr* pic = picRow ? src.BgrRow(y - margin) : nullptr;
        const std::uint8_t* picAlpha = picRow && src.HasAlpha() ? src.AlphaRow(y - margin) : nullptr;
        for (int x = 0; x < w; ++x) {
            const float s = blurred[x] * scale;
            const bool inside = picRow && x >= placed.left && x < placed.right;
            const std::uint8_t a8 = inside ? (picAlpha ? picAlpha[x - margin] : 255) : 0;
            if (a8 == 255) {
                row[x] = pic[x - margin];
                alpha[x] = 255;
                continue;
            }
            if (a8 == 0) {
                // Shadow alone: the mix below gives its colour exactly ((c·s) / s is c within
                // a few units of the last place, far from a rounding step), at its opacity.
                row[x] = c;
                alpha[x] = static_cast<std::uint8_t>(std::lround(s * 255.0f));
                continue;
            }
            const float a = a8 / 255.0f;
            const float outA = a + s * (1.0f - a);
            const Bgr p = inside ? pic[x - margin] : Bgr{};
            auto mix = [&](std::uint8_t fg, std::uint8_t bg) {
                return static_cast<std::uint8_t>(std::lround((fg * a + bg * s * (1.0f - a)) / outA));
            };
            row[x] = Bgr{mix(p.b, c.b), mix(p.g, c.g), mix(p.r, c.r)};
            alpha[x] = static_cast<std::uint8_t>(std::lround(outA * 255.0f));
        }
    });
    picture = std::move(out);
}

} // namespace ix::gfx
