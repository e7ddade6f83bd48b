#include "gfx/ops/HueAdjust.h"

#include "gfx/Parallel.h"
#include "gfx/ops/hue/ColorSpaces.h"
#include "gfx/ops/rows/Deinterleave.h"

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

// Below this many pixels in the box, making the tables would take longer than working out
// each pixel through the colour models.
constexpr std::int64_t kTablesFrom = 1 << 15;
// A pixel's work through the tables, for the parallel pool's threshold.
constexpr std::int64_t kHueTablePixelCost = 6;
// A table entry's work through the colour model, likewise.
constexpr std::int64_t kEntryCost = 40;

// The colour of a pixel splits into what its largest and smallest channels decide (the
// saturation and lightness or value, so the chroma and grey level of the result) and what
// the position of the middle channel between them decides (the hue). Both are tabled per
// call: the first per (largest, smallest) pair, worked out exactly as the colour models
// do; the second per (which channel is largest, spread, signed difference of the other
// two), as the turned hue in sixths of the circle. A pixel then costs two look-ups and
// one multiplication.
class HueTables {
public:
    // Every entry is worked out on its own: the tables are made in parallel bands, of
    // largest levels for the pairs and of (largest channel, spread) for the hues.
    HueTables(HueModel model, int hue, int saturation, int lightness) : levels_(256 * 257 / 2), hues_(3 * 65536)
    {
        ParallelRows(256, 256 * kEntryCost, [&](int first, int end) {
            for (int max = first; max < end; ++max)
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
        });
        // The turned hue of every case, in sixths of the circle, worked out as the colour
        // models do for a colour of that case with its smallest channel 0: the middle
        // channel's share of the spread (-1 to 1) from the largest channel's sixth.
        const double turn = static_cast<double>(hue % 360 + 360);
        ParallelRows(3 * 256, 512 * kEntryCost, [&](int first, int end) {
            for (int row = first; row < end; ++row) {
                const int largest = row / 256, d = row % 256;
                const double spread = d / 255.0;
                for (int diff = -d; diff <= d; ++diff) {
                    const double one = std::max(diff, 0) / 255.0, other = std::max(-diff, 0) / 255.0;
                    double h = d == 0 ? 0.0 : ((one - other) / spread + 2.0 * largest) * 60.0;
                    if (h < 0) h += 360.0;
                    h = std::fmod(h + turn, 360.0);
                    hues_[Case(largest, d, diff)] = static_cast<float>(h / 60.0);
                }
            }
        });
    }

    // A pixel's two table entries: Pair(max, min) and Case(largest, max - min, diff).
    struct Index {
        std::uint32_t pair, hue;
    };

    static Index IndexOf(Bgr p)
    {
        const int b = p.b, g = p.g, r = p.r;
        const int max = std::max(std::max(b, g), r), min = std::min(std::min(b, g), r);
        // Which channel is largest, as the hue takes it (red before green before blue).
        const int largest = r == max ? 0 : g == max ? 1 : 2;
        const int diff = largest == 0 ? g - b : largest == 1 ? b - r : r - g;
        return {static_cast<std::uint32_t>(Pair(max, min)), static_cast<std::uint32_t>(Case(largest, max - min, diff))};
    }

    Bgr operator()(Index i) const
    {
        const Levels& v = levels_[i.pair];
        const float hp = hues_[i.hue];
        const int sector = std::min(static_cast<int>(hp), 5);
        const float towards = 1.0f - std::abs(hp - static_cast<float>(sector & 6) - 1.0f);
        // At most chroma + grey + a half: 255.5 levels, so only the top needs a bound.
        const int middle = std::min(static_cast<int>(v.chroma * towards + v.add), 255);
        // Lowest, middle and highest in one word, each channel shifted out of it.
        const std::uint32_t levels = v.lo | static_cast<std::uint32_t>(middle) << 8 | std::uint32_t{v.hi} << 16;
        const std::array<std::uint8_t, 3>& at = kShift[static_cast<std::size_t>(sector)];
        return Bgr{static_cast<std::uint8_t>(levels >> at[0]), static_cast<std::uint8_t>(levels >> at[1]),
                   static_cast<std::uint8_t>(levels >> at[2])};
    }

    // Room for the steps of a run of up to `width` pixels.
    struct Scratch {
        explicit Scratch(int width)
            : index(static_cast<std::size_t>(width)), hp(index.size()), chroma(index.size()), add(index.size()),
              ends(index.size()), middle(index.size()), sector(index.size())
        {
        }
        std::vector<Index> index;
        std::vector<float> hp, chroma, add;
        std::vector<std::uint32_t> ends; // lowest | highest << 16
        std::vector<std::int32_t> middle, sector;
    };

