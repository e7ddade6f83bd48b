#include "gfx/ops/Rotate.h"

#include "gfx/Turn.h"
#include "gfx/ops/SelectedArea.h"
#include "gfx/ops/ThroughSelection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ix::gfx {

namespace {

struct Turn {
    double cos = 1.0, sin = 0.0;
};

Turn TurnOf(double degrees)
{
    const double t = degrees * std::numbers::pi / 180.0;
    Turn turn{std::cos(t), std::sin(t)};
    // Quarter turns exactly, so 90 and 180 degrees lose nothing to rounding.
    if (std::abs(turn.cos) < 1e-12) turn.cos = 0.0;
    if (std::abs(turn.sin) < 1e-12) turn.sin = 0.0;
    return turn;
}

int Side(double length) { return std::max(1, static_cast<int>(std::ceil(length - 1e-9))); }

} // namespace

Picture Rotated(const Picture& source, double degrees, bool antialias, Color background)
{
    if (source.IsEmpty() || !std::isfinite(degrees) || degrees == 0.0) return source;
    Picture scratch;
    const Picture& src = AsColour(source, scratch);
    const Turn t = TurnOf(degrees);
    const double w = src.Width();
    const double h = src.Height();
    const double ac = std::abs(t.cos);
    const double as = std::abs(t.sin);
    const Size size{Side(w * ac + h * as), Side(w * as + h * ac)};
    // The turn itself (bilinear with antialiased edges, or nearest) about the box's middle;
    // its coverage then lays the turned picture over the background, in place.
    Picture out;
    TurnInto(src, TurnPlacement{size.width / 2.0, size.height / 2.0, w, h}, degrees, Rect::FromSize(size),
             antialias ? TurnFilter::Smooth : TurnFilter::Nearest, out);
    out.SetDpi(src.DpiX(), src.DpiY());
    const Bgr back = background.ToBgr();
    for (int y = 0; y < size.height; ++y) {
        Bgr* row = out.BgrRow(y);
        const std::uint8_t* cover = out.AlphaRow(y);
        for (int x = 0; x < size.width; ++x)
            if (cover[x] != 255) row[x] = cover[x] == 0 ? back : MixBgr(back, row[x], cover[x]);
    }
    if (!src.HasAlpha()) out.RemoveAlpha();
    return out;
}

void Rotate(Picture& picture, double degrees, bool antialias, Color background)
{
    if (picture.IsEmpty() || !std::isfinite(degrees) || degrees == 0.0) return;
    picture = Rotated(picture, degrees, antialias, background);
}

void RotateSelected(Picture& picture, double degrees, bool antialias, Color background, const SelectedArea& area)
{
    if (area.IsWhole()) {
        Rotate(picture, degrees, antialias, background);
        return;
    }
    const Rect box = area.Box(picture.Dimensions());
    if (box.IsEmpty() || !std::isfinite(degrees) || degrees == 0.0) return;
    EnsureColourPicture(picture);
    const Picture turned = Rotated(CroppedRect(picture, box), degrees, antialias, background);
    // The turned box centred on the box again; a quarter turn of an oblong box leaves
    // parts of it uncovered.
    Picture kept(box.Dimensions(), background);
    const Point shift{(turned.Width() - box.Width()) / 2, (turned.Height() - box.Height()) / 2};
    for (int y = 0; y < box.Height(); ++y) {
        const int sy = y + shift.y;
        if (sy < 0 || sy >= turned.Height()) continue;
        Bgr* row = kept.BgrRow(y);
        const Bgr* from = turned.BgrRow(sy);
        for (int x = std::max(0, -shift.x); x < box.Width() && x + shift.x < turned.Width(); ++x)
            row[x] = from[x + shift.x];
    }
    MergeThroughSelection(picture, kept, box.TopLeft(), area);
}

Size LargestUprightSize(Size size, double degrees)
{
    if (size.IsEmpty()) return {0, 0};
    const Turn t = TurnOf(degrees);
    const double w = size.width, h = size.height;
    const double s = std::abs(t.sin), c = std::abs(t.cos);
    const bool wide = w >= h;
    const double longSide = wide ? w : h, shortSide = wide ? h : w;
    double rw = w, rh = h;
    if (shortSide <= 2.0 * s * c * longSide || std::abs(s - c) < 1e-10) {
        // Half-constrained: two corners of the rectangle touch the longer sides.
        const double x = 0.5 * shortSide;
        rw = wide ? x / s : x / c;
        rh = wide ? x / c : x / s;
    } else {
        // Fully constrained: all four corners touch the turned sides.
        const double c2 = c * c - s * s;
        rw = (w * c - h * s) / c2;
        rh = (h * c - w * s) / c2;
    }
    const auto side = [](double v) { return std::max(1, static_cast<int>(std::floor(v + 1e-9))); };
    return {side(rw), side(rh)};
}

void RotateAndCrop(Picture& picture, double degrees, bool antialias)
{
    if (picture.IsEmpty() || !std::isfinite(degrees) || degrees == 0.0) return;
    Size keep = LargestUprightSize(picture.Dimensions(), degrees);
    // Interpolated border pixels still carry some of the background: keep clear of them.
    if (antialias && TurnOf(degrees).sin != 0.0 && TurnOf(degrees).cos != 0.0)
        keep = {std::max(1, keep.width - 2), std::max(1, keep.height - 2)};
    Picture turned = Rotated(picture, degrees, antialias, colors::White);
    const Point at{(turned.Width() - keep.width) / 2, (turned.Height() - keep.height) / 2};
    Picture out(keep);
    out.SetDpi(turned.DpiX(), turned.DpiY());
    if (turned.HasAlpha()) out.EnsureAlpha(255);
    for (int y = 0; y < keep.height; ++y) {
        const Bgr* from = turned.BgrRow(y + at.y) + at.x;
        std::copy(from, from + keep.width, out.BgrRow(y));
        if (turned.HasAlpha()) {
            const std::uint8_t* a = turned.AlphaRow(y + at.y) + at.x;
            std::copy(a, a + keep.width, out.AlphaRow(y));
        }
    }
    picture = std::move(out);
}

} // namespace ix::gfx
