// Tests of the fast kernels behind the effects dialog against the plain formulas they
// stand for: the SSE2 luminance rows and equalization, the transform plan, the tabled
// hue adjustment and the fixed-point distortions, each over many colours or pixels, run
// lengths that leave tails after the sixteen-pixel steps, and soft selection edges.
#include "gfx/ops/Distort.h"
#include "gfx/ops/Equalize.h"
#include "gfx/ops/FftFilter.h"
#include "gfx/ops/HueAdjust.h"
#include "gfx/ops/distort/Sampling.h"
#include "gfx/ops/fft/FftPlan.h"
#include "gfx/ops/hue/ColorSpaces.h"
#include "gfx/ops/rows/LumaRow.h"
#include "support/HashMix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <numbers>
#include <vector>

namespace ix::gfx {
namespace {

// Smooth colour fields with noise, like a photograph, so that neighbouring pixels differ.
Picture Photo(Size size, std::uint32_t seed)
{
    Picture p(size);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const std::uint32_t h = test::HashMix(static_cast<std::uint32_t>(x * 7919 + y * 104729) ^ seed);
            const auto c = [&](int base, int shift) {
                return static_cast<std::uint8_t>(std::clamp(base + static_cast<int>((h >> shift) & 31) - 16, 0, 255));
            };
            p.BgrRow(y)[x] = {c(40 + 3 * x, 0), c(200 - 2 * y, 5), c(128 + x - y, 10)};
        }
    return p;
}

// Largest and mean channel difference of two pictures of one size.
struct Difference {
    int largest = 0;
    double share = 0; // of the channel values that differ at all
};
Difference Compare(const Picture& a, const Picture& b)
{
    Difference d;
    std::size_t differing = 0, all = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < 3 * a.Width(); ++x, ++all) {
            const int v = std::abs(a.Row(y)[x] - b.Row(y)[x]);
            d.largest = std::max(d.largest, v);
            differing += v != 0 ? 1 : 0;
        }
    d.share = all == 0 ? 0.0 : static_cast<double>(differing) / static_cast<double>(all);
    return d;
}

TEST(LumaRow, EqualsTheRoundedLuminanceForEveryRunLength)
{
    // Extremes first, then pseudo-random colours; every length from 0 to 50 leaves a
    // different tail after the sixteen-pixel steps.
    std::vector<Bgr> row(50);
    const Bgr extremes[] = {{0, 0, 0},   {255, 255, 255}, {255, 0, 0},    {0, 255, 0},
                            {0, 0, 255}, {1, 2, 3},       {254, 253, 252}};
    for (std::size_t i = 0; i < row.size(); ++i) {
        const std::uint32_t h = test::HashMix(static_cast<std::uint32_t>(i) + 11);
        row[i] = i < std::size(extremes) ? extremes[i]
                                         : Bgr{static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8),
                                               static_cast<std::uint8_t>(h >> 16)};
    }
    for (int n = 0; n <= 50; ++n) {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(n) + 1, 77);
        LumaRow(row.data(), n, out.data());
        for (int x = 0; x < n; ++x)
            ASSERT_EQ(out[static_cast<std::size_t>(x)], Luminance(row[static_cast<std::size_t>(x)])) << n << " " << x;
        EXPECT_EQ(out[static_cast<std::size_t>(n)], 77) << "nothing written past the run";
    }
    // Every grey and every pure channel level.
    std::vector<Bgr> ramp(256 * 4);
    for (int v = 0; v < 256; ++v) {
        const auto c = static_cast<std::uint8_t>(v);
        ramp[static_cast<std::size_t>(4 * v)] = {c, c, c};
        ramp[static_cast<std::size_t>(4 * v + 1)] = {c, 0, 0};
        ramp[static_cast<std::size_t>(4 * v + 2)] = {0, c, 0};
        ramp[static_cast<std::size_t>(4 * v + 3)] = {0, 0, c};
    }
    std::vector<std::uint8_t> out(ramp.size());
    LumaRow(ramp.data(), static_cast<int>(ramp.size()), out.data());
    for (std::size_t i = 0; i < ramp.size(); ++i) ASSERT_EQ(out[i], Luminance(ramp[i])) << i;
}

