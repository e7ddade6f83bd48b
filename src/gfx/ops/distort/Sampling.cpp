/*
 * Reads a 24-bit picture between pixel centres, blending the four nearest pixels by distance in
 * each channel.
 */
#include "gfx/ops/distort/Sampling.h"

#include <algorithm>
#include <cmath>

namespace ix::gfx {

Bgr SampleBilinear(const Picture& picture, double x, double y)
{
    // Subtracting 0.5 puts pixel centres on integers, and clamping makes reads past an edge repeat
    // the edge pixel. Example: x = 3.75 gives fx = 3.25, x0 = 3, wx = 0.25.
    const double fx = std::clamp(x - 0.5, 0.0, picture.Width() - 1.0);
    const double fy = std::clamp(y - 0.5, 0.0, picture.Height() - 1.0);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, picture.Width() - 1), y1 = std::min(y0 + 1, picture.Height() - 1);
    const double wx = fx - x0, wy = fy - y0;
    const Bgr a = picture.BgrRow(y0)[x0], b = picture.BgrRow(y0)[x1];
    const Bgr c = picture.BgrRow(y1)[x0], d = picture.BgrRow(y1)[x1];
    const auto mix = [&](std::uint8_t p, std::uint8_t q, std::uint8_t r, std::uint8_t s) {
        const double top = p + (q - p) * wx, bottom = r + (s - r) * wx;
        // Adding 0.5 before truncation rounds to the nearest byte.
        return static_cast<std::uint8_t>(std::clamp(top + (bottom - top) * wy + 0.5, 0.0, 255.0));
    };
    return Bgr{mix(a.b, b.b, c.b, d.b), mix(a.g, b.g, c.g, d.g), mix(a.r, b.r, c.r, d.r)};
}

} // namespace ix::gfx
