/*
 * Paints a ruler in layers: a background fill, short ticks, longer labelled ticks, then grip
 * triangles. PixelOf maps every unit value to a pixel along the ruler. Paint stops after the fill
 * on a degenerate size or scale. Each tick series goes through `walk`, which lists the multiples
 * of a frequency that fall in view and refuses any series with more ticks than the ruler has
 * pixels.
 */
#include "ui/Ruler.h"

#include "ui/SurfacePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ix::ui {
namespace {

// Finite and strictly positive, so NaN, infinities, zero and negatives all fail.
bool Usable(double v) { return std::isfinite(v) && v > 0; }

} // namespace

Ruler::Ruler(std::string name) : Control(std::move(name))
{
    SetColor(gfx::colors::Gray);
    ui::Font f = Font();
    f.color = gfx::colors::White;
    f.height = 15;
    SetFont(f);
    SetSize({200, 30});
}

std::string Ruler::LabelText(double unit)
{
    if (!std::isfinite(unit)) return {};
    const double rounded = std::round(unit);
    // Values within 1e-9 of an integer print without a fraction, so 100.0000000001 prints as 100.
    // The 1e15 bound keeps the cast to long long in range.
    if (std::fabs(unit - rounded) < 1e-9 && std::fabs(rounded) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(rounded));
        return buf;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", unit);
    std::string s = buf;
    // %.6g writes the C locale's decimal separator, so any comma becomes a point.
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

double Ruler::PixelOf(double unit) const
{
    const double along = (unit - viewPosition_) * dotsPerUnit_;
    if (!inverted_) return along;
    const int length = orientation_ == Orientation::Horizontal ? Width() : Height();
    // For example, with width 200, inverted, ViewPosition 0 and DotsPerUnit 1, unit 0 lands on
    // pixel 199 and unit 10 on pixel 189.
    return length - 1 - along;
}

void Ruler::Paint(PaintContext& ctx)
{
    SurfacePainter p(ctx);
    p.Fill(ClientRect(), Color());
    const bool horizontal = orientation_ == Orientation::Horizontal;
    const int length = horizontal ? Width() : Height();
    const int depth = horizontal ? Height() : Width();
    if (length <= 0 || depth <= 0 || !Usable(dotsPerUnit_) || !std::isfinite(viewPosition_)) return;
    const gfx::Color ink = Font().color;

    // A tick of `size` pixels at pixel offset `at` along the ruler.
    auto tick = [&](int at, int size) {
        // A tick starts at depth - size so it reaches the far edge, or at 0 on an inverted ruler.
        const int from = inverted_ ? 0 : depth - size;
        if (horizontal)
            p.VLine(at, from, from + size, ink);
        else
            p.HLine(from, from + size, at, ink);
    };
    auto walk = [&](double frequency, auto&& each) {
        // Spacings under two pixels would draw a solid band and make the loop long, so that series
        // is skipped.
        if (!Usable(frequency) || frequency * dotsPerUnit_ < 2.0) return;
        const double firstIndex = std::ceil(viewPosition_ / frequency);
        // For example, ViewPosition 5, length 200, DotsPerUnit 1 and frequency 10 give indices 1
        // through 20, which are units 10 to 200.
        const double lastIndex = std::floor((viewPosition_ + length / dotsPerUnit_) / frequency);
        if (!std::isfinite(firstIndex) || !std::isfinite(lastIndex) || lastIndex - firstIndex > length) return;
        // Count with an integer: near huge positions k + 1 == k in doubles.
        const long long count = static_cast<long long>(lastIndex - firstIndex);
        for (long long i = 0; i <= count; ++i) {
            const double unit = (firstIndex + static_cast<double>(i)) * frequency;
            const double px = std::floor(PixelOf(unit));
            // Only pixels from -1 to length go on to be drawn; the painter clips whatever part of
            // the tick still falls outside.
            if (px < -1 || px > length) continue;
            each(unit, static_cast<int>(px));
        }
    };

    walk(tickFrequency_, [&](double, int at) { tick(at, std::max(1, depth / 4)); });
    walk(labelFrequency_, [&](double unit, int at) {
        tick(at, std::max(1, depth / 2));
        const std::string text = LabelText(unit);
        const TextMetrics m = p.Measure(Font(), text);
        // The number sits on the side its unit's span lies on: after the tick, or before
        // it on an inverted ruler, whose units grow towards the start.
        if (horizontal)
            p.Text({inverted_ ? at - 1 - m.width : at + 2, inverted_ ? depth - m.height : 0}, Font(), text);
        else
            p.Text({inverted_ ? depth - m.width - 1 : 1, inverted_ ? at - m.height : at + 1}, Font(), text);
    });

    // The grip height is held to [0, depth], so a negative MaxGripHeight draws no grips.
    const int gripHeight = std::min(std::max(0, maxGripHeight_), depth);
    for (double g : grips_) {
        if (!std::isfinite(g)) continue;
        const double px = PixelOf(g);
        // A grip whose point lies just outside the ruler is still drawn while its base could reach
        // into it.
        if (px < -gripBase_ - 1 || px > length + gripBase_ + 1) continue;
        const int at = static_cast<int>(std::floor(px));
        for (int row = 0; row < gripHeight; ++row) {
            // Row 0 is the point at the ruler's inner edge; the base is gripHeight away.
            const int half = gripHeight > 1 ? gripBase_ * row / (gripHeight - 1) : gripBase_;
            // Row 0 lies on the edge the ticks grow from.
            const int y = inverted_ ? row : depth - 1 - row;
            if (horizontal)
                p.HLine(at - half, at + half + 1, y, ink);
            else
                p.VLine(y, at - half, at + half + 1, ink);
        }
    }
}

} // namespace ix::ui