    // The table entries of a run of n pixels.
    static void Indices(const Bgr* row, int n, Index* index)
    {
        int x = 0;
#if defined(__SSE2__)
        // The indices of sixteen pixels at a time: every step fits 16-bit lanes.
        const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), two = _mm_set1_epi16(2);
        for (; x + 16 <= n; x += 16) {
            __m128i b8, g8, r8;
            Deinterleave(reinterpret_cast<const std::uint8_t*>(row + x), b8, g8, r8);
            const __m128i max8 = _mm_max_epu8(_mm_max_epu8(b8, g8), r8), min8 = _mm_min_epu8(_mm_min_epu8(b8, g8), r8);
            for (int half = 0; half < 2; ++half) {
                const auto widen = [&](__m128i v) {
                    return half == 0 ? _mm_unpacklo_epi8(v, zero) : _mm_unpackhi_epi8(v, zero);
                };
                const __m128i b = widen(b8), g = widen(g8), r = widen(r8), max = widen(max8), min = widen(min8);
                const __m128i isRed = _mm_cmpeq_epi16(r, max);
                const __m128i isGreen = _mm_andnot_si128(isRed, _mm_cmpeq_epi16(g, max));
                const __m128i isBlue = _mm_andnot_si128(_mm_or_si128(isRed, isGreen), _mm_set1_epi16(-1));
                const __m128i diff = _mm_or_si128(_mm_or_si128(_mm_and_si128(isRed, _mm_sub_epi16(g, b)),
                                                               _mm_and_si128(isGreen, _mm_sub_epi16(b, r))),
                                                  _mm_and_si128(isBlue, _mm_sub_epi16(r, g)));
                const __m128i largest = _mm_or_si128(_mm_and_si128(isGreen, one), _mm_and_si128(isBlue, two));
                const __m128i d = _mm_sub_epi16(max, min);
                // max (max + 1) / 2 + min and d² + diff + d, both below 2^16.
                const __m128i pair =
                    _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(max, _mm_add_epi16(max, one)), 1), min);
                const __m128i hue = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(d, d), diff), d);
                // Eight Index records {pair, largest << 16 | hue}, put together in lanes.
                static_assert(sizeof(Index) == 8);
                const __m128i pairLow = _mm_unpacklo_epi16(pair, zero), pairHigh = _mm_unpackhi_epi16(pair, zero);
                const __m128i hueLow = _mm_unpacklo_epi16(hue, largest), hueHigh = _mm_unpackhi_epi16(hue, largest);
                auto* to = reinterpret_cast<__m128i*>(index + x + 8 * half);
                _mm_storeu_si128(to, _mm_unpacklo_epi32(pairLow, hueLow));
                _mm_storeu_si128(to + 1, _mm_unpackhi_epi32(pairLow, hueLow));
                _mm_storeu_si128(to + 2, _mm_unpacklo_epi32(pairHigh, hueHigh));
                _mm_storeu_si128(to + 3, _mm_unpackhi_epi32(pairHigh, hueHigh));
            }
        }
#endif
        for (int i = x; i < n; ++i) index[i] = IndexOf(row[i]);
    }

    // A run of n pixels adjusted in place, in steps over the whole run so that the table
    // reads do not wait on one another and the arithmetic runs four lanes at a time.
    void Run(Bgr* row, int n, Scratch& scratch) const
    {
        Index* index = scratch.index.data();
        Indices(row, n, index);
        float* __restrict hp = scratch.hp.data();
        float* __restrict chroma = scratch.chroma.data();
        float* __restrict add = scratch.add.data();
        std::uint32_t* __restrict ends = scratch.ends.data();
        for (int i = 0; i < n; ++i) {
            const Levels& v = levels_[index[i].pair];
            hp[i] = hues_[index[i].hue];
            chroma[i] = v.chroma;
            add[i] = v.add;
            ends[i] = v.lo | std::uint32_t{v.hi} << 16;
        }
        std::int32_t* __restrict middle = scratch.middle.data();
        std::int32_t* __restrict sector = scratch.sector.data();
        int k = 0;
#if defined(__SSE2__)
        const __m128 unit = _mm_set1_ps(1.0f), five = _mm_set1_ps(5.0f), top = _mm_set1_ps(255.0f);
        const __m128 sign = _mm_set1_ps(-0.0f);
        for (; k + 4 <= n; k += 4) {
            const __m128 h = _mm_loadu_ps(hp + k);
            const __m128i s = _mm_cvttps_epi32(_mm_min_ps(h, five));
            const __m128 from = _mm_cvtepi32_ps(_mm_and_si128(s, _mm_set1_epi32(6)));
            const __m128 towards = _mm_sub_ps(unit, _mm_andnot_ps(sign, _mm_sub_ps(_mm_sub_ps(h, from), unit)));
            const __m128 m = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(chroma + k), towards), _mm_loadu_ps(add + k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(sector + k), s);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(middle + k), _mm_cvttps_epi32(_mm_min_ps(m, top)));
        }
