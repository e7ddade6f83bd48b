/*
 * Draws the painter's primitives by translating client coordinates by the context origin, clipping
 * to the context clip and writing 32-bit pixels row by row. Plain rectangles go through Fill.
 * Shaped primitives compute each row's span in client space and pass the translated span to Span,
 * which clips it. CornerInset shapes rounded corners and EllipseSpan gives ellipse rows. Rounded
 * fills reuse the gradient loop with a single colour.
 */
#include "ui/SurfacePainter.h"

#include "gfx/Color.h"
#include "gfx/Picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ix::ui {
namespace {

// Blends each channel num/den of the way from a to b. For example, num 5 and den 10 from 0 to 200
// gives 100; integer division truncates.
gfx::Color Mix(gfx::Color a, gfx::Color b, int num, int den)
{
    if (den <= 0) return a;
    auto ch = [&](int x, int y) { return x + (y - x) * num / den; };
    return gfx::Color::FromRgb(ch(a.R(), b.R()), ch(a.G(), b.G()), ch(a.B(), b.B()));
}

// Horizontal inset of a rounded corner at row `d` (0 = outermost row) for radius r.
int CornerInset(int d, int r)
{
    // The inset is measured at the row's centre, half a pixel in. For radius 4, rows 0 to 3 get
    // insets 2, 1, 0 and 0.
    if (r <= 0 || d >= r) return 0;
    const double dy = r - d - 0.5;
    return static_cast<int>(std::lround(r - std::sqrt(std::max(0.0, double(r) * r - dy * dy))));
}

// The span [x0, x1) of an ellipse inscribed in r at row y (client coordinates), or empty.
bool EllipseSpan(const gfx::Rect& r, int y, int& x0, int& x1)
{
    const double rx = r.Width() / 2.0, ry = r.Height() / 2.0;
    if (rx <= 0 || ry <= 0) return false;
    const double cx = r.left + rx, cy = r.top + ry;
    // dy is the row centre's distance from the ellipse centre in units of ry; rows on or past the
    // rim get no span.
    const double dy = (y + 0.5 - cy) / ry;
    if (dy <= -1.0 || dy >= 1.0) return false;
    const double half = rx * std::sqrt(1.0 - dy * dy);
    // A pixel is inside when its centre x + 0.5 lies within cx ± half; x0 is the first such pixel
    // and x1 is one past the last.
    x0 = static_cast<int>(std::ceil(cx - half - 0.5));
    x1 = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
    return x1 > x0;
}

} // namespace

void SurfacePainter::Span(int x0, int x1, int y, std::uint32_t argb)
{
    const gfx::Rect& clip = ctx_.clip;
    // Span takes surface coordinates, clips itself and writes nothing when the clipped run is
    // empty.
    if (y < clip.top || y >= clip.bottom) return;
    x0 = std::max(x0, clip.left);
    x1 = std::min(x1, clip.right);
    if (x1 <= x0) return;
    std::fill(ctx_.surface.Row(y) + x0, ctx_.surface.Row(y) + x1, argb);
}

void SurfacePainter::Fill(const gfx::Rect& requested, gfx::Color c)
{
    // Translating and then clipping leaves the write loop with no bounds checks; an empty
    // intersection runs it zero times.
    const gfx::Rect rect = ToSurface(requested).Intersected(ctx_.clip);
    const std::uint32_t v = gfx::ToArgb(c);
    for (int y = rect.top; y < rect.bottom; ++y) std::fill_n(ctx_.surface.Row(y) + rect.left, rect.Width(), v);
}

void SurfacePainter::Frame(const gfx::Rect& r, gfx::Color c, int width)
{
    if (r.IsEmpty() || width <= 0) return;
    // The width is limited to the rectangle's sides, so a thick frame on a small rectangle fills
    // it. The side strips lie between the top and bottom strips, so no pixel is written twice.
    const int w = std::min({width, r.Width(), r.Height()});
    Fill({r.left, r.top, r.right, r.top + w}, c);
    Fill({r.left, r.bottom - w, r.right, r.bottom}, c);
    Fill({r.left, r.top + w, r.left + w, r.bottom - w}, c);
    Fill({r.right - w, r.top + w, r.right, r.bottom - w}, c);
}

