#include "gfx/ops/Distort.h"

#include "gfx/ops/Sampling.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace ix::gfx {

void Lens(Picture& picture, int strength, int radius, int cx, int cy, const SelectedArea& area)
{
    const int s = std::clamp(strength, -100, 100);
    if (picture.IsEmpty() || s == 0) return;
    EnsureColourPicture(picture);
    const Picture src = picture;
    const double r = std::min(picture.Width(), picture.Height()) / 2.0 * std::clamp(radius, 1, 100) / 100.0;
    const double ox = picture.Width() * std::clamp(cx, 0, 100) / 100.0;
    const double oy = picture.Height() * std::clamp(cy, 0, 100) / 100.0;
    const double power = std::pow(2.0, s / 100.0);
    MapSelected(picture, area, [&](Bgr p, int x, int y) {
        const double dx = x + 0.5 - ox, dy = y + 0.5 - oy;
        const double d = std::hypot(dx, dy) / r;
        if (d >= 1.0 || d <= 0.0) return p;
        const double scale = std::pow(d, power) / d;
        return SampleBilinear(src, ox + dx * scale, oy + dy * scale);
    });
}

void Wave(Picture& picture, int amplitude, int wavelength, int phase, WaveDirection direction, const SelectedArea& area)
{
    if (picture.IsEmpty() || amplitude == 0) return;
    EnsureColourPicture(picture);
    const Picture src = picture;
    const double a = std::clamp(amplitude, -1000, 1000);
    const double k = 2 * std::numbers::pi / std::max(2, wavelength);
    const double start = phase * std::numbers::pi / 180.0;
    // The shift depends on the row (or the column) only: one sine each, not one per pixel.
    const bool across = direction == WaveDirection::Horizontal;
    std::vector<double> shift(static_cast<std::size_t>(across ? picture.Height() : picture.Width()));
    for (std::size_t i = 0; i < shift.size(); ++i) shift[i] = a * std::sin(k * static_cast<double>(i) + start);
    MapSelected(picture, area, [&](Bgr, int x, int y) {
        if (across) return SampleBilinear(src, x + 0.5 + shift[static_cast<std::size_t>(y)], y + 0.5);
        return SampleBilinear(src, x + 0.5, y + 0.5 + shift[static_cast<std::size_t>(x)]);
    });
}

} // namespace ix::gfx
