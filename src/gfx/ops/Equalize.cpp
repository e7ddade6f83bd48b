#include "gfx/ops/Equalize.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ix::gfx {

namespace {

using Histogram = std::array<std::uint64_t, 256>;

// The cumulative distribution mapped onto 0..255; the identity for a single tone.
ChannelTable Equalizing(const Histogram& h)
{
    ChannelTable t{};
    std::uint64_t total = 0, first = 0;
    for (const std::uint64_t n : h) total += n;
    for (const std::uint64_t n : h)
        if (n != 0) {
            first = n;
            break;
        }
    std::uint64_t sum = 0;
    for (int c = 0; c < 256; ++c) {
        sum += h[static_cast<std::size_t>(c)];
        t[static_cast<std::size_t>(c)] =
            total == first
                ? static_cast<std::uint8_t>(c)
                : static_cast<std::uint8_t>(std::lround(255.0 * static_cast<double>(sum > first ? sum - first : 0) /
                                                        static_cast<double>(total - first)));
    }
    return t;
}

// Luminance(p) of n pixels, in a form the compiler vectorises: the division by 1000 of a
// sum below 2^18 is exact as ((sum >> 3) * 33555) >> 22.
void LumaRow(const Bgr* row, int n, std::uint8_t* out)
{
    const auto* c = reinterpret_cast<const std::uint8_t*>(row);
    for (int x = 0; x < n; ++x) {
        const std::uint32_t sum = c[3 * x] * std::uint32_t{kLumaBlue} + c[3 * x + 1] * std::uint32_t{kLumaGreen} +
                                  c[3 * x + 2] * std::uint32_t{kLumaRed} + 500u;
        out[x] = static_cast<std::uint8_t>(((sum >> 3) * 33555u) >> 22);
    }
}

// The histograms of the selected pixels of `box`: the luminance's, or each channel's.
// Neighbouring pixels often share a tone: even and odd pixels count into separate
// histograms so that one count need not wait for the last.
std::array<Histogram, 3> Histograms(const Picture& picture, const SelectedArea& area, const Rect& box, bool luminance)
{
    std::array<Histogram, 6> h{};
    std::vector<std::uint8_t> luma(static_cast<std::size_t>(std::max(0, box.Width())));
    for (int y = box.top; y < box.bottom; ++y) {
        const Bgr* row = picture.BgrRow(y);
        const std::uint8_t* mask = area.IsWhole() ? nullptr : area.Row(y);
        if (luminance) LumaRow(row + box.left, box.Width(), luma.data());
        for (int x = box.left; x < box.right; ++x) {
            if (mask != nullptr && mask[x] == 0) continue;
            const Bgr p = row[x];
            const std::size_t odd = static_cast<std::size_t>(x & 1) * 3;
            if (luminance) {
                ++h[odd][luma[static_cast<std::size_t>(x - box.left)]];
                continue;
            }
            ++h[odd][p.b];
            ++h[odd + 1][p.g];
            ++h[odd + 2][p.r];
        }
    }
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t v = 0; v < 256; ++v) h[c][v] += h[c + 3][v];
    return {h[0], h[1], h[2]};
}

} // namespace

void Equalize(Picture& picture, EqualizeMode mode, const SelectedArea& area)
{
    if (picture.IsEmpty()) return;
    EnsureColourPicture(picture);
    const bool luminance = mode == EqualizeMode::Luminance;
    const std::array<Histogram, 3> h = Histograms(picture, area, area.Box(picture.Dimensions()), luminance);
    if (!luminance) {
        const ChannelTable b = Equalizing(h[0]), g = Equalizing(h[1]), r = Equalizing(h[2]);
        MapSelected(picture, area, [&](Bgr p, int, int) { return Bgr{b[p.b], g[p.g], r[p.r]}; });
        return;
    }
    const ChannelTable l = Equalizing(h[0]);
    // Scale toward the new luminance, keeping the hue: add the difference to each channel,
    // clamped by a table indexed by the sum (offset by 255 so that it is never negative).
    std::array<std::uint8_t, 256 * 3> clamped{};
    for (int v = 0; v < 256 * 3; ++v)
        clamped[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(std::clamp(v - 255, 0, 255));
    const auto move = [&](Bgr p, int from) {
        const std::uint8_t* to = clamped.data() + 255 + l[static_cast<std::size_t>(from)] - from;
        return Bgr{to[p.b], to[p.g], to[p.r]};
    };
    std::vector<std::uint8_t> luma(static_cast<std::size_t>(picture.Width()));
    ForEachSelected(
        area, area.Box(picture.Dimensions()),
        [&](int y, int x0, int x1) {
            Bgr* row = picture.BgrRow(y) + x0;
            LumaRow(row, x1 - x0, luma.data());
            for (int x = 0; x < x1 - x0; ++x) row[x] = move(row[x], luma[static_cast<std::size_t>(x)]);
        },
        [&](int y, int x, std::uint8_t m) {
            Bgr& p = picture.BgrRow(y)[x];
            p = MixBgr(p, move(p, Luminance(p)), m);
        });
}

} // namespace ix::gfx
