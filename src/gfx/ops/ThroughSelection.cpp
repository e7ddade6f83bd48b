/*
 * Cuts a rectangle out of a picture as a picture of its own and writes an edited part back only
 * where a selection mask allows. CroppedRect copies pixels, and alpha when present, row by row;
 * MergeThroughSelection takes the part's pixels at the mask's strength, with the part's top-left
 * at `at`. The picture is converted to the part's format before merging, because an operation on
 * the part may have changed it.
 */
#include "gfx/ops/ThroughSelection.h"

#include <algorithm>
#include <cstring>

namespace ix::gfx {

Picture CroppedRect(const Picture& picture, const Rect& rect)
{
    // Clipping first keeps reads inside the picture; rect (−2, 0, 3, 1) on a 10×10 picture gives a
    // 3×1 result.
    const Rect r = rect.Intersected(picture.Bounds());
    if (r.IsEmpty()) return {};
    Picture out(r.Dimensions(), colors::White, picture.Format());
    out.SetDpi(picture.DpiX(), picture.DpiY());
    if (picture.HasAlpha()) out.EnsureAlpha(255);
    for (int y = 0; y < r.Height(); ++y) {
        // One bit per pixel: r.left can't be a pointer offset, so each bit is moved singly.
        if (picture.Format() == PixelFormat::BlackWhite1) {
            const std::uint8_t* from = picture.Row(r.top + y);
            std::uint8_t* to = out.Row(y);
            for (int x = 0; x < r.Width(); ++x) SetBit(to, x, Bit(from, r.left + x));
        } else {
            const Bgr* from = picture.BgrRow(r.top + y) + r.left;
            std::copy(from, from + r.Width(), out.BgrRow(y));
        }
        if (picture.HasAlpha()) {
            const std::uint8_t* a = picture.AlphaRow(r.top + y) + r.left;
            std::copy(a, a + r.Width(), out.AlphaRow(y));
        }
    }
    return out;
}

void MergeThroughSelection(Picture& picture, const Picture& part, Point at, const SelectedArea& area)
{
    if (part.IsEmpty()) return;
    if (picture.Format() != part.Format()) picture.ConvertTo(part.Format());
    // Only pixels both selected and covered by the part can change; box (0, 0, 10, 10) and a 4×4
    // part at (8, 8) leave (8, 8, 10, 10).
    const Rect box = area.Box(picture.Dimensions()).Intersected(Rect::FromSize(at, part.Dimensions()));
    const bool bw = picture.Format() == PixelFormat::BlackWhite1;
    const bool alpha = picture.HasAlpha() && part.HasAlpha();
    // Rows are merged in parallel bands: each row of the picture from its own row of the part.
    if (area.IsWhole() && !bw) {
        // Every pixel fully selected: whole rows copied.
        const auto n = static_cast<std::size_t>(box.Width());
        // Whole selection over colour pixels: one copy per row for colour and one for alpha when
        // both pictures have it.
        InRowBands(box, 1, [&](int first, int end) {
            for (int y = first; y < end; ++y) {
                const int py = y - at.y;
                std::memcpy(picture.BgrRow(y) + box.left, part.BgrRow(py) + (box.left - at.x), 3 * n);
                if (alpha) std::memcpy(picture.AlphaRow(y) + box.left, part.AlphaRow(py) + (box.left - at.x), n);
            }
        });
        return;
    }
    InRowBands(box, kMapPixelCost, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const int py = y - at.y;
            for (int x = box.left; x < box.right; ++x) {
                // m is the selection strength: 0 keeps the pixel, 255 takes the part's, values
                // between mix the two.
                const std::uint8_t m = area.At(x, y);
                if (m == 0) continue;
                const int px = x - at.x;
                if (bw) {
                    // A bit can't be mixed, so a pixel at least half selected takes the part's
                    // bit.
                    if (m >= 128) SetBit(picture.Row(y), x, Bit(part.Row(py), px));
                    continue;
                }
                Bgr& to = picture.BgrRow(y)[x];
                const Bgr from = part.BgrRow(py)[px];
                to = m == 255 ? from : MixBgr(to, from, m);
                if (alpha) {
                    std::uint8_t& a = picture.AlphaRow(y)[x];
                    // Alpha is mixed by the same strength as the colour.
                    a = MixChannel(a, part.AlphaRow(py)[px], m);
                }
            }
        }
    });
}

} // namespace ix::gfx
