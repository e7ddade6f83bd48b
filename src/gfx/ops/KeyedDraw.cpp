/*
 * Draws a 24-bit colour picture onto another at a given point, leaving the destination wherever a
 * source pixel equals the key colour, and picks a key colour from a picture.
 */
#include "gfx/ops/KeyedDraw.h"

#include "gfx/GfxError.h"
#include "gfx/ops/SelectedArea.h"

namespace ix::gfx {

void KeyedDraw(Picture& dst, Point at, const Picture& src, Color key)
{
    if (dst.IsEmpty() || src.IsEmpty()) return;
    if (src.Format() != PixelFormat::Bgr24) throw GfxError("KeyedDraw: source must be 24-bit colour");
    EnsureColourPicture(dst);
    // The source's rectangle clipped to the destination, so src rows y − at.y and columns x − at.x
    // always lie inside the source.
    const Rect target = Rect::FromSize(at, src.Dimensions()).Intersected(dst.Bounds());
    const Bgr k = key.ToBgr();
    for (int y = target.top; y < target.bottom; ++y) {
        const Bgr* in = src.BgrRow(y - at.y);
        Bgr* row = dst.BgrRow(y);
        for (int x = target.left; x < target.right; ++x)
            if (!(in[x - at.x] == k)) row[x] = in[x - at.x];
    }
}

// Reads the bottom-left pixel (row Height() − 1), so the picture must not be empty.
Color AutoTransparentColor(const Picture& picture) { return picture.Pixel({0, picture.Height() - 1}); }

} // namespace ix::gfx
