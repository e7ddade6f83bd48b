// ColorSpaces: conversions between 8-bit RGB and the hue-based models the colour effects
// work in. Hue is in degrees [0, 360); saturation, lightness and value in [0, 1].
#pragma once

#include "gfx/Color.h"

namespace ix::gfx {

struct HueColor {
    double h = 0, s = 0, l = 0; // l is the lightness (HSL) or the value (HSV)
};

HueColor RgbToHsl(Bgr p);
Bgr HslToRgb(const HueColor& c);
HueColor RgbToHsv(Bgr p);
Bgr HsvToRgb(const HueColor& c);

} // namespace ix::gfx
