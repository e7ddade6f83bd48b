#include "gfx/ops/SoftShadow.h"

#include "gfx/BoxBlur.h"
#include "gfx/GfxError.h"
#include "gfx/WorkingMemory.h"
#include "gfx/ops/SelectedArea.h"

#include <algorithm>
#include <array>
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
    // The grown picture with its alpha plane and a colour copy of the picture are held at
    // once: the request is refused before either is made.
    CheckWorkingMemory({BufferBytes(w, h, 4), BufferBytes(picture.Width(), picture.Height(), 4)}, "soft shadow");
    Picture scratch;
    const Picture& src = AsColour(picture, scratch);
    // Every pixel of both planes is written as the blurred rows come.
    Picture out = Picture::ForOverwrite(Size{w, h}, true);
    out.SetDpi(src.DpiX(), src.DpiY());
    const int margin = static_cast<int>(grow / 2);
    // The shadow's opacity before the blur: the picture's alpha moved by the offsets,
    // made a row at a time as the blur reads it (in its bands, on every thread), never
    // held whole.
    const Rect moved =
        Rect{margin + dx, margin + dy, margin + dx + src.Width(), margin + dy + src.Height()}.Intersected(
            Rect::FromSize({w, h}));
    const BoxBlurRowMaker movedAlpha = [&](int sy, std::uint8_t* row) {
        if (sy < moved.top || sy >= moved.bottom || moved.IsEmpty()) {
            std::fill_n(row, w, std::uint8_t{0});
            return;
        }
        std::fill_n(row, moved.left, std::uint8_t{0});
        const int y = sy - margin - dy, x0 = moved.left - margin - dx;
        if (src.HasAlpha())
            std::copy_n(src.AlphaRow(y) + x0, moved.Width(), row + moved.left);
        else
            std::fill_n(row + moved.left, moved.Width(), std::uint8_t{255});
        std::fill_n(row + moved.right, w - moved.right, std::uint8_t{0});
    };
    const int r = static_cast<int>(std::lround(radius / 1.73)); // three passes: sigma ≈ radius
    const Bgr c = colour.ToBgr();
    const float scale = static_cast<float>(intensity) / (100.0f * 255.0f);
    const Rect placed{margin, margin, margin + src.Width(), margin + src.Height()};
    // The opacity of the shadow alone, for each blurred value: the one rounding a pixel
    // only the shadow covers needs, looked up rather than made per pixel.
    std::array<std::uint8_t, 256> opacity{};
    for (int b = 0; b < 256; ++b)
        opacity[static_cast<std::size_t>(b)] =
            static_cast<std::uint8_t>(std::lround(static_cast<float>(b) * scale * 255.0f));
    // Each blurred row of the shadow is composed under the picture as it comes.
    BoxBlurPlane plane{nullptr, 0, w, h, 1};
    plane.make = &movedAlpha;
    BoxBlurRows(plane, r, 3, BlurEdge::Zero, [&](int y, const std::uint8_t* blurred) {
        Bgr* row = out.BgrRow(y);
        std::uint8_t* alpha = out.AlphaRow(y);
        // Shadow alone (the picture absent or transparent there): the mix below gives
        // exactly its colour ((c·s) / s is c within a few units of the last place, far
        // from a rounding step), at its opacity.
        const auto shadowAlone = [&](int x) {
            row[x] = c;
            alpha[x] = opacity[blurred[x]];
        };
        // The picture's row is indexed from its own left edge: a pointer moved left by the
        // margin would lie outside the row (and off a null one when the picture is empty).
        const bool picRow = y >= placed.top && y < placed.bottom && !placed.IsEmpty();
        const int left = picRow ? placed.left : w, right = picRow ? placed.right : w;
        for (int x = 0; x < left; ++x) shadowAlone(x);
        for (int x = right; x < w; ++x) shadowAlone(x);
        if (!picRow) return;
        const Bgr* pic = src.BgrRow(y - margin);
        const std::uint8_t* picAlpha = src.HasAlpha() ? src.AlphaRow(y - margin) : nullptr;
        for (int x = left; x < right; ++x) {
            const std::uint8_t a8 = picAlpha ? picAlpha[x - margin] : 255;
            if (a8 == 255) {
                row[x] = pic[x - margin];
                alpha[x] = 255;
                continue;
            }
            if (a8 == 0) {
                shadowAlone(x);
                continue;
            }
            const float s = blurred[x] * scale;
            const float a = a8 / 255.0f;
            const float outA = a + s * (1.0f - a);
            const Bgr p = pic[x - margin];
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