void SurfacePainter::HLine(int x0, int x1, int y, gfx::Color c) { Fill({x0, y, x1, y + 1}, c); }

void SurfacePainter::VLine(int x, int y0, int y1, gfx::Color c) { Fill({x, y0, x + 1, y1}, c); }

void SurfacePainter::Pixel(gfx::Point p, gfx::Color c)
{
    const gfx::Point s = p + ctx_.origin;
    // A single pixel is tested against the clip on its own.
    if (ctx_.clip.Contains(s)) ctx_.surface.Row(s.y)[s.x] = gfx::ToArgb(c);
}

void SurfacePainter::Line(gfx::Point a, gfx::Point b, gfx::Color c)
{
    // Bresenham; the segment is clipped pixel by pixel, so keep lines short (controls only).
    int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    // The guard bound exceeds the dx + |dy| steps the walk can take, so the loop stays bounded.
    for (int guard = 0; guard <= 2 * (dx - dy) + 2; ++guard) {
        Pixel(a, c);
        if (a == b) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            a.x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            a.y += sy;
        }
    }
}

void SurfacePainter::FillEllipse(const gfx::Rect& r, gfx::Color c)
{
    const std::uint32_t v = gfx::ToArgb(c);
    // Rows cover the whole rectangle in client space; Span drops the ones outside the clip.
    for (int y = r.top; y < r.bottom; ++y) {
        int x0 = 0, x1 = 0;
        if (EllipseSpan(r, y, x0, x1)) Span(x0 + ctx_.origin.x, x1 + ctx_.origin.x, y + ctx_.origin.y, v);
    }
}

void SurfacePainter::FrameEllipse(const gfx::Rect& r, gfx::Color c, int width)
{
    const std::uint32_t v = gfx::ToArgb(c);
    // The inner ellipse is inset by `width` on every side; on each row, the ring is the outer span
    // minus the inner span.
    const gfx::Rect inner{r.left + width, r.top + width, r.right - width, r.bottom - width};
    for (int y = r.top; y < r.bottom; ++y) {
        int x0 = 0, x1 = 0;
        if (!EllipseSpan(r, y, x0, x1)) continue;
        int i0 = 0, i1 = 0;
        const int oy = y + ctx_.origin.y, ox = ctx_.origin.x;
        if (!inner.IsEmpty() && EllipseSpan(inner, y, i0, i1)) {
            Span(x0 + ox, i0 + ox, oy, v);
            Span(i1 + ox, x1 + ox, oy, v);
        } else {
            Span(x0 + ox, x1 + ox, oy, v);
        }
    }
}

void SurfacePainter::FillRoundRect(const gfx::Rect& r, int radius, gfx::Color c)
{
    // A gradient from c to c is a solid rounded fill.
    HorizontalGradient(r, c, c, radius);
}

void SurfacePainter::FrameRoundRect(const gfx::Rect& r, int radius, gfx::Color c, int width)
{
    if (r.IsEmpty()) return;
    // The radius is limited to half the shorter side, so opposite corners never overlap.
    radius = std::clamp(radius, 0, std::min(r.Width(), r.Height()) / 2);
    const std::uint32_t v = gfx::ToArgb(c);
    const gfx::Rect inner{r.left + width, r.top + width, r.right - width, r.bottom - width};
    // Inner corners use the radius less the pen width, so the outline stays about `width` thick
    // around the curve.
    const int innerRadius = std::max(0, radius - width);
    for (int y = r.top; y < r.bottom; ++y) {
        // d is the distance to the nearer horizontal edge, so the top and bottom corners mirror
        // each other.
        const int d = std::min(y - r.top, r.bottom - 1 - y);
        const int inset = CornerInset(d, radius);
        const int oy = y + ctx_.origin.y, ox = ctx_.origin.x;
        if (inner.IsEmpty() || y < inner.top || y >= inner.bottom) {
            Span(r.left + inset + ox, r.right - inset + ox, oy, v);
            continue;
        }
        const int di = std::min(y - inner.top, inner.bottom - 1 - y);
        const int innerInset = CornerInset(di, innerRadius);
        Span(r.left + inset + ox, inner.left + innerInset + ox, oy, v);
        Span(inner.right - innerInset + ox, r.right - inset + ox, oy, v);
    }
}