TEST(FftPlan, MatchesTheDefinitionAndInvertsForEveryLength)
{
    for (const int n : {1, 2, 4, 8, 16, 64, 512}) {
        std::vector<float> re(static_cast<std::size_t>(n)), im(re.size());
        for (int i = 0; i < n; ++i) {
            re[static_cast<std::size_t>(i)] = static_cast<float>(test::HashMix(static_cast<std::uint32_t>(i)) % 256);
            im[static_cast<std::size_t>(i)] =
                static_cast<float>(test::HashMix(static_cast<std::uint32_t>(i + 1000)) % 256) - 128;
        }
        const std::vector<float> inRe = re, inIm = im;
        const FftPlan plan(n);
        ASSERT_EQ(plan.Size(), n);
        plan.Transform(re.data(), im.data());
        double worst = 0;
        for (int k = 0; k < n; ++k) {
            std::complex<double> sum;
            for (int j = 0; j < n; ++j)
                sum += std::complex<double>(inRe[static_cast<std::size_t>(j)], inIm[static_cast<std::size_t>(j)]) *
                       std::polar(1.0, -2 * std::numbers::pi * j * k / n);
            worst = std::max(worst, std::abs(sum - std::complex<double>(re[static_cast<std::size_t>(k)],
                                                                        im[static_cast<std::size_t>(k)])));
        }
        EXPECT_LT(worst, 1e-3 * n) << "length " << n;
        plan.Inverse(re.data(), im.data());
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(re[static_cast<std::size_t>(i)] / n, inRe[static_cast<std::size_t>(i)], 1e-3) << n << " " << i;
            EXPECT_NEAR(im[static_cast<std::size_t>(i)] / n, inIm[static_cast<std::size_t>(i)], 1e-3) << n << " " << i;
        }
    }
}

TEST(FftPlan, FlatPicturesOfEveryShapeStayFlatThroughTheFilter)
{
    // Sides of 1, odd and non-power-of-two sizes: the half spectrum, the row pairs and the
    // edge extension all meet their corner cases. A flat picture has only the zero
    // frequency: a low pass keeps it, a high pass leaves middle grey.
    for (const Size size : {Size{1, 1}, Size{1, 7}, Size{7, 1}, Size{3, 3}, Size{2, 5}, Size{33, 17}, Size{64, 64}}) {
        Picture low(size, Color::FromRgb(200, 90, 10)), high = low;
        FftFilter(low, FftPass::LowPass, 20);
        FftFilter(high, FftPass::HighPass, 20);
        EXPECT_EQ(low, Picture(size, Color::FromRgb(200, 90, 10))) << size.width << "x" << size.height;
        EXPECT_EQ(high, Picture(size, Color::FromRgb(128, 128, 128))) << size.width << "x" << size.height;
    }
}

TEST(Equalize, ByLuminanceAgreesWithTheHistogramFormula)
{
    // Rows of 203 pixels: sixteen-pixel steps and a tail; once whole, once in a soft
    // selection (the histogram counts every pixel the selection touches at all).
    const Picture photo = Photo({203, 157}, 9);
    Selection soft;
    soft.SelectEllipse(photo.Dimensions(), {30, 5, 190, 150}, 255);
    soft.Feather(5);
    for (const bool selected : {false, true}) {
        const SelectedArea area = selected ? SelectedArea(soft, {}) : SelectedArea();
        std::array<std::uint64_t, 256> h{};
        for (int y = 0; y < photo.Height(); ++y)
            for (int x = 0; x < photo.Width(); ++x)
                if (area.At(x, y) != 0) ++h[Luminance(photo.BgrRow(y)[x])];
        std::uint64_t total = 0, first = 0, sum = 0;
        for (const std::uint64_t n : h) total += n;
        for (const std::uint64_t n : h)
            if (n != 0 && first == 0) first = n;
        std::array<int, 256> to{};
        for (std::size_t v = 0; v < 256; ++v) {
            sum += h[v];
            to[v] = static_cast<int>(std::lround(255.0 * static_cast<double>(sum > first ? sum - first : 0) /
                                                 static_cast<double>(total - first)));
        }
        Picture expected = photo, fast = photo;
        for (int y = 0; y < photo.Height(); ++y)
            for (int x = 0; x < photo.Width(); ++x) {
                const Bgr p = photo.BgrRow(y)[x];
                const int l = Luminance(p), m = to[static_cast<std::size_t>(l)] - l;
                const auto move = [m](std::uint8_t c) { return static_cast<std::uint8_t>(std::clamp(c + m, 0, 255)); };
                expected.BgrRow(y)[x] = MixBgr(p, Bgr{move(p.b), move(p.g), move(p.r)}, area.At(x, y));
            }
        Equalize(fast, EqualizeMode::Luminance, area);
        EXPECT_EQ(fast, expected) << (selected ? "in a soft selection" : "whole");
        EXPECT_NE(fast, photo);
    }
}

