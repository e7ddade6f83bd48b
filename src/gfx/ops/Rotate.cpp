#include "gfx/ops/Rotate.h"

#include "gfx/Turn.h"
#include "gfx/ops/SelectedArea.h"
#include "gfx/ops/ThroughSelection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// The size of the box that just holds the picture turned.
Size TurnedSize(const Picture& src, double degrees)
{
    const Turn t = TurnOf(degrees);
    const double w = src.Width(), h = src.Height(), ac = std::abs(t.cos), as = std::abs(t.sin);
    return {Side(w * ac + h * as), Side(w * as + h * ac)};
}

// The pixels `part` of the picture turned about the middle of a `box`-sized box (bilinear
// with antialiased edges, or nearest), laid over the background by their coverage.
Picture TurnedPart(const Picture& src, double degrees, Size box, const Rect& part, bool antialias, Color background)
{
    Picture out = TurnedOver(src,
                             TurnPlacement{box.width / 2.0, box.height / 2.0, static_cast<double>(src.Width()),
                                           static_cast<double>(src.Height())},
                             degrees, part, antialias ? TurnFilter::Smooth : TurnFilter::Nearest, background);
    out.SetDpi(src.DpiX(), src.DpiY());
    return out;
}

} // namespace

Picture Rotated(const Picture& source, double degrees, bool antialias, Color background)
{
    if (source.IsEmpty() || !std::isfinite(degrees) || degrees == 0.0) return source;
    Picture scratch;
    const Picture& src = AsColour(source, scratch);
    const Size size = TurnedSize(src, degrees);
    return TurnedPart(src, degrees, size, Rect::FromSize(size), antialias, background);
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
    // Only the kept rectangle of the turned box is computed.
    Picture scratch;
    const Picture& src = AsColour(picture, scratch);
    const Size box = TurnedSize(src, degrees);
    const Point at{(box.width - keep.width) / 2, (box.height - keep.height) / 2};
    Picture out = TurnedPart(src, degrees, box, Rect{at.x, at.y, at.x + keep.width, at.y + keep.height}, antialias,
                             colors::White);
    picture = std::move(out);
}

} // namespace ix::gfx
