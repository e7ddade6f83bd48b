#include "gfx/ops/Distort.h"

#include "gfx/ops/Sampling.h"
#include "gfx/ops/ThroughSelection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace ix::gfx {

namespace {

// Bilinear weights in 16-bit fixed point: fine enough that a result differs from the
// exact mix only where that lies within 1/256 of a level of a rounding boundary.
constexpr int kOne = 1 << 16;

int Weight(double fraction) { return static_cast<int>(fraction * kOne + 0.5); }

// p toward q by w / kOne, rounded.
inline std::uint8_t Mix(int p, int q, int w)
{
    return static_cast<std::uint8_t>((p * kOne + (q - p) * w + kOne / 2) >> 16);
}

// Row `out` = row `a` moved toward row `b` by w / kOne, `bytes` channel values.
void MixRows(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b, int bytes, int w)
{
    for (int i = 0; i < bytes; ++i) out[i] = Mix(a[i], b[i], w);
}

// Walks the selected runs of `box`: fill(out, y, x0, x1) writes the moved pixels x0 .. x1
// of row y to out[0 .. x1 - x0), reading an untouched copy; partly selected pixels get
// their moved value mixed in.
template <typename Fill>
void FillSelected(Picture& picture, const SelectedArea& area, const Rect& box, Fill&& fill)
{
    ForEachSelected(
        area, box, [&](int y, int x0, int x1) { fill(picture.BgrRow(y) + x0, y, x0, x1); },
        [&](int y, int x, std::uint8_t m) {
            Bgr moved{};
            fill(&moved, y, x, x + 1);
            Bgr& p = picture.BgrRow(y)[x];
            p = MixBgr(p, moved, m);
        });
}

// Rows shifted sideways by shift[y] pixels, read between pixels; positions beyond the
// edges read the edge pixel. Each row is read from a copy of itself alone.
void ShiftRows(Picture& picture, const std::vector<double>& shift, const SelectedArea& area)
{
    const int w = picture.Width();
    std::vector<Bgr> copy(static_cast<std::size_t>(w));
    int copied = -1;
    FillSelected(picture, area, area.Box(picture.Dimensions()), [&](Bgr* out, int y, int x0, int x1) {
        if (copied != y) {
            std::copy_n(picture.BgrRow(y), w, copy.data());
            copied = y;
        }
        const Bgr* row = copy.data();
        const double s = shift[static_cast<std::size_t>(y)];
        // Inside [first, last) both neighbours lie in the row and the fraction is the
        // same for every pixel: a plain mix of the row with itself one pixel on.
        const double base = std::floor(s);
        const int step = static_cast<int>(base), weight = Weight(s - base);
        const int first = std::clamp(-step, x0, x1), last = std::clamp(w - 1 - step, first, x1);
        // Near the edges the position is clamped to the row, as the picture reads.
        const auto edge = [&](int x) {
            const double fx = std::clamp(x + 0.5 + s - 0.5, 0.0, w - 1.0);
            const int at = static_cast<int>(fx), next = std::min(at + 1, w - 1);
            const double wx = fx - at;
            const auto mix = [&](std::uint8_t p, std::uint8_t q) {
                return static_cast<std::uint8_t>(std::clamp(p + (q - p) * wx + 0.5, 0.0, 255.0));
            };
            out[x - x0] = Bgr{mix(row[at].b, row[next].b), mix(row[at].g, row[next].g), mix(row[at].r, row[next].r)};
        };
        for (int x = x0; x < first; ++x) edge(x);
        if (last > first)
            MixRows(reinterpret_cast<std::uint8_t*>(out + (first - x0)),
                    reinterpret_cast<const std::uint8_t*>(row + first + step),
                    reinterpret_cast<const std::uint8_t*>(row + first + step + 1), 3 * (last - first), weight);
        for (int x = last; x < x1; ++x) edge(x);
    });
}

// Columns shifted along themselves by shift[x] pixels.
void ShiftColumns(Picture& picture, const Picture& src, const std::vector<double>& shift, const SelectedArea& area)
{
    const int h = picture.Height();
    // Per column: the whole rows it reads ahead and the fraction between them.
    std::vector<int> step(shift.size()), weight(shift.size());
    int lowest = 0, highest = 0;
    for (std::size_t x = 0; x < shift.size(); ++x) {
        const double base = std::floor(shift[x]);
        step[x] = static_cast<int>(base);
        weight[x] = Weight(shift[x] - base);
        lowest = std::min(lowest, step[x]);
        highest = std::max(highest, step[x]);
    }
    const auto stride = static_cast<std::ptrdiff_t>(src.Stride());
    FillSelected(picture, area, area.Box(picture.Dimensions()), [&](Bgr* out, int y, int x0, int x1) {
        if (y + lowest < 0 || y + highest + 1 > h - 1) {
            for (int x = x0; x < x1; ++x)
                out[x - x0] = SampleBilinear(src, x + 0.5, y + 0.5 + shift[static_cast<std::size_t>(x)]);
            return;
        }
        const std::uint8_t* row = src.Row(y);
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* a = row + step[static_cast<std::size_t>(x)] * stride + 3 * x;
            const int wgt = weight[static_cast<std::size_t>(x)];
            out[x - x0] = Bgr{Mix(a[0], a[stride], wgt), Mix(a[1], a[stride + 1], wgt), Mix(a[2], a[stride + 2], wgt)};
        }
    });
}

} // namespace

