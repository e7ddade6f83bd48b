/*
 * Lays the mirrored selection below itself. Without a mask Reflection does it alone. With a mask,
 * the cropped box is reflected and a colour copy of the picture is grown when needed. Each
 * mirrored pixel is laid over the copy at fade times mask opacity, and the copy then replaces the
 * picture.
 */
#include "gfx/ops/SelectedReflection.h"

#include "gfx/GfxError.h"
#include "gfx/WorkingMemory.h"
#include "gfx/ops/ThroughSelection.h"
#include "gfx/ops/reflection/Reflection.h"

#include <algorithm>

namespace ix::gfx {

namespace {

// `from` with opacity `a` laid over `to` with opacity `toAlpha` (both 0..255).
void Over(Bgr& to, std::uint8_t* toAlpha, Bgr from, unsigned a)
{
    if (a == 0) return;
    // Over an opaque pixel, or a picture without alpha, this is a plain mix by a.
    if (toAlpha == nullptr || *toAlpha == 255) {
        to = MixBgr(to, from, static_cast<std::uint8_t>(a));
        return;
    }
    // This is over compositing: the lower layer keeps toAlpha × (255 − a) / 255. With a = 128 over
    // toAlpha 0, out is 128 and each channel equals from's.
    const unsigned below = *toAlpha * (255u - a) / 255u;
    const unsigned out = a + below;
    const auto channel = [&](std::uint8_t f, std::uint8_t t) {
        return static_cast<std::uint8_t>((f * a + t * below + out / 2) / out);
    };
    to = Bgr{channel(from.b, to.b), channel(from.g, to.g), channel(from.r, to.r)};
    *toAlpha = static_cast<std::uint8_t>(out);
}

} // namespace

void SelectedReflection(Picture& picture, const SelectedArea& area, int minimum, int maximum)
{
    if (area.IsWhole()) {
        Reflection(picture, minimum, maximum);
        return;
    }
    const Rect box = area.Box(picture.Dimensions());
    if (box.IsEmpty()) return;
    const int h = box.Height();
    const int oldHeight = picture.Height();
    const int bottom = box.bottom + h;
    if (bottom > Picture::kMaxSide) throw GfxError("reflection: picture too tall");
    // Everything held at once: the selected part, its reflection with alpha, the colour
    // copy of the picture with alpha and, while it grows, its taller successor.
    const int w = picture.Width();
    CheckWorkingMemory({BufferBytes(box.Width(), h, 3), BufferBytes(box.Width(), 2 * std::int64_t{h}, 4),
                        BufferBytes(w, oldHeight, 4), bottom > oldHeight ? BufferBytes(w, bottom, 4) : 0},
                       "reflection");
    Picture part = CroppedRect(picture, box);
    Reflection(part, minimum, maximum);

    // All changes go into this copy, and the picture is replaced only at the end.
    Picture grown = picture;
    EnsureColourPicture(grown);
    if (bottom > oldHeight) {
        // Existing rows become opaque and the added rows fully transparent, so only the reflection
        // shows there.
        grown.EnsureAlpha(255);
        grown.Resize({grown.Width(), bottom});
        for (int y = oldHeight; y < bottom; ++y) std::fill_n(grown.AlphaRow(y), grown.Width(), std::uint8_t{0});
    }
    for (int k = 0; k < h; ++k) {
        const int y = box.bottom + k;
        const int maskY = box.bottom - 1 - k; // the selected row this one mirrors
        Bgr* row = grown.BgrRow(y);
        std::uint8_t* alpha = grown.HasAlpha() ? grown.AlphaRow(y) : nullptr;
        // Rows h .. 2h − 1 of the reflected part hold the mirrored rows.
        const Bgr* from = part.BgrRow(h + k);
        const std::uint8_t* fade = part.AlphaRow(h + k);
        for (int x = 0; x < box.Width(); ++x) {
            // Opacity is fade times mask over 255, rounded: fade 200 with mask 128 gives (25600 +
            // 127) / 255 = 100.
            const unsigned a = (fade[x] * unsigned{area.At(box.left + x, maskY)} + 127u) / 255u;
            Over(row[box.left + x], alpha == nullptr ? nullptr : alpha + box.left + x, from[x], a);
        }
    }
    picture = std::move(grown);
}

} // namespace ix::gfx