// The colour models applied per pixel, as the adjustment is defined.
Bgr HueByModel(Bgr p, HueModel model, int hue, int saturation, int lightness)
{
    const auto shift = [](double v, int amount) {
        const double a = std::clamp(amount, -100, 100) / 100.0;
        return a < 0 ? v * (1 + a) : v + (1 - v) * a;
    };
    HueColor c = model == HueModel::Hsl ? RgbToHsl(p) : RgbToHsv(p);
    c.h += hue;
    c.s = shift(c.s, saturation);
    c.l = shift(c.l, lightness);
    return model == HueModel::Hsl ? HslToRgb(c) : HsvToRgb(c);
}

TEST(HueAdjust, TablesAgreeWithTheColourModelsOverTheColourCube)
{
    // Every 5th level of each channel (52³ colours), with greys and pure hues among them, in
    // rows of 1000 so that the sixteen-pixel steps and their tails both run.
    std::vector<Bgr> colours;
    for (int b = 0; b < 256; b += 5)
        for (int g = 0; g < 256; g += 5)
            for (int r = 0; r < 256; r += 5)
                colours.push_back(
                    {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r)});
    const int width = 1000, height = static_cast<int>((colours.size() + width - 1) / width);
    Picture cube({width, height}, colors::Black);
    for (std::size_t i = 0; i < colours.size(); ++i) cube.BgrRow(static_cast<int>(i) / width)[i % width] = colours[i];
    struct Case {
        HueModel model;
        int hue, saturation, lightness;
    };
    const Case cases[] = {{HueModel::Hsl, 20, 10, 5},      {HueModel::Hsv, 20, 10, 5},
                          {HueModel::Hsl, -130, -40, -20}, {HueModel::Hsv, 250, 60, -70},
                          {HueModel::Hsl, 0, 100, 100},    {HueModel::Hsv, 60, -100, 0},
                          {HueModel::Hsv, -719, 0, 0},     {HueModel::Hsl, 359, 100, -100}};
    for (const Case& c : cases) {
        Picture fast = cube, model = cube;
        HueAdjust(fast, c.model, c.hue, c.saturation, c.lightness);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                model.BgrRow(y)[x] = HueByModel(cube.BgrRow(y)[x], c.model, c.hue, c.saturation, c.lightness);
        const Difference d = Compare(fast, model);
        EXPECT_LE(d.largest, 1) << c.hue << " " << c.saturation << " " << c.lightness;
        // Only results within a hair of a rounding boundary may differ. On this grid many
        // lie exactly on one (a turn of 1° moves a middle level by spread / 60: half a
        // level for spreads of 30, 90, 150 and 210), and those may round either way.
        EXPECT_LT(d.share, 0.02) << c.hue << " " << c.saturation << " " << c.lightness;
        // A small picture (a preview) goes through the colour models themselves.
        Picture small({100, 50}), smallModel({100, 50});
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 100; ++x) small.BgrRow(y)[x] = cube.BgrRow(y)[x];
        smallModel = small;
        HueAdjust(small, c.model, c.hue, c.saturation, c.lightness);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 100; ++x)
                smallModel.BgrRow(y)[x] =
                    HueByModel(smallModel.BgrRow(y)[x], c.model, c.hue, c.saturation, c.lightness);
        EXPECT_EQ(small, smallModel) << c.hue << " " << c.saturation << " " << c.lightness;
    }
}

// A distortion against the same movement read with SampleBilinear, pixel by pixel, with
// soft selection edges mixed in as the selection says.
void ExpectNearTheBilinearReading(const std::function<void(Picture&, const SelectedArea&)>& distort,
                                  const std::function<Bgr(const Picture&, int, int)>& reading, const char* what)
{
    const Picture photo = Photo({203, 157}, 5);
    Selection soft;
    soft.SelectEllipse(photo.Dimensions(), {20, 10, 180, 150}, 255);
    soft.Feather(6);
    for (const bool selected : {false, true}) {
        Picture fast = photo;
        const SelectedArea area = selected ? SelectedArea(soft, {}) : SelectedArea();
        distort(fast, area);
        Picture expected = photo;
        for (int y = 0; y < photo.Height(); ++y)
            for (int x = 0; x < photo.Width(); ++x)
                expected.BgrRow(y)[x] = MixBgr(photo.BgrRow(y)[x], reading(photo, x, y), area.At(x, y));
        const Difference d = Compare(fast, expected);
        EXPECT_LE(d.largest, 1) << what << (selected ? " in a soft selection" : "");
        EXPECT_LT(d.share, 0.002) << what << (selected ? " in a soft selection" : "");
        EXPECT_NE(fast, photo) << what;
    }
}

