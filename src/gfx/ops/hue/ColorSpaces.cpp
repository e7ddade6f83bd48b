/*
 * Converts 8-bit colours to and from HSL and HSV. Both directions share one hue formula and one
 * routine that builds channels from hue and chroma, so the two models differ only in how
 * saturation and the third component are found, and in the amount added to every channel on the
 * way back.
 */
#include "gfx/ops/hue/ColorSpaces.h"

#include <algorithm>
#include <cmath>

namespace ix::gfx {

namespace {

// Rounds to nearest and clamps, so a value a little over 1 from floating error still gives 255.
std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0), 0L, 255L)); }

// The hue of a colour whose largest and smallest channels are `max` and `min`.
double Hue(double r, double g, double b, double max, double min)
{
    const double d = max - min;
    // A grey has no hue; 0 is returned.
    if (d <= 0) return 0;
    double h = 0;
    // When two channels tie for the largest, red is tested first, then green.
    if (max == r)
        h = std::fmod((g - b) / d, 6.0);
    else if (max == g)
        h = (b - r) / d + 2.0;
    else
        h = (r - g) / d + 4.0;
    h *= 60.0;
    // The red sector can be negative: g = 0, b = 0.5, r = 1 gives −30, returned as 330.
    return h < 0 ? h + 360.0 : h;
}

// A colour from its hue, chroma and the amount added to every channel.
Bgr FromHueChroma(double h, double chroma, double add)
{
    h = std::fmod(h, 360.0);
    if (h < 0) h += 360.0;
    const double hp = h / 60.0;
    // x is the middle channel before the add: hp = 1.5 gives chroma·0.5.
    const double x = chroma * (1 - std::abs(std::fmod(hp, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hp)) {
    case 0: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    // hp lies in [0, 6), so the default is sector 5.
    default: r = chroma, b = x; break;
    }
    return Bgr{Byte(b + add), Byte(g + add), Byte(r + add)};
}

} // namespace

HueColor RgbToHsl(Bgr p)
{
    const double r = p.r / 255.0, g = p.g / 255.0, b = p.b / 255.0;
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    const double l = (max + min) / 2;
    const double d = max - min;
    // r = 1, g = b = 0 gives l = 0.5, d = 1, s = 1.
    const double s = d <= 0 ? 0 : d / (1 - std::abs(2 * l - 1));
    return {Hue(r, g, b, max, min), std::clamp(s, 0.0, 1.0), l};
}

Bgr HslToRgb(const HueColor& c)
{
    const double l = std::clamp(c.l, 0.0, 1.0), s = std::clamp(c.s, 0.0, 1.0);
    const double chroma = (1 - std::abs(2 * l - 1)) * s;
    return FromHueChroma(c.h, chroma, l - chroma / 2);
}

HueColor RgbToHsv(Bgr p)
{
    const double r = p.r / 255.0, g = p.g / 255.0, b = p.b / 255.0;
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    return {Hue(r, g, b, max, min), max <= 0 ? 0 : (max - min) / max, max};
}

Bgr HsvToRgb(const HueColor& c)
{
    const double v = std::clamp(c.l, 0.0, 1.0), s = std::clamp(c.s, 0.0, 1.0);
    const double chroma = v * s;
    return FromHueChroma(c.h, chroma, v - chroma);
}

} // namespace ix::gfx
