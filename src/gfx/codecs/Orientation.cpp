/*
 * Turns a picture stored as a camera wrote it into its upright form by moving every stored pixel
 * to the place Target gives for the orientation value. Upright makes an output with the sides
 * swapped when needed and keeps the format, resolution and alpha plane. It copies 1-bit pixels bit
 * by bit and all other pixels as Bgr values.
 */
#include "gfx/codecs/Orientation.h"

#include <utility>

namespace ix::gfx::codecs {

namespace {

// Where the stored pixel sx, sy of a w × h picture goes for an orientation (2 to 8).
Point Target(int orientation, int sx, int sy, int w, int h)
{
    // Example for 6 with a 4 × 3 stored picture: pixel 0,0 goes to 2,0 in the 3 × 4 output, so the
    // stored top-left corner becomes the top-right.
    switch (orientation) {
    case 2: return {w - 1 - sx, sy};
    case 3: return {w - 1 - sx, h - 1 - sy};
    case 4: return {sx, h - 1 - sy};
    case 5: return {sy, sx};
    case 6: return {h - 1 - sy, sx};
    case 7: return {h - 1 - sy, w - 1 - sx};
    case 8: return {sy, w - 1 - sx};
    default: return {sx, sy};
    }
}

} // namespace

Picture Upright(Picture stored, int orientation)
{
    if (orientation < 2 || orientation > 8 || stored.IsEmpty()) return stored;
    const int w = stored.Width(), h = stored.Height();
    const bool swap = orientation >= 5;
    // Each case of Target maps the stored pixels one to one onto the output, so the loop writes
    // every output pixel and the white fill never shows.
    Picture out(swap ? Size{h, w} : Size{w, h}, colors::White, stored.Format());
    out.SetDpi(swap ? stored.DpiY() : stored.DpiX(), swap ? stored.DpiX() : stored.DpiY());
    if (stored.HasAlpha()) out.EnsureAlpha(255);
    const bool bits = stored.Format() == PixelFormat::BlackWhite1;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* alpha = stored.HasAlpha() ? stored.AlphaRow(y) : nullptr;
        for (int x = 0; x < w; ++x) {
            const Point to = Target(orientation, x, y, w, h);
            if (bits)
                SetBit(out.Row(to.y), to.x, Bit(stored.Row(y), x));
            else
                out.BgrRow(to.y)[to.x] = stored.BgrRow(y)[x];
            if (alpha) out.AlphaRow(to.y)[to.x] = alpha[x];
        }
    }
    return out;
}

} // namespace ix::gfx::codecs
