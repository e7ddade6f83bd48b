#include "gfx/ops/HueAdjust.h"

#include "gfx/ops/ColorSpaces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ix::gfx {

namespace {

double Shift(double v, int amount)
{
    const double a = std::clamp(amount, -100, 100) / 100.0;
    return a < 0 ? v * (1 + a) : v + (1 - v) * a;
}

// The colour of a pixel splits into what its largest and smallest channels decide (the
// saturation and lightness or value, so the chroma and grey level of the result) and what
// the position of the middle channel between them decides (the hue). Both are tabled per
// call: the first per (largest, smallest) pair, worked out exactly as the colour models
// do; the second per (which channel is largest, spread, signed difference of the other
// two), as the turned hue in sixths of the circle. A pixel then costs two look-ups and
// one multiplication.
class HueTables {
public:
    HueTables(HueModel model, int hue, int saturation, int lightness) : levels_(256 * 257 / 2), hues_(3 * 65536)
    {
        for (int max = 0; max < 256; ++max)
            for (int min = 0; min <= max; ++min) {
                const auto hi = static_cast<std::uint8_t>(max), lo = static_cast<std::uint8_t>(min);
                const Bgr p{lo, lo, hi};
                HueColor c = model == HueModel::Hsl ? RgbToHsl(p) : RgbToHsv(p);
                const double l = std::clamp(Shift(c.l, lightness), 0.0, 1.0),
                             s = std::clamp(Shift(c.s, saturation), 0.0, 1.0);
                const double chroma = model == HueModel::Hsl ? (1 - std::abs(2 * l - 1)) * s : l * s;
                const double add = model == HueModel::Hsl ? l - chroma / 2 : l - chroma;
                levels_[Pair(max, min)] = {static_cast<float>(chroma * 255), static_cast<float>(add * 255 + 0.5),
                                           Byte(chroma + add), Byte(add)};
            }
        // The turned hue of every case, from a colour of that case with its smallest channel 0.
        for (int largest = 0; largest < 3; ++largest)
            for (int d = 0; d < 256; ++d)
                for (int diff = -d; diff <= d; ++diff) {
                    const auto one = static_cast<std::uint8_t>(std::max(diff, 0)),
                               other = static_cast<std::uint8_t>(std::max(-diff, 0)),
                               top = static_cast<std::uint8_t>(d);
                    // diff is g - b, b - r or r - g for red, green or blue largest.
                    const Bgr p = largest == 0   ? Bgr{other, one, top}
                                  : largest == 1 ? Bgr{one, top, other}
                                                 : Bgr{top, other, one};
                    double h = std::fmod(RgbToHsv(p).h + hue, 360.0);
                    if (h < 0) h += 360.0;
                    hues_[Case(largest, d, diff)] = static_cast<float>(h / 60.0);
                }
    }

    Bgr operator()(Bgr p) const
    {
        const int b = p.b, g = p.g, r = p.r;
        const int max = std::max({b, g, r}), min = std::min({b, g, r});
        // Which channel is largest, as the hue takes it (red before green before blue).
        const int largest = r == max ? 0 : g == max ? 1 : 2;
        const int diff = largest == 0 ? g - b : largest == 1 ? b - r : r - g;
        const Levels& v = levels_[Pair(max, min)];
        const float hp = hues_[Case(largest, max - min, diff)];
        const int sector = std::min(static_cast<int>(hp), 5);
        const float towards = 1.0f - std::abs(hp - static_cast<float>(sector & 6) - 1.0f);
        const float middle = std::clamp(v.chroma * towards + v.add, 0.0f, 255.0f);
        const std::uint8_t c[3] = {v.lo, static_cast<std::uint8_t>(middle), v.hi};
        const std::uint8_t* at = kOrder[static_cast<std::size_t>(sector)].data();
        return Bgr{c[at[0]], c[at[1]], c[at[2]]};
    }

private:
    struct Levels {
        float chroma = 0, add = 0; // in levels; add with the half for rounding
        std::uint8_t hi = 0, lo = 0;
    };
    // Per sixth of the hue circle: which of (lowest, middle, highest) blue, green and red take.
    static constexpr std::array<std::array<std::uint8_t, 3>, 6> kOrder = {
        {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {2, 1, 0}, {2, 0, 1}, {1, 0, 2}}};

    static std::uint8_t Byte(double v)
    {
        return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0), 0L, 255L));
    }
    static std::size_t Pair(int max, int min) { return static_cast<std::size_t>(max * (max + 1) / 2 + min); }
    static std::size_t Case(int largest, int d, int diff)
    {
        return static_cast<std::size_t>(largest * 65536 + d * d + diff + d);
    }

    std::vector<Levels> levels_;
    std::vector<float> hues_;
};

} // namespace

void HueAdjust(Picture& picture, HueModel model, int hue, int saturation, int lightness, const SelectedArea& area)
{
    if (hue % 360 == 0 && saturation == 0 && lightness == 0) return;
    const HueTables adjust(model, hue, saturation, lightness);
    MapSelected(picture, area, [&](Bgr p, int, int) { return adjust(p); });
}

} // namespace ix::gfx