void Lens(Picture& picture, int strength, int radius, int cx, int cy, const SelectedArea& area)
{
    const int s = std::clamp(strength, -100, 100);
    if (picture.IsEmpty() || s == 0) return;
    EnsureColourPicture(picture);
    const int w = picture.Width(), h = picture.Height();
    const double r = std::min(w, h) / 2.0 * std::clamp(radius, 1, 100) / 100.0;
    const double ox = w * std::clamp(cx, 0, 100) / 100.0;
    const double oy = h * std::clamp(cy, 0, 100) / 100.0;
    // Only pixels inside the lens move, and they read only inside it: the work and the
    // untouched copy are limited to its box (with pixels to spare for the neighbours).
    const Rect around{static_cast<int>(std::floor(ox - r)) - 2, static_cast<int>(std::floor(oy - r)) - 2,
                      static_cast<int>(std::ceil(ox + r)) + 2, static_cast<int>(std::ceil(oy + r)) + 2};
    const Rect read = around.Intersected(Rect::FromSize(picture.Dimensions()));
    const Rect lens = read.Intersected(area.Box(picture.Dimensions()));
    if (lens.IsEmpty()) return;
    const Picture src = CroppedRect(picture, read);
    // A pixel at relative distance d reads at d^power: its offset from the centre is
    // scaled by d^(power - 1) = (d²)^((power - 1) / 2), no square root needed.
    const auto half = static_cast<float>((std::pow(2.0, s / 100.0) - 1) / 2);
    const double inverse = 1.0 / (r * r);
    const float right = static_cast<float>(w - 1 - read.left), bottom = static_cast<float>(h - 1 - read.top);
    const float left = static_cast<float>(-read.left), top = static_cast<float>(-read.top);
    const auto sw = static_cast<float>(src.Width() - 1), sh = static_cast<float>(src.Height() - 1);
    const auto at = [&](Bgr* out, int y, int x0, int x1) {
        const double dy = y + 0.5 - oy;
        for (int x = x0; x < x1; ++x) {
            const double dx = x + 0.5 - ox, d2 = (dx * dx + dy * dy) * inverse;
            if (d2 >= 1.0 || d2 <= 0.0) {
                out[x - x0] = src.BgrRow(y - read.top)[x - read.left];
                continue;
            }
            const float scale = std::pow(static_cast<float>(d2), half);
            // The position in the copy, clamped to the picture's edges as the picture reads.
            const float fx = std::clamp(static_cast<float>(ox - read.left + dx * scale - 0.5), left, right);
            const float fy = std::clamp(static_cast<float>(oy - read.top + dy * scale - 0.5), top, bottom);
            const float cxf = std::clamp(fx, 0.0f, sw), cyf = std::clamp(fy, 0.0f, sh);
            const int x0i = static_cast<int>(cxf), y0i = static_cast<int>(cyf);
            const int xs = x0i < src.Width() - 1 ? 1 : 0, ys = y0i < src.Height() - 1 ? 1 : 0;
            const float wx = cxf - static_cast<float>(x0i), wy = cyf - static_cast<float>(y0i);
            const std::uint8_t* a = src.Row(y0i) + 3 * x0i;
            const std::uint8_t* c = ys != 0 ? a + src.Stride() : a;
            std::uint8_t v[3];
            for (int k = 0; k < 3; ++k) {
                const float t = a[k] + (a[k + 3 * xs] - a[k]) * wx, b = c[k] + (c[k + 3 * xs] - c[k]) * wx;
                v[k] = static_cast<std::uint8_t>(t + (b - t) * wy + 0.5f);
            }
            out[x - x0] = Bgr{v[0], v[1], v[2]};
        }
    };
    FillSelected(picture, area, lens, at);
}

void Wave(Picture& picture, int amplitude, int wavelength, int phase, WaveDirection direction, const SelectedArea& area)
{
    if (picture.IsEmpty() || amplitude == 0) return;
    EnsureColourPicture(picture);
    const double a = std::clamp(amplitude, -1000, 1000);
    const double k = 2 * std::numbers::pi / std::max(2, wavelength);
    const double start = phase * std::numbers::pi / 180.0;
    // The shift depends on the row (or the column) only: one sine each, not one per pixel.
    const bool across = direction == WaveDirection::Horizontal;
    std::vector<double> shift(static_cast<std::size_t>(across ? picture.Height() : picture.Width()));
    for (std::size_t i = 0; i < shift.size(); ++i) shift[i] = a * std::sin(k * static_cast<double>(i) + start);
    if (across)
        ShiftRows(picture, shift, area);
    else
        ShiftColumns(picture, Picture(picture), shift, area);
}

} // namespace ix::gfx
