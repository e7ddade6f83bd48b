/*
 * Paints the view's backdrop into a buffer of opaque 0xAARRGGBB pixels that covers only look.area.
 * PaintBackdrop first fills each pixel with the background colour or its contrast shade, by a
 * pattern computed from client coordinates. It then adds the shadow and frame of the framing
 * styles around look.picture, and finally blends the wallpaper over everything. Every helper
 * writes through At, which maps client coordinates to buffer indices, so each helper must clip its
 * loops to look.area.
 */
#include "gfx/view/Backdrop.h"

#include "gfx/Surface.h"

#include <algorithm>
#include <cmath>

namespace ix::gfx {

namespace {

constexpr int kHatch = 8;   // hatch spacing, as the system's hatch brushes
constexpr int kSquare = 16; // chessboard square and diagonal stripe width
constexpr int kShadow = 6;  // shadow offset and softness

// Per-channel linear blend, where weightB runs from 0 (all a) to 256 (exactly b). For example, 100
// and 200 at weight 64 give 100 + (100·64 >> 8) = 125. The result is always opaque.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int weightB) // weightB of 256
{
    const auto ch = [&](int shift) {
        const int va = static_cast<int>(a >> shift & 0xFF), vb = static_cast<int>(b >> shift & 0xFF);
        return static_cast<std::uint32_t>(va + ((vb - va) * weightB >> 8)) << shift;
    };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// Blends toward black, so an amount of 128 roughly halves each channel.
void Darken(std::uint32_t& p, int amount) { p = Mix(p, 0xFF000000u, amount); }

// The pixel of the painted area at client position (x, y).
std::uint32_t& At(const BackdropLook& look, std::vector<std::uint32_t>& out, int x, int y)
{
    // The point must lie inside look.area, or the index falls outside out.
    return out[static_cast<std::size_t>(y - look.area.top) * static_cast<std::size_t>(look.area.Width()) +
               static_cast<std::size_t>(x - look.area.left)];
}

// Distance in pixels from (x, y) to the rectangle (0 inside).
double DistanceTo(const Rect& r, int x, int y)
{
    // Measured from the pixel's centre. A rectangle with left edge 10 and x = 7 gives dx = 10 −
    // 7.5 = 2.5.
    const double dx = std::max({r.left - (x + 0.5), 0.0, (x + 0.5) - r.right});
    const double dy = std::max({r.top - (y + 0.5), 0.0, (y + 0.5) - r.bottom});
    return std::sqrt(dx * dx + dy * dy);
}

void SoftShadow(const BackdropLook& look, std::vector<std::uint32_t>& out, int offset)
{
    const Rect shadow = look.picture.Translated({offset, offset});
    // The shadow fades over kShadow pixels beyond the shifted rectangle. The scan is clipped to
    // the painted area so At stays in bounds.
    const Rect reach =
        Rect{shadow.left - kShadow, shadow.top - kShadow, shadow.right + kShadow, shadow.bottom + kShadow}.Intersected(
            look.area);
    for (int y = reach.top; y < reach.bottom; ++y)
        for (int x = reach.left; x < reach.right; ++x) {
            // The shadow is drawn only where the picture itself does not cover the pixel.
            if (look.picture.Contains({x, y})) continue;
            const double d = DistanceTo(shadow, x, y);
            if (d >= kShadow) continue;
            // Darkening falls linearly from 128 at the shadow's edge to 0 at kShadow away. At d =
            // 3 it is 128 · 0.5 = 64.
            Darken(At(look, out, x, y), static_cast<int>(128 * (1.0 - d / kShadow)));
        }
}

void Frame(const BackdropLook& look, std::vector<std::uint32_t>& out, const Rect& inner, int width,
           std::uint32_t colour)
{
    // A ring of the given width around inner, clipped to the area. Pixels inside inner are left
    // untouched.
    const Rect outer = Rect{inner.left - width, inner.top - width, inner.right + width, inner.bottom + width};
    const Rect rect = outer.Intersected(look.area);
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (!inner.Contains({x, y})) At(look, out, x, y) = colour;
}

void Wallpaper(const BackdropLook& look, const Picture& wp, std::vector<std::uint32_t>& out)
{
    if (wp.IsEmpty()) return;
    const int cw = look.client.width, ch = look.client.height;
    Rect rect = look.area;
    // With Normal, only the part of the area that the wallpaper's bounds cover is painted. Stretch
    // and Tile cover the whole area.
    if (look.wallpaperStyle == WallpaperStyle::Normal) rect = rect.Intersected(wp.Bounds());
    if (rect.IsEmpty()) return;
    for (int y = rect.top; y < rect.bottom; ++y) {
        // Stretch maps client row y to wallpaper row y·height/ch, computed in 64 bits, with max(1,
        // ·) guarding a zero-height client. For example, ch 200, height 100 and y 150 give row 75.
        // The other styles take y modulo the wallpaper's height.
        const int sy = look.wallpaperStyle == WallpaperStyle::Stretch
                           ? static_cast<int>(static_cast<std::int64_t>(y) * wp.Height() / std::max(1, ch))
                           : y % wp.Height();
        std::uint32_t* row = &At(look, out, rect.left, y);
        for (int x = rect.left; x < rect.right; ++x) {
            const int sx = look.wallpaperStyle == WallpaperStyle::Stretch
                               ? static_cast<int>(static_cast<std::int64_t>(x) * wp.Width() / std::max(1, cw))
                               : x % wp.Width();
            const std::uint32_t p = ToArgb(wp.Pixel({sx, sy}));
            const int a = wp.Alpha({sx, sy});
            std::uint32_t& pixel = row[x - rect.left];
            // An opaque wallpaper pixel replaces the backdrop. Otherwise alpha is rescaled to the
            // 0..256 weight of Mix, so a = 128 gives 128.
            pixel = a == 255 ? p : Mix(pixel, p, a * 256 / 255);
        }
    }
}

} // namespace

Color ContrastShade(Color c)
{
    // Luminance is brought to 0..255. Colours at 128 or above become three quarters as bright, and
    // darker ones move halfway to white, so (40, 40, 40) becomes (147, 147, 147).
    const int lum = LuminanceThousandths(c.ToBgr()) / 1000;
    if (lum >= 128) return Color::FromRgb(c.R() * 3 / 4, c.G() * 3 / 4, c.B() * 3 / 4);
    return Color::FromRgb(c.R() + (255 - c.R()) / 2, c.G() + (255 - c.G()) / 2, c.B() + (255 - c.B()) / 2);
}

bool StyleFramesPicture(BackgroundStyle style)
{
    // These styles are the ones whose drawing depends on look.picture, because they add a frame or
    // a shadow around it.
    return style == BackgroundStyle::Cropped || style == BackgroundStyle::CropShadow ||
           style == BackgroundStyle::SoftShadow || style == BackgroundStyle::PhotoLike;
}

void PaintBackdrop(const BackdropLook& look, const Picture& wallpaper, std::vector<std::uint32_t>& out)
{
    const int ch = look.client.height;
    const Rect area = look.area;
    // A negative area width or height yields an empty, zero-filled buffer.
    out.assign(
        static_cast<std::size_t>(std::max(0, area.Width())) * static_cast<std::size_t>(std::max(0, area.Height())), 0);
    if (area.IsEmpty()) return;
    const std::uint32_t bg = ToArgb(look.color);
    const std::uint32_t alt = ToArgb(ContrastShade(look.color));
    using S = BackgroundStyle;
    for (int y = area.top; y < area.bottom; ++y) {
        std::uint32_t* row = &At(look, out, area.left, y);
        for (int x = area.left; x < area.right; ++x) {
            bool line = false;
            switch (look.style) {
            case S::Horizontal: line = y % kHatch == 0; break;
            case S::Vertical: line = x % kHatch == 0; break;
            // Adding ch·kHatch keeps x − y non-negative for rows inside the client. This matters
            // because % of a negative number keeps its sign and would shift the lines.
            case S::FDiagonal: line = (x - y + ch * kHatch) % kHatch == 0; break;
            case S::BDiagonal: line = (x + y) % kHatch == 0; break;
            case S::Cross: line = x % kHatch == 0 || y % kHatch == 0; break;
            case S::DiagCross: line = (x - y + ch * kHatch) % kHatch == 0 || (x + y) % kHatch == 0; break;
            // Squares kSquare wide alternate. Those with an odd sum of square indices get the
            // shade.
            case S::Chessboard: line = (x / kSquare + y / kSquare) % 2 == 1; break;
            case S::Diagonals: line = (x + y) / kSquare % 2 == 1; break;
            default: break;
            }
            row[x - area.left] = line ? alt : bg;
        }
        // The gradient overwrites the row with a blend from bg at the top (y = 0) to exactly alt
        // at row ch − 1. With ch 101, row 50 gets weight 128.
        if (look.style == S::Gradient) {
            const int w = ch > 1 ? y * 256 / (ch - 1) : 0;
            std::fill_n(row, area.Width(), Mix(bg, alt, w));
        }
    }
    switch (look.style) {
    case S::Cropped: Frame(look, out, look.picture, 1, alt); break;
    case S::CropShadow:
        // A hard shadow offset by kShadow/2 down and right, halved in brightness where the picture
        // does not cover it. The frame goes on afterwards.
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (look.picture.Translated({kShadow / 2, kShadow / 2}).Contains({x, y}) &&
                    !look.picture.Contains({x, y}))
                    Darken(At(look, out, x, y), 128);
        Frame(look, out, look.picture, 1, alt);
        break;
    case S::SoftShadow: SoftShadow(look, out, kShadow / 2); break;
    case S::PhotoLike: {
        // The picture gets a white border kShadow wide, and the whole bordered rectangle casts the
        // soft shadow. That is why the shadow is drawn from a copy of the look with picture
        // widened.
        const int border = kShadow;
        const Rect paper{look.picture.left - border, look.picture.top - border, look.picture.right + border,
                         look.picture.bottom + border};
        BackdropLook shadowLook = look;
        shadowLook.picture = paper;
        SoftShadow(shadowLook, out, kShadow / 2);
        Frame(look, out, look.picture, border, 0xFFFFFFFFu);
        break;
    }
    default: break;
    }
    // The wallpaper comes last, so it lies over the patterns, shadows and frames.
    Wallpaper(look, wallpaper, out);
}

} // namespace ix::gfx
