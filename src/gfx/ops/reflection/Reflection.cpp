/*
 * Doubles the picture's height: the top half is the picture and the bottom half is its mirror
 * image, with an alpha that fades toward the new bottom edge and is held between minimum and
 * maximum.
 */
#include "gfx/ops/reflection/Reflection.h"

#include "gfx/GfxError.h"
#include "gfx/WorkingMemory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ix::gfx {

void Reflection(Picture& picture, int minimum, int maximum)
{
    if (picture.IsEmpty()) return;
    const int w = picture.Width();
    const int h = picture.Height();
    // Doubling must stay within the largest allowed side.
    if (h > Picture::kMaxSide / 2) throw GfxError("reflection: picture too tall");
    // The doubled picture with its alpha plane, and a colour copy of a black-and-white
    // source, are counted before either is made.
    const bool colour = picture.Format() == PixelFormat::Bgr24;
    CheckWorkingMemory({BufferBytes(w, 2 * std::int64_t{h}, 4), colour ? 0 : BufferBytes(w, h, 4)}, "reflection");
    Picture converted;
    if (!colour) {
        // A black-and-white picture is copied and converted, so rows can be copied as three bytes
        // per pixel.
        converted = picture;
        converted.ConvertTo(PixelFormat::Bgr24);
    }
    const Picture& src = colour ? picture : converted;
    Picture out(Size{w, 2 * h}, colors::White, PixelFormat::Bgr24);
    out.SetDpi(src.DpiX(), src.DpiY());
    // Rows without source alpha keep 255, fully opaque.
    out.EnsureAlpha(255);
    for (int y = 0; y < h; ++y) {
        std::memcpy(out.Row(y), src.Row(y), static_cast<std::size_t>(w) * 3);
        if (src.HasAlpha()) std::memcpy(out.AlphaRow(y), src.AlphaRow(y), static_cast<std::size_t>(w));
    }
    for (int k = 0; k < h; ++k) {
        const int sy = h - 1 - k;
        const int distance = h - 1 - k; // rows from the new bottom edge: 0 for the bottom row
        std::memcpy(out.Row(h + k), src.Row(sy), static_cast<std::size_t>(w) * 3);
        std::uint8_t* alpha = out.AlphaRow(h + k);
        for (int x = 0; x < w; ++x) {
            const int a = src.HasAlpha() ? src.AlphaRow(sy)[x] : 255;
            // With h = 4 and a = 255, the first mirrored row gets 191 and the last gets 0.
            const auto faded = static_cast<int>(std::lround(static_cast<double>(a) * distance / h));
            // When minimum is above maximum, minimum wins.
            alpha[x] = static_cast<std::uint8_t>(std::clamp(std::max(std::min(faded, maximum), minimum), 0, 255));
        }
    }
    // The picture is replaced only after everything has been built.
    picture = std::move(out);
}

} // namespace ix::gfx