void SurfacePainter::HorizontalGradient(const gfx::Rect& r, gfx::Color from, gfx::Color to, int radius)
{
    if (r.IsEmpty()) return;
    radius = std::clamp(radius, 0, std::min(r.Width(), r.Height()) / 2);
    const gfx::Rect rect = ToSurface(r).Intersected(ctx_.clip);
    if (rect.IsEmpty()) return;
    // Mix fractions run from 0 to span across the columns. Width 11 gives span 10, so the left
    // column is `from` and the right one is `to`. The max keeps width 1 from dividing by zero.
    const int span = std::max(1, r.Width() - 1);
    for (int y = rect.top; y < rect.bottom; ++y) {
        // Rows run in surface space; cy converts back to client space for the corner inset.
        const int cy = y - ctx_.origin.y;
        const int inset = CornerInset(std::min(cy - r.top, r.bottom - 1 - cy), radius);
        const int x0 = std::max(rect.left, r.left + inset + ctx_.origin.x);
        const int x1 = std::min(rect.right, r.right - inset + ctx_.origin.x);
        std::uint32_t* row = ctx_.surface.Row(y);
        for (int x = x0; x < x1; ++x) row[x] = gfx::ToArgb(Mix(from, to, x - ctx_.origin.x - r.left, span));
    }
}

void SurfacePainter::DrawPicture(const gfx::Picture& picture, const gfx::Rect& dest)
{
    // Only 24-bit BGR pictures are drawn; other formats leave the surface untouched.
    if (picture.IsEmpty() || dest.IsEmpty() || picture.Format() != gfx::PixelFormat::Bgr24) return;
    const gfx::Rect d = ToSurface(dest);
    const gfx::Rect rect = d.Intersected(ctx_.clip);
    const std::int64_t pw = picture.Width(), ph = picture.Height();
    for (int y = rect.top; y < rect.bottom; ++y) {
        // Picks the nearest source row. For example, dest height 20, picture height 10 and dest
        // row 5 read source row 2. The 64-bit products keep large sizes from overflowing.
        const int sy = static_cast<int>((y - d.top) * ph / d.Height());
        const gfx::Bgr* src = picture.BgrRow(sy);
        const std::uint8_t* alpha = picture.HasAlpha() ? picture.AlphaRow(sy) : nullptr;
        std::uint32_t* row = ctx_.surface.Row(y);
        for (int x = rect.left; x < rect.right; ++x) {
            const int sx = static_cast<int>((x - d.left) * pw / d.Width());
            const gfx::Bgr p = src[sx];
            const unsigned a = alpha ? alpha[sx] : 255u;
            // Opaque pixels are copied, fully transparent ones skipped and the rest blended with
            // MixLevel over the pixel below; the result is always written opaque.
            if (a == 255) {
                row[x] = 0xFF000000u | unsigned(p.r) << 16 | unsigned(p.g) << 8 | p.b;
            } else if (a != 0) {
                const std::uint32_t under = row[x];
                row[x] = 0xFF000000u | gfx::MixLevel(p.r, under >> 16 & 0xFF, a) << 16 |
                         gfx::MixLevel(p.g, under >> 8 & 0xFF, a) << 8 | gfx::MixLevel(p.b, under & 0xFF, a);
            }
        }
    }
}

void SurfacePainter::Text(gfx::Point p, const Font& font, std::string_view text)
{
    // The renderer gets surface coordinates and the clip, and clips the glyphs itself.
    ctx_.text.Draw(ctx_.surface, ctx_.clip, p + ctx_.origin, font, text);
}

} // namespace ix::ui
