#include "gfx/ops/HueAdjust.h"

#include "gfx/ops/ColorSpaces.h"

#include <algorithm>

namespace ix::gfx {

namespace {

double Shift(double v, int amount)
{
    const double a = std::clamp(amount, -100, 100) / 100.0;
    return a < 0 ? v * (1 + a) : v + (1 - v) * a;
}

} // namespace

void HueAdjust(Picture& picture, HueModel model, int hue, int saturation, int lightness, const SelectedArea& area)
{
    if (hue % 360 == 0 && saturation == 0 && lightness == 0) return;
    MapSelected(picture, area, [&](Bgr p, int, int) {
        HueColor c = model == HueModel::Hsl ? RgbToHsl(p) : RgbToHsv(p);
        c.h += hue;
        c.s = Shift(c.s, saturation);
        c.l = Shift(c.l, lightness);
        return model == HueModel::Hsl ? HslToRgb(c) : HsvToRgb(c);
    });
}

} // namespace ix::gfx
