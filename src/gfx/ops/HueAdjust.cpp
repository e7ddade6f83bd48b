#include "gfx/ops/HueAdjust.h"

#include "gfx/ops/ColorSpaces.h"

#include <algorithm>
#include <cstdint>
#include <vector>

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
    const auto adjust = [&](Bgr p) {
        HueColor c = model == HueModel::Hsl ? RgbToHsl(p) : RgbToHsv(p);
        c.h += hue;
        c.s = Shift(c.s, saturation);
        c.l = Shift(c.l, lightness);
        return model == HueModel::Hsl ? HslToRgb(c) : HsvToRgb(c);
    };
    // The result depends on the colour alone, and neighbouring pixels repeat colours: the
    // last result of each of 64K colour slots is kept (a slot's key is the colour + 1, so
    // an empty slot matches none).
    struct Slot {
        std::uint32_t key = 0;
        Bgr out{};
    };
    std::vector<Slot> recent(std::size_t{1} << 16);
    MapSelected(picture, area, [&](Bgr p, int, int) {
        const std::uint32_t key = (p.b | p.g << 8 | p.r << 16) + 1u;
        Slot& slot = recent[(key * 0x9E3779B1u) >> 16];
        if (slot.key != key) slot = {key, adjust(p)};
        return slot.out;
    });
}

} // namespace ix::gfx
