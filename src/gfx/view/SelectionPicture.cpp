/*
 * Copies the selected part of the current layer out into a new picture, and draws a picture back
 * into the selected part. Both walk the selection's bounding box row by row in layer-0 coordinates
 * and reach the layer's own pixels through its position. Each selected pixel is blended by Mix,
 * with the mask value as weight, so a soft edge fades between the layer and the background or
 * pasted colour. PasteIntoSelection first stretches the source, and its alpha as a grey picture,
 * to the box size, so that box pixel (x, y) maps straight to stretched pixel (x - left, y - top).
 */
#include "gfx/view/SelectionPicture.h"

#include "gfx/Painter.h"

namespace ix::gfx {

namespace {

// Weighted average on a 0..255 scale with rounding: front 200, back 100, weight 128 gives (25600 +
// 12700 + 127) / 255 = 150.
std::uint8_t Mix(std::uint8_t front, std::uint8_t back, unsigned weight)
{
    return static_cast<std::uint8_t>((front * weight + back * (255u - weight) + 127u) / 255u);
}

// Blends each colour channel separately; the two end weights return one colour unchanged and skip
// the arithmetic.
Color Mix(Color front, Color back, unsigned weight)
{
    if (weight >= 255) return front;
    if (weight == 0) return back;
    return Color::FromRgb(Mix(front.R(), back.R(), weight), Mix(front.G(), back.G(), weight),
                          Mix(front.B(), back.B(), weight));
}

} // namespace

Picture SelectedPicture(ImageView& view, Color background)
{
    const Layer& layer = view.CurrentLayer();
    if (!view.HasSelection()) return layer.picture;

    const Selection& selection = view.SelectionMask();
    const Rect box = selection.Box();
    // The output covers the box only; pixels that are unselected or lie off the layer keep the
    // background fill.
    Picture out(box.Dimensions(), background);
    out.SetDpi(layer.picture.DpiX(), layer.picture.DpiY());
    const Rect onLayer = layer.picture.Bounds();
    const bool alpha = layer.picture.HasAlpha();
    // Alpha starts opaque, so pixels the loop skips stay fully opaque background.
    if (alpha) out.EnsureAlpha(255);

    for (int y = box.top; y < box.bottom; ++y) {
        const std::uint8_t* mask = selection.Row(y);
        for (int x = box.left; x < box.right; ++x) {
            const unsigned m = mask[x];
            // Converts the layer-0 coordinate to the layer's own pixels by its offset; a box pixel
            // outside the moved layer is skipped.
            const Point at{x - layer.posX, y - layer.posY};
            if (m == 0 || !onLayer.Contains(at)) continue;
            const Point to{x - box.left, y - box.top};
            out.SetPixel(to, Mix(layer.picture.Pixel(at), background, m));
            // Alpha is blended against 255 the same way, so at a soft edge the copied alpha moves
            // towards fully opaque.
            if (alpha) out.SetAlpha(to, Mix(layer.picture.Alpha(at), 255, m));
        }
    }
    return out;
}

void PasteIntoSelection(ImageView& view, const Picture& source, bool useAlpha)
{
    if (!view.HasSelection() || source.IsEmpty()) return;
    const Selection& selection = view.SelectionMask();
    const Rect box = selection.Box();

    Picture stretched(box.Dimensions());
    Painter(stretched).StretchDraw(stretched.Bounds(), source);
    const bool alpha = useAlpha && source.HasAlpha();
    Picture alphaPlane;
    if (alpha) {
        // The stretch above carries colour only; the alpha plane is stretched alike.
        Picture plane(source.Dimensions());
        // Alpha is copied into all three channels of a grey picture, so StretchDraw resamples it
        // like colour and the red channel can be read back as alpha.
        for (int y = 0; y < source.Height(); ++y)
            for (int x = 0; x < source.Width(); ++x) {
                const std::uint8_t a = source.Alpha({x, y});
                plane.SetPixel({x, y}, Color::FromRgb(a, a, a));
            }
        alphaPlane = Picture(box.Dimensions());
        Painter(alphaPlane).StretchDraw(alphaPlane.Bounds(), plane);
    }

    Layer& layer = view.CurrentLayer();
    const Rect onLayer = layer.picture.Bounds();
    for (int y = box.top; y < box.bottom; ++y) {
        const std::uint8_t* mask = selection.Row(y);
        for (int x = box.left; x < box.right; ++x) {
            unsigned m = mask[x];
            const Point at{x - layer.posX, y - layer.posY};
            if (m == 0 || !onLayer.Contains(at)) continue;
            const Point from{x - box.left, y - box.top};
            // The mask weight is scaled by the stretched alpha: m 200 with alpha 128 gives (25600
            // + 127) / 255 = 100.
            if (alpha) m = (m * alphaPlane.Pixel(from).R() + 127u) / 255u;
            // Blends the stretched source over the existing layer pixel; only colour is written
            // here, and the layer's alpha plane is not touched.
            layer.picture.SetPixel(at, Mix(stretched.Pixel(from), layer.picture.Pixel(at), m));
        }
    }
    view.InvalidateLayers();
}

} // namespace ix::gfx
