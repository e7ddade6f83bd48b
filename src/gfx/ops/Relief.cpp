#include "gfx/ops/Relief.h"

#include "gfx/BandBorders.h"
#include "gfx/ClampByte.h"
#include "gfx/LargeBuffer.h"
#include "gfx/Parallel.h"
#include "gfx/SimdKernels.h"
#include "gfx/ops/ThroughSelection.h"
#include "gfx/ops/relief/KernelRow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace ix::gfx {

namespace {

// The pixel at (x, y), edges repeated.
Bgr At(const Picture& p, int x, int y)
{
    return p.BgrRow(std::clamp(y, 0, p.Height() - 1))[std::clamp(x, 0, p.Width() - 1)];
}

// acc[i] += k · s[i] over a row of bytes, a loop the compiler vectorises; SSE4.1 and AVX2
// have a 32-bit multiply (SSE2 has none).
[[gnu::always_inline]] inline void AddTapBody(std::int32_t* acc, const std::uint8_t* s, std::int32_t k, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) acc[i] += k * s[i];
}

} // namespace

void sse2::AddTap(std::int32_t* acc, const std::uint8_t* s, std::int32_t k, std::size_t n) { AddTapBody(acc, s, k, n); }
[[gnu::target("sse4.1")]] void sse41::AddTap(std::int32_t* acc, const std::uint8_t* s, std::int32_t k, std::size_t n)
{
    AddTapBody(acc, s, k, n);
}
[[gnu::target("avx2")]] void avx2::AddTap(std::int32_t* acc, const std::uint8_t* s, std::int32_t k, std::size_t n)
{
    AddTapBody(acc, s, k, n);
}

void BumpMap(Picture& picture, int azimuth, int elevation, int depth, const SelectedArea& area)
{
    if (picture.IsEmpty()) return;
    EnsureColourPicture(picture);
    const int w = picture.Width(), h = picture.Height();
    // The relief's heights, in bands like the lighting after it: made on one thread they
    // were an eighth of the work, which no second thread could share.
    LargeBuffer<float> height(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    ParallelRows(h, w, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const Bgr* row = picture.BgrRow(y);
            float* out = height.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
            for (int x = 0; x < w; ++x) out[x] = LuminanceF(row[x]) / 255.0f;
        }
    });
    const auto H = [&](int x, int y) {
        return height.data()[static_cast<std::size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)];
    };
    const double az = azimuth * std::numbers::pi / 180.0;
    const double el = std::clamp(elevation, 1, 90) * std::numbers::pi / 180.0;
    const double lx = std::cos(az) * std::cos(el), ly = -std::sin(az) * std::cos(el), lz = std::sin(el);
    const double scale = std::clamp(depth, 1, 20) * 2.0;
    MapSelected(picture, area, [&](Bgr p, int x, int y) {
        const double nx = -(H(x + 1, y) - H(x - 1, y)) * scale;
        const double ny = -(H(x, y + 1) - H(x, y - 1)) * scale;
        const double shade = std::max(0.0, (nx * lx + ny * ly + lz) / std::sqrt(nx * nx + ny * ny + 1.0)) / lz;
        const auto lit = [shade](std::uint8_t c) {
            return static_cast<std::uint8_t>(std::clamp(c * shade + 0.5, 0.0, 255.0));
        };
        return Bgr{lit(p.b), lit(p.g), lit(p.r)};
    });
}