#endif
        for (; k < n; ++k) {
            // hp of 6 (a hue a hair below 360° rounded up) belongs to the last sixth.
            const std::int32_t s = static_cast<std::int32_t>(std::min(hp[k], 5.0f));
            const float towards = 1.0f - std::abs(hp[k] - static_cast<float>(s & 6) - 1.0f);
            sector[k] = s;
            middle[k] = static_cast<std::int32_t>(std::min(chroma[k] * towards + add[k], 255.0f));
        }
        k = 0;
#if defined(__SSE2__)
        for (; k + 16 <= n; k += 16) Place(ends + k, middle + k, sector + k, reinterpret_cast<std::uint8_t*>(row + k));
#endif
        for (; k < n; ++k) {
            const std::uint32_t levels = ends[k] | static_cast<std::uint32_t>(middle[k]) << 8;
            const std::array<std::uint8_t, 3>& at = kShift[static_cast<std::size_t>(sector[k])];
            row[k] = Bgr{static_cast<std::uint8_t>(levels >> at[0]), static_cast<std::uint8_t>(levels >> at[1]),
                         static_cast<std::uint8_t>(levels >> at[2])};
        }
    }

private:
#if defined(__SSE2__)
    // Sixteen pixels from their lowest and highest levels (ends), middle levels and sixths
    // of the hue circle: each channel picks its level by the sixth, as kShift says.
    static void Place(const std::uint32_t* ends, const std::int32_t* middle, const std::int32_t* sector,
                      std::uint8_t* out)
    {
        const auto bytes = [](const void* from, int shift) {
            const auto* v = static_cast<const __m128i*>(from);
            const __m128i mask = _mm_set1_epi32(255);
            const auto word = [&](int i) { return _mm_and_si128(_mm_srli_epi32(_mm_loadu_si128(v + i), shift), mask); };
            return _mm_packus_epi16(_mm_packs_epi32(word(0), word(1)), _mm_packs_epi32(word(2), word(3)));
        };
        const __m128i lo = bytes(ends, 0), hi = bytes(ends, 16), mid = bytes(middle, 0), s = bytes(sector, 0);
        const auto is = [&](char a, char b) {
            return _mm_or_si128(_mm_cmpeq_epi8(s, _mm_set1_epi8(a)), _mm_cmpeq_epi8(s, _mm_set1_epi8(b)));
        };
        const auto pick = [](__m128i mask, __m128i yes, __m128i no) {
            return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
        };
        const __m128i b = pick(is(0, 1), lo, pick(is(2, 5), mid, hi));
        const __m128i g = pick(is(0, 3), mid, pick(is(1, 2), hi, lo));
        const __m128i r = pick(is(0, 5), hi, pick(is(1, 4), mid, lo));
        StoreInterleaved(b, g, r, out);
    }
#endif

    struct Levels {
        float chroma = 0, add = 0; // in levels; add with the half for rounding
        std::uint8_t hi = 0, lo = 0;
    };
    // Per sixth of the hue circle: which of (lowest, middle, highest) blue, green and red
    // take, as the shift of that level's byte.
    static constexpr std::array<std::array<std::uint8_t, 3>, 6> kShift = {
        {{0, 8, 16}, {0, 16, 8}, {8, 16, 0}, {16, 8, 0}, {16, 0, 8}, {8, 0, 16}}};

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
    if (picture.IsEmpty() || (hue % 360 == 0 && saturation == 0 && lightness == 0)) return;
    EnsureColourPicture(picture);
    const Rect box = area.Box(picture.Dimensions());
    if (static_cast<std::int64_t>(box.Width()) * box.Height() < kTablesFrom) {
        // Few pixels (a preview, a small selection): each through the colour models.
        MapSelected(picture, area, [&](Bgr p, int, int) {
            HueColor c = model == HueModel::Hsl ? RgbToHsl(p) : RgbToHsv(p);
            c.h += hue;
            c.s = Shift(c.s, saturation);
            c.l = Shift(c.l, lightness);
            return model == HueModel::Hsl ? HslToRgb(c) : HsvToRgb(c);
        });
        return;
    }
    const HueTables adjust(model, hue, saturation, lightness);
    InRowBands(box, kHueTablePixelCost, [&](int first, int end) {
        HueTables::Scratch scratch(picture.Width());
        ForEachSelectedRows(
            area, box, first, end, [&](int y, int x0, int x1) { adjust.Run(picture.BgrRow(y) + x0, x1 - x0, scratch); },
            [&](int y, int x, std::uint8_t m) {
                Bgr& p = picture.BgrRow(y)[x];
                p = MixBgr(p, adjust(HueTables::IndexOf(p)), m);
            });
    });
}

} // namespace ix::gfx
