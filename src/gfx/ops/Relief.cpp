#include "gfx/ops/Relief.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace ix::gfx {

namespace {

// The pixel at (x, y), edges repeated.
Bgr At(const Picture& p, int x, int y)
{
    return p.BgrRow(std::clamp(y, 0, p.Height() - 1))[std::clamp(x, 0, p.Width() - 1)];
}

} // namespace

void BumpMap(Picture& picture, int azimuth, int elevation, int depth, const SelectedArea& area)
{
    if (picture.IsEmpty()) return;
    EnsureColourPicture(picture);
    const int w = picture.Width(), h = picture.Height();
    std::vector<float> height(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const Bgr* row = picture.BgrRow(y);
        for (int x = 0; x < w; ++x) height[static_cast<std::size_t>(y) * w + x] = LuminanceF(row[x]) / 255.0f;
    }
    const auto H = [&](int x, int y) {
        return height[static_cast<std::size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)];
    };
    const double az = azimuth * std::numbers::pi / 180.0;
    const double el = std::clamp(elevation, 1, 90) * std::numbers::pi / 180.0;
    const double lx = std::cos(az) * std::cos(el), ly = -std::sin(az) * std::cos(el), lz = std::sin(el);
    const double scale = std::clamp(depth, 1, 20) * 2.0;
    MapSelected(picture, area, [&](Bgr p, int x, int y) {
        const double nx = -(H(x + 1, y) - H(x - 1, y)) * scale;
        const double ny = -(H(x, y + 1) - H(x, y - 1)) * scale;
        const double shade = std::max(0.0, (nx * lx + ny * ly + lz) / std::sqrt(nx * nx + ny * ny + 1.0)) / lz;
        const auto lit = [shade](std::uint8_t c) {
            return static_cast<std::uint8_t>(std::clamp(c * shade + 0.5, 0.0, 255.0));
        };
        return Bgr{lit(p.b), lit(p.g), lit(p.r)};
    });
}

void UserFilter(Picture& picture, const std::array<int, 9>& kernel, int divisor, int bias, const SelectedArea& area)
{
    if (picture.IsEmpty()) return;
    EnsureColourPicture(picture);
    const Picture src = picture;
    const int d = divisor == 0 ? 1 : divisor;
    MapSelected(picture, area, [&](Bgr, int x, int y) {
        int b = 0, g = 0, r = 0;
        for (int k = 0; k < 9; ++k) {
            const Bgr q = At(src, x + k % 3 - 1, y + k / 3 - 1);
            b += kernel[static_cast<std::size_t>(k)] * q.b;
            g += kernel[static_cast<std::size_t>(k)] * q.g;
            r += kernel[static_cast<std::size_t>(k)] * q.r;
        }
        const auto out = [&](int v) { return static_cast<std::uint8_t>(std::clamp(v / d + bias, 0, 255)); };
        return Bgr{out(b), out(g), out(r)};
    });
}

} // namespace ix::gfx
