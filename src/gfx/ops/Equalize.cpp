#include "gfx/ops/Equalize.h"

#include "gfx/BandTotals.h"
#include "gfx/ClampByte.h"
#include "gfx/UnfilledAllocator.h"
#include "gfx/ops/rows/Deinterleave.h"
#include "gfx/ops/rows/LumaRow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ix::gfx {

namespace {

using Histogram = std::array<std::uint64_t, 256>;

// A pixel counted into the histograms (its luminance worked out first where needed), in
// the pool's pixel operations.
constexpr std::int64_t kCountPixelCost = 4;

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

// The histograms of bands of rows are counted at the same time and added up.
template <std::size_t N>
void AddHistograms(std::array<Histogram, N>& total, const std::array<Histogram, N>& part)
{
    for (std::size_t c = 0; c < N; ++c)
        for (std::size_t v = 0; v < 256; ++v) total[c][v] += part[c][v];
}

// The histogram of the selected pixels of `box` per channel. Neighbouring pixels often
// share a tone: even and odd pixels count into separate histograms so that one count need
// not wait for the last.
std::array<Histogram, 3> ChannelHistograms(const Picture& picture, const SelectedArea& area, const Rect& box)
{
    using Counts = std::array<Histogram, 6>;
    Counts h = TotalOverBands<Counts>(
        box.Height(), box.Width() * kCountPixelCost,
        [&](int first, int end, Counts& part) {
            for (int y = box.top + first; y < box.top + end; ++y) {
                const Bgr* row = picture.BgrRow(y);
                const std::uint8_t* mask = area.IsWhole() ? nullptr : area.Row(y, box.left);
                for (int x = box.left; x < box.right; ++x) {
                    if (mask != nullptr && mask[x - box.left] == 0) continue;
                    const std::size_t odd = static_cast<std::size_t>(x & 1) * 3;
                    ++part[odd][row[x].b];
                    ++part[odd + 1][row[x].g];
                    ++part[odd + 2][row[x].r];
                }
            }
        },
        AddHistograms<6>);
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t v = 0; v < 256; ++v) h[c][v] += h[c + 3][v];
    return {h[0], h[1], h[2]};
}

// Every channel of n pixels moved by delta[luminance] (luma holds the pixels' luminance)
// and clamped to 0..255. With SSE2 sixteen pixels at a time: split into channels, moved
// with saturation, and put back together.
void MoveRun(Bgr* row, const std::uint8_t* luma, int n, const std::array<std::int16_t, 256>& delta)
{
    auto* c = reinterpret_cast<std::uint8_t*>(row);
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // The sixteen moves go straight into their lanes: stored one by one and read back as
    // a whole, they would wait for the stores to retire.
    const auto moves = [&](const std::uint8_t* l) {
        __m128i v = _mm_cvtsi32_si128(delta[l[0]]);
        v = _mm_insert_epi16(v, delta[l[1]], 1);
        v = _mm_insert_epi16(v, delta[l[2]], 2);
        v = _mm_insert_epi16(v, delta[l[3]], 3);
        v = _mm_insert_epi16(v, delta[l[4]], 4);
        v = _mm_insert_epi16(v, delta[l[5]], 5);
        v = _mm_insert_epi16(v, delta[l[6]], 6);
        return _mm_insert_epi16(v, delta[l[7]], 7);
    };
    for (; x + 16 <= n; x += 16) {
        __m128i b, g, r;
        Deinterleave(c + 3 * x, b, g, r);
        const __m128i low = moves(luma + x);
        const __m128i high = moves(luma + x + 8);
        const auto move = [&](__m128i v) {
            return _mm_packus_epi16(_mm_add_epi16(_mm_unpacklo_epi8(v, zero), low),
                                    _mm_add_epi16(_mm_unpackhi_epi8(v, zero), high));
        };
        StoreInterleaved(move(b), move(g), move(r), c + 3 * x);
    }
#endif
    for (; x < n; ++x) {
        const int m = delta[luma[x]];
        const auto clamp = [m](std::uint8_t v) { return ClampByte(v + m); };
        row[x] = Bgr{clamp(row[x].b), clamp(row[x].g), clamp(row[x].r)};
    }
}

// By luminance: the luminance of the box is worked out once, kept for the second pass,
// and every channel of a pixel moves by the change of its luminance.
void EqualizeLuminance(Picture& picture, const SelectedArea& area, const Rect& box)
{
    const auto width = static_cast<std::size_t>(box.Width());
    // Left unfilled: the first pass writes every byte, band by band, so that no thread
    // fills the plane alone before the work is spread.
    std::vector<std::uint8_t, UnfilledAllocator<std::uint8_t>> luma;
    luma.resize(width * static_cast<std::size_t>(box.Height()));
    using Counts = std::array<Histogram, 2>;
    Counts h = TotalOverBands<Counts>(
        box.Height(), box.Width() * kCountPixelCost,
        [&](int first, int end, Counts& part) {
            for (int y = box.top + first; y < box.top + end; ++y) {
                std::uint8_t* l = luma.data() + static_cast<std::size_t>(y - box.top) * width;
                LumaRow(picture.BgrRow(y) + box.left, box.Width(), l);
                if (area.IsWhole()) {
                    std::size_t x = 0;
                    for (; x + 2 <= width; x += 2) {
                        ++part[0][l[x]];
                        ++part[1][l[x + 1]];
                    }
                    if (x < width) ++part[0][l[x]];
                    continue;
                }
                const std::uint8_t* mask = area.Row(y, box.left);
                for (std::size_t x = 0; x < width; ++x)
                    if (mask[x] != 0) ++part[x & 1][l[x]];
            }
        },
        AddHistograms<2>);
    for (std::size_t v = 0; v < 256; ++v) h[0][v] += h[1][v];
    const ChannelTable to = Equalizing(h[0]);
    // Each luminance's move, added to every channel of its pixels.
    std::array<std::int16_t, 256> delta{};
    for (std::size_t v = 0; v < 256; ++v) delta[v] = static_cast<std::int16_t>(to[v] - static_cast<int>(v));
    InRowBands(box, kMapPixelCost, [&](int first, int end) {
        ForEachSelectedRows(
            area, box, first, end,
            [&](int y, int x0, int x1) {
                const std::uint8_t* l = luma.data() + static_cast<std::size_t>(y - box.top) * width;
                MoveRun(picture.BgrRow(y) + x0, l + (x0 - box.left), x1 - x0, delta);
            },
            [&](int y, int x, std::uint8_t m) {
                Bgr& p = picture.BgrRow(y)[x];
                Bgr moved = p;
                MoveRun(&moved,
                        &luma[static_cast<std::size_t>(y - box.top) * width + static_cast<std::size_t>(x - box.left)],
                        1, delta);
                p = MixBgr(p, moved, m);
            });
    });
}

} // namespace

void Equalize(Picture& picture, EqualizeMode mode, const SelectedArea& area)
{
    if (picture.IsEmpty()) return;
    EnsureColourPicture(picture);
    const Rect box = area.Box(picture.Dimensions());
    if (box.IsEmpty()) return;
    if (mode == EqualizeMode::Luminance) {
        EqualizeLuminance(picture, area, box);
        return;
    }
    const std::array<Histogram, 3> h = ChannelHistograms(picture, area, box);
    const ChannelTable b = Equalizing(h[0]), g = Equalizing(h[1]), r = Equalizing(h[2]);
    MapSelected(picture, area, [&](Bgr p, int, int) { return Bgr{b[p.b], g[p.g], r[p.r]}; });
}

} // namespace ix::gfx
