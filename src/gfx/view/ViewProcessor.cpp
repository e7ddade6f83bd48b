/*
 * Carries out the canvas window's own processor steps on the current layer's picture, each limited
 * by CurrentLayerArea. That area supplies a mask value per pixel in the layer's own coordinates
 * and reports when the whole picture is covered. FillImage and SetTransparentColors both end with
 * InvalidateLayers so the view recomposes. SetTransparentColors converts to 24-bit colour first
 * because it reads BGR rows directly.
 */
#include "gfx/view/ViewProcessor.h"

#include "gfx/ClampByte.h"
#include "gfx/ops/SelectedArea.h"

#include <algorithm>

namespace ix::gfx {

namespace {

// Inclusive at both ends, so lower equal to upper matches exactly one value per channel.
bool Between(std::uint8_t v, std::uint8_t lo, std::uint8_t hi) { return v >= lo && v <= hi; }

} // namespace

void ToColourPicture(ImageView& view)
{
    Picture& picture = view.CurrentLayer().picture;
    // Already 24-bit: nothing changes and the view is not invalidated.
    if (picture.Format() == PixelFormat::Bgr24) return;
    picture.ConvertTo(PixelFormat::Bgr24);
    view.InvalidateLayers();
}

void FillImage(ImageView& view, Color colour)
{
    Picture& picture = view.CurrentLayer().picture;
    const SelectedArea area = CurrentLayerArea(view);
    // The whole-area case fills in one call instead of blending each pixel.
    if (area.IsWhole()) {
        picture.Fill(colour);
    } else {
        const Bgr to = colour.ToBgr();
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                const std::uint8_t m = area.At(x, y);
                if (m == 0) continue;
                const Bgr from = picture.Pixel({x, y}).ToBgr();
                // Each channel moves from the old value towards the fill colour by the mask value
                // m; unselected pixels (m 0) were skipped above.
                picture.SetPixel({x, y}, Color::FromRgb(MixChannel(from.r, to.r, m), MixChannel(from.g, to.g, m),
                                                        MixChannel(from.b, to.b, m)));
            }
    }
    view.InvalidateLayers();
}

void SetTransparentColors(ImageView& view, Color lower, Color upper, int alpha)
{
    ToColourPicture(view);
    Picture& picture = view.CurrentLayer().picture;
    // An empty picture has nothing to scan; any conversion above has already been made and
    // reported.
    if (picture.IsEmpty()) return;
    const auto a = ClampByte(alpha);
    const Bgr lo = lower.ToBgr();
    const Bgr hi = upper.ToBgr();
    const SelectedArea area = CurrentLayerArea(view);
    // Adds an opaque alpha plane only when one is missing, so pixels outside the colour range stay
    // opaque.
    picture.EnsureAlpha(255);
    for (int y = 0; y < picture.Height(); ++y) {
        const Bgr* row = picture.BgrRow(y);
        std::uint8_t* alphaRow = picture.AlphaRow(y);
        for (int x = 0; x < picture.Width(); ++x) {
            const Bgr p = row[x];
            // Any selected pixel, whatever its mask value, gets the full alpha value; the mask
            // does not grade it here.
            if (Between(p.r, lo.r, hi.r) && Between(p.g, lo.g, hi.g) && Between(p.b, lo.b, hi.b) && area.At(x, y) != 0)
                alphaRow[x] = a;
        }
    }
    view.InvalidateLayers();
}

} // namespace ix::gfx