void UserFilter(Picture& picture, const std::array<int, 9>& kernel, int divisor, int bias, const SelectedArea& area)
{
    if (picture.IsEmpty()) return;
    EnsureColourPicture(picture);
    const std::int64_t d = divisor == 0 ? 1 : divisor;
    std::int64_t weight = 0;
    for (const int k : kernel) weight += std::llabs(k);
    if (weight * 255 >= (std::int64_t{1} << 24) || std::llabs(d) >= (std::int64_t{1} << 24)) {
        // Kernels far beyond the dialog's range: 64-bit sums, one pixel at a time.
        const Picture src = picture;
        MapSelected(picture, area, [&](Bgr, int x, int y) {
            std::int64_t b = 0, g = 0, r = 0;
            for (int k = 0; k < 9; ++k) {
                const Bgr q = At(src, x + k % 3 - 1, y + k / 3 - 1);
                b += std::int64_t{kernel[static_cast<std::size_t>(k)]} * q.b;
                g += std::int64_t{kernel[static_cast<std::size_t>(k)]} * q.g;
                r += std::int64_t{kernel[static_cast<std::size_t>(k)]} * q.r;
            }
            const auto out = [&](std::int64_t v) {
                return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v / d + bias, 0, 255));
            };
            return Bgr{out(b), out(g), out(r)};
        });
        return;
    }
    // Whole rows: the three source rows padded by their edge pixels, each kernel tap added
    // over the row's bytes. Sums stay below 2^24, so the float quotient truncates to the
    // integer one (an exact quotient is exact; otherwise it lies at least 1/d from an
    // integer and the float error is below that).
    const int w = picture.Width(), h = picture.Height();
    const std::size_t bytes = 3 * static_cast<std::size_t>(w);
    // Without a selection the rows are written in place: the padded copies of rows y − 1,
    // y and y + 1 are taken before row y is written, and move down one row at a time.
    Picture out;
    if (!area.IsWhole()) out = picture;
    Picture& target = area.IsWhole() ? picture : out;
    const float scale = static_cast<float>(d);
    AddTapFn* const addTap = Kernels().addTap;
    const int shift = std::clamp(bias, -(1 << 25), 1 << 25); // beyond any sum: saturates alike
    // The dialog's kernels have small weights: their sums fit 16-bit lanes.
    KernelTaps taps;
    for (std::size_t k = 0; k < 9; ++k) {
        if (kernel[k] == 0) continue;
        taps.weight[static_cast<std::size_t>(taps.count++)] = static_cast<std::int16_t>(kernel[k]);
    }
    // Bands of rows at the same time. A band's first row reads the row above it and its
    // last row the row below it, which the neighbouring bands write in place: both are
    // kept as they were before any band starts.
    const int bandRows = BandRows(h, static_cast<std::int64_t>(bytes) * (taps.count + 1));
    const BandBorders borders(h, bandRows, 1, bytes, [&](int y) { return picture.Row(y); });
    ParallelBands(h, bandRows, [&](int first, int end) {
        const auto source = [&](int y) {
            y = std::clamp(y, 0, h - 1);
            return borders.Row(y, first, end, picture.Row(y));
        };
        std::vector<std::uint8_t> pad(3 * (bytes + 6));
        std::vector<std::int32_t> sum(bytes);
        std::uint8_t* padded[3] = {pad.data(), pad.data() + bytes + 6, pad.data() + 2 * (bytes + 6)};
        const auto load = [&](std::uint8_t* line, int y) {
            const std::uint8_t* src = source(y);
            std::copy_n(src, 3, line);
            std::copy_n(src, bytes, line + 3);
            std::copy_n(src + bytes - 3, 3, line + 3 + bytes);
        };
        load(padded[0], first - 1);
        load(padded[1], first);
        KernelTaps bandTaps = taps;
        for (int y = first; y < end; ++y) {
            load(padded[2], y + 1);
            std::uint8_t* o = target.Row(y);
            if (weight <= KernelTaps::kMaxWeight) {
                for (std::size_t k = 0, t = 0; k < 9; ++k)
                    if (kernel[k] != 0) bandTaps.at[t++] = padded[k / 3] + 3 * (k % 3);
                KernelRow(bandTaps, static_cast<int>(d), shift, o, bytes);
            } else {
                std::int32_t* acc = sum.data();
                std::fill_n(acc, bytes, 0);
                for (int k = 0; k < 9; ++k) {
                    const std::int32_t kv = kernel[static_cast<std::size_t>(k)];
                    if (kv == 0) continue;
                    addTap(acc, padded[k / 3] + 3 * (k % 3), kv, bytes);
                }
                for (std::size_t i = 0; i < bytes; ++i) {
                    const auto q = d == 1 ? acc[i] : static_cast<std::int32_t>(static_cast<float>(acc[i]) / scale);
                    o[i] = ClampByte(q + shift);
                }
            }
            std::rotate(padded, padded + 1, padded + 3);
        }
    });
    if (!area.IsWhole()) MergeThroughSelection(picture, out, {0, 0}, area);
}

} // namespace ix::gfx