TEST(Distortions, WavesAndLensesAgreeWithTheBilinearReading)
{
    struct WaveCase {
        int amplitude, wavelength, phase;
        WaveDirection direction;
    };
    for (const WaveCase& c :
         {WaveCase{5, 40, 0, WaveDirection::Horizontal}, WaveCase{-13, 33, 45, WaveDirection::Vertical},
          WaveCase{300, 90, 10, WaveDirection::Horizontal}, WaveCase{250, 7, 200, WaveDirection::Vertical}}) {
        const double k = 2 * std::numbers::pi / c.wavelength, start = c.phase * std::numbers::pi / 180.0;
        const bool across = c.direction == WaveDirection::Horizontal;
        ExpectNearTheBilinearReading(
            [&](Picture& p, const SelectedArea& area) {
                Wave(p, c.amplitude, c.wavelength, c.phase, c.direction, area);
            },
            [&](const Picture& p, int x, int y) {
                const double shift = c.amplitude * std::sin(k * (across ? y : x) + start);
                return across ? SampleBilinear(p, x + 0.5 + shift, y + 0.5)
                              : SampleBilinear(p, x + 0.5, y + 0.5 + shift);
            },
            "wave");
    }
    struct LensCase {
        int strength, radius, cx, cy;
    };
    for (const LensCase& c :
         {LensCase{50, 80, 50, 50}, LensCase{-70, 60, 20, 90}, LensCase{100, 100, 0, 0}, LensCase{-100, 30, 70, 40}}) {
        ExpectNearTheBilinearReading(
            [&](Picture& p, const SelectedArea& area) { Lens(p, c.strength, c.radius, c.cx, c.cy, area); },
            [&](const Picture& p, int x, int y) {
                const double r = std::min(p.Width(), p.Height()) / 2.0 * c.radius / 100.0;
                const double ox = p.Width() * c.cx / 100.0, oy = p.Height() * c.cy / 100.0;
                const double dx = x + 0.5 - ox, dy = y + 0.5 - oy, d = std::hypot(dx, dy) / r;
                if (d >= 1.0 || d <= 0.0) return p.BgrRow(y)[x];
                const double scale = std::pow(d, std::pow(2.0, c.strength / 100.0)) / d;
                return SampleBilinear(p, ox + dx * scale, oy + dy * scale);
            },
            "lens");
    }
}

TEST(EffectReference, HueAndEqualizeLanesWriteWhatTheyWroteBefore)
{
    // Hashes of the results on noisy pictures as the adjustments wrote them when their
    // SSE2 steps went through the stack (table indices, equalizing moves): the same
    // records built in lanes must give the same bytes, on the AVX2 and the SSE2 builds.
    struct Case {
        int kind; // 0 HSL, 1 HSV, 2 equalize by luminance
        int hue, saturation, lightness;
        std::uint64_t hash;
    };
    const Case cases[] = {{0, 20, 10, 5, 0x73784494b1274a54u},
                          {1, 120, -20, -15, 0x3d316fd419b769a3u},
                          {0, 220, -50, -35, 0x12ef72e7e83a8652u},
                          {1, 320, -80, -55, 0x69060e1ca2744c1au},
                          {2, 0, 0, 0, 0x2a366f3259577579u}};
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        Picture p({1203, 757}); // rows of sixteen-pixel steps and a tail
        std::uint32_t s = 11 + static_cast<std::uint32_t>(k);
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x) {
                s = s * 1664525u + 1013904223u;
                p.BgrRow(y)[x] = Bgr{static_cast<std::uint8_t>(s >> 24), static_cast<std::uint8_t>(s >> 16),
                                     static_cast<std::uint8_t>((s >> 8) ^ static_cast<std::uint32_t>(x))};
            }
        if (c.kind == 2)
            Equalize(p, EqualizeMode::Luminance);
        else
            HueAdjust(p, c.kind == 1 ? HueModel::Hsv : HueModel::Hsl, c.hue, c.saturation, c.lightness);
        std::uint64_t h = 1469598103934665603u; // FNV-1a over the rows' bytes
        for (int y = 0; y < p.Height(); ++y)
            for (int i = 0; i < p.Width() * 3; ++i) h = (h ^ p.Row(y)[i]) * 1099511628211u;
        EXPECT_EQ(h, c.hash) << "case " << k;
    }
}

} // namespace
} // namespace ix::gfx
