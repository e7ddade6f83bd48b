#include "gfx/codecs/CieLab.h"

#include <algorithm>
#include <cmath>

namespace ix::gfx::codecs {

namespace {

// D50, the white of the profile connection space.
constexpr double kWhiteX = 0.9642, kWhiteY = 1.0, kWhiteZ = 0.8249;

double InverseLabCurve(double t)
{
    constexpr double kDelta = 6.0 / 29.0;
    return t > kDelta ? t * t * t : 3 * kDelta * kDelta * (t - 4.0 / 29.0);
}

std::uint8_t Encoded(double linear)
{
    const double v = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

} // namespace

Bgr LabToBgr(double lightness, double a, double b)
{
    const double fy = (lightness + 16) / 116;
    const double x = kWhiteX * InverseLabCurve(fy + a / 500);
    const double y = kWhiteY * InverseLabCurve(fy);
    const double z = kWhiteZ * InverseLabCurve(fy - b / 200);
    // XYZ (D50) to linear sRGB: the inverse of sRGB's primaries adapted to D50.
    const double r = 3.1338561 * x - 1.6168667 * y - 0.4906146 * z;
    const double g = -0.9787684 * x + 1.9161415 * y + 0.0334540 * z;
    const double bl = 0.0719453 * x - 0.2289914 * y + 1.4052427 * z;
    return Bgr{Encoded(bl), Encoded(g), Encoded(r)};
}

} // namespace ix::gfx::codecs
