#include "gfx/ops/Distort.h"

#include "gfx/LargeBuffer.h"
#include "gfx/ops/distort/LensRow.h"
#include "gfx/ops/distort/Sampling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

namespace ix::gfx {

namespace {

// Bilinear weights in 16-bit fixed point: fine enough that a result differs from the
// exact mix only where that lies within 1/256 of a level of a rounding boundary.
constexpr int kOne = 1 << 16;

// A moved pixel's work for the parallel pool: a shifted one mixes two neighbours, a lens
// pixel also works out where it reads.
constexpr std::int64_t kShiftPixelCost = 3;
constexpr std::int64_t kLensPixelCost = 12;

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

// Walks the selected runs of `box` in parallel bands: each band gets its own fill from
// makeFill(), and fill(out, y, x0, x1) writes the moved pixels x0 .. x1 of row y to
// out[0 .. x1 - x0), reading an untouched copy; partly selected pixels get their moved
// value mixed in. `pixelCost` weighs one moved pixel for the pool's threshold.
template <typename MakeFill>
void FillSelected(Picture& picture, const SelectedArea& area, const Rect& box, std::int64_t pixelCost,
                  MakeFill&& makeFill)
{
    InRowBands(box, pixelCost, [&](int first, int end) {
        auto fill = makeFill();
        ForEachSelectedRows(
            area, box, first, end, [&](int y, int x0, int x1) { fill(picture.BgrRow(y) + x0, y, x0, x1); },
            [&](int y, int x, std::uint8_t m) {
                Bgr moved{};
                fill(&moved, y, x, x + 1);
                Bgr& p = picture.BgrRow(y)[x];
                p = MixBgr(p, moved, m);
            });
    });
}

// Rows shifted sideways by shift[y] pixels, read between pixels; positions beyond the
// edges read the edge pixel. Each row is read from a copy of itself alone.
void ShiftRows(Picture& picture, const std::vector<double>& shift, const SelectedArea& area)
{
    const int w = picture.Width();
    // Each band keeps its own copy of the row it works on.
    FillSelected(picture, area, area.Box(picture.Dimensions()), kShiftPixelCost, [&] {
        return [&, copy = std::vector<Bgr>(static_cast<std::size_t>(w)), copied = -1](Bgr* out, int y, int x0,
                                                                                      int x1) mutable {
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
                out[x - x0] =
                    Bgr{mix(row[at].b, row[next].b), mix(row[at].g, row[next].g), mix(row[at].r, row[next].r)};
            };
            for (int x = x0; x < first; ++x) edge(x);
            if (last > first)
                MixRows(reinterpret_cast<std::uint8_t*>(out + (first - x0)),
                        reinterpret_cast<const std::uint8_t*>(row + first + step),
                        reinterpret_cast<const std::uint8_t*>(row + first + step + 1), 3 * (last - first), weight);
            for (int x = last; x < x1; ++x) edge(x);
        };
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
    FillSelected(picture, area, area.Box(picture.Dimensions()), kShiftPixelCost, [&] {
        return [&](Bgr* out, int y, int x0, int x1) {
            if (y + lowest < 0 || y + highest + 1 > h - 1) {
                for (int x = x0; x < x1; ++x)
                    out[x - x0] = SampleBilinear(src, x + 0.5, y + 0.5 + shift[static_cast<std::size_t>(x)]);
                return;
            }
            const std::uint8_t* row = src.Row(y);
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* a = row + step[static_cast<std::size_t>(x)] * stride + 3 * x;
                const int wgt = weight[static_cast<std::size_t>(x)];
                out[x - x0] =
                    Bgr{Mix(a[0], a[stride], wgt), Mix(a[1], a[stride + 1], wgt), Mix(a[2], a[stride + 2], wgt)};
            }
        };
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
    // The copy the lens reads, with 4 bytes to spare for reads of whole 32-bit words.
    const auto stride = 3 * static_cast<std::size_t>(read.Width());
    const std::size_t bytes = stride * static_cast<std::size_t>(read.Height());
    LargeBuffer<std::uint8_t> copy(bytes + 4);
    for (int y = read.top; y < read.bottom; ++y)
        std::memcpy(copy.data() + static_cast<std::size_t>(y - read.top) * stride,
                    picture.Row(y) + 3 * static_cast<std::size_t>(read.left), stride);
    std::memset(copy.data() + bytes, 0, 4);
    // A pixel at relative distance d reads at d^power: its offset from the centre is
    // scaled by d^(power - 1) = (d²)^((power - 1) / 2), no square root needed.
    const LensSource source{copy.data(),
                            stride,
                            read.Width(),
                            read.Height(),
                            read.left,
                            read.top,
                            w,
                            h,
                            ox,
                            oy,
                            1.0 / (r * r),
                            static_cast<float>((std::pow(2.0, s / 100.0) - 1) / 2)};
    FillSelected(picture, area, lens, kLensPixelCost,
                 [&] { return [&](Bgr* out, int y, int x0, int x1) { LensRow(source, out, y, x0, x1); }; });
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
