#include "gfx/Turn.h"

#include "gfx/CpuFeatures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numbers>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace ix::gfx {

namespace {

// Where a destination pixel's centre falls in the shown (unturned) rectangle: the inverse
// turn, as a start per row and a step per pixel.
struct InverseTurn {
    double ct = 1, st = 0, cx = 0, cy = 0, halfW = 0, halfH = 0;

    InverseTurn(const TurnPlacement& at, double degrees)
    {
        const double t = degrees * std::numbers::pi / 180.0;
        ct = std::cos(t);
        st = std::sin(t);
        // Quarter turns exactly, so that 90 and 180 degrees move whole pixels.
        if (std::abs(ct) < 1e-12) ct = 0.0;
        if (std::abs(st) < 1e-12) st = 0.0;
        halfW = at.width / 2.0;
        halfH = at.height / 2.0;
        cx = at.centreX;
        cy = at.centreY;
    }
    // (lx, ly) in the shown rectangle of the destination pixel (x, y).
    void At(int x, int y, double& lx, double& ly) const
    {
        const double xx = x + 0.5 - cx, yy = y + 0.5 - cy;
        lx = xx * ct - yy * st + halfW;
        ly = xx * st + yy * ct + halfH;
    }
};

constexpr int kFraction = 16; // fixed-point bits of the source coordinates
constexpr std::int64_t kOne = std::int64_t{1} << kFraction;

// A pixel at the picture's edge or of a picture with alpha: the four taps weighted by
// their bilinear weight and their opacity; taps outside the picture are transparent.
void EdgePixel(const Picture& pic, std::int64_t u, std::int64_t v, Bgr& colour, std::uint8_t& alpha)
{
    const int ui = static_cast<int>(u >> kFraction), vi = static_cast<int>(v >> kFraction);
    const int fx = static_cast<int>((u >> (kFraction - 8)) & 255), fy = static_cast<int>((v >> (kFraction - 8)) & 255);
    const int weights[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};
    std::int64_t sa = 0, sb = 0, sg = 0, sr = 0;
    for (int k = 0; k < 4; ++k) {
        const int px = ui + (k & 1), py = vi + (k >> 1);
        if (px < 0 || py < 0 || px >= pic.Width() || py >= pic.Height() || weights[k] == 0) continue;
        const std::int64_t wa = static_cast<std::int64_t>(weights[k]) * (pic.HasAlpha() ? pic.AlphaRow(py)[px] : 255);
        const Bgr c = pic.BgrRow(py)[px];
        sa += wa;
        sb += wa * c.b;
        sg += wa * c.g;
        sr += wa * c.r;
    }
    if (sa == 0) {
        alpha = 0;
        return;
    }
    alpha = static_cast<std::uint8_t>((sa + 32768) >> 16);
    colour = {static_cast<std::uint8_t>((sb + sa / 2) / sa), static_cast<std::uint8_t>((sg + sa / 2) / sa),
              static_cast<std::uint8_t>((sr + sa / 2) / sa)};
}

// The source pixel under each pixel's centre, stepped along the row in fixed point.
void TurnNearest(const Picture& pic, const TurnPlacement& shown, const InverseTurn& turn, const Rect& part,
                 Picture& out)
{
    const double sx = pic.Width() / shown.width, sy = pic.Height() / shown.height;
    const std::int64_t du = std::llround(turn.ct * sx * kOne), dv = std::llround(turn.st * sy * kOne);
    const std::int64_t w = pic.Width(), h = pic.Height();
    for (int y = part.top; y < part.bottom; ++y) {
        Bgr* row = out.BgrRow(y - part.top);
        std::uint8_t* alpha = out.AlphaRow(y - part.top);
        double lx = 0, ly = 0;
        turn.At(part.left, y, lx, ly);
        std::int64_t u = std::llround(lx * sx * kOne), v = std::llround(ly * sy * kOne);
        for (int i = 0, n = part.Width(); i < n; ++i, u += du, v += dv) {
            const std::int64_t px = u >> kFraction, py = v >> kFraction;
            if (px < 0 || py < 0 || px >= w || py >= h) {
                alpha[i] = 0;
                continue;
            }
            row[i] = pic.BgrRow(static_cast<int>(py))[px];
            alpha[i] = pic.HasAlpha() ? pic.AlphaRow(static_cast<int>(py))[px] : 255;
        }
    }
}

// Pixels i0 .. i1 − 1 of a row whose four taps all lie inside the picture, for source
// coordinates u0 + i·du, v0 + i·dv: both conditions hold on an interval of i.
void InteriorSpan(std::int64_t u0, std::int64_t du, std::int64_t v0, std::int64_t dv, std::int64_t lastU,
                  std::int64_t lastV, int n, int& i0, int& i1)
{
    const auto inside = [&](int i) {
        const std::int64_t ui = (u0 + i * du) >> kFraction, vi = (v0 + i * dv) >> kFraction;
        return ui >= 0 && ui < lastU && vi >= 0 && vi < lastV;
    };
    // A first guess from the straight lines, then exact steps to the interval's ends.
    double lo = 0, hi = n;
    const auto limit = [&](std::int64_t start, std::int64_t step, std::int64_t last) {
        const double a = -static_cast<double>(start) / kOne, b = (static_cast<double>(last) * kOne - start) / kOne;
        if (step == 0) {
            if (a > 0 || b <= 0) hi = lo; // never inside
            return;
        }
        const double s = static_cast<double>(step) / kOne;
        const double e1 = a / s, e2 = b / s;
        lo = std::max(lo, std::min(e1, e2));
        hi = std::min(hi, std::max(e1, e2));
    };
    limit(u0, du, lastU);
    limit(v0, dv, lastV);
    if (!(hi > lo)) {
        i0 = i1 = 0;
        return;
    }
    int a = std::clamp(static_cast<int>(std::ceil(lo)), 0, n), b = std::clamp(static_cast<int>(std::floor(hi)), 0, n);
    if (a >= b || !inside(a)) {
        // The guess missed (rounding at a corner): scan for an inside pixel near it.
        int found = -1;
        for (int i = std::max(0, a - 2); i < std::min(n, a + 3); ++i)
            if (inside(i)) {
                found = i;
                break;
            }
        if (found < 0) {
            i0 = i1 = 0;
            return;
        }
        a = b = found;
    }
    while (a > 0 && inside(a - 1)) --a;
    while (a < n && !inside(a)) ++a;
    b = std::max(b, a);
    while (b > a && !inside(b - 1)) --b;
    while (b < n && inside(b)) ++b;
    i0 = a;
    i1 = b;
}

// The interior of a row, one pixel at a time.
void InteriorPlain(const std::uint8_t* base, std::size_t stride, std::int64_t u, std::int64_t v, std::int64_t du,
                   std::int64_t dv, std::uint8_t* out, int count)
{
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        const int fx = static_cast<int>((u >> (kFraction - 8)) & 255),
                  fy = static_cast<int>((v >> (kFraction - 8)) & 255);
        const std::uint8_t* p0 =
            base + static_cast<std::size_t>(v >> kFraction) * stride + 3 * static_cast<std::size_t>(u >> kFraction);
        const std::uint8_t* p1 = p0 + stride;
        std::uint8_t* o = out + 3 * i;
        const int w00 = (256 - fx) * (256 - fy), w01 = fx * (256 - fy), w10 = (256 - fx) * fy, w11 = fx * fy;
        for (int c = 0; c < 3; ++c)
            o[c] = static_cast<std::uint8_t>((p0[c] * w00 + p0[c + 3] * w01 + p1[c] * w10 + p1[c + 3] * w11 + 32768) >>
                                             16);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// Eight pixels at a time with AVX2: the four taps of each gathered as 32-bit words (a
// tap's three bytes and one neighbouring byte); each channel weighted across by a 16-bit
// multiply-add and down in 32-bit lanes. The same integer sums as InteriorPlain, so the
// results are identical.
__attribute__((target("avx2"))) void InteriorAvx2(const std::uint8_t* base, std::size_t stride, std::int64_t u,
                                                  std::int64_t v, std::int64_t du, std::int64_t dv, std::uint8_t* out,
                                                  int count)
{
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i byte = _mm256_set1_epi32(255), full = _mm256_set1_epi32(256), half = _mm256_set1_epi32(32768);
    const __m256i vstride = _mm256_set1_epi32(static_cast<int>(stride));
    const __m256i stepU = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(du)));
    const __m256i stepV = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(dv)));
    const auto* b = reinterpret_cast<const int*>(base);
    alignas(32) std::uint32_t packed[8];
    int i = 0;
    for (; i + 8 <= count; i += 8, u += 8 * du, v += 8 * dv) {
        const __m256i U = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)), stepU);
        const __m256i V = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v)), stepV);
        const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(U, kFraction - 8), byte);
        const __m256i fy = _mm256_and_si256(_mm256_srli_epi32(V, kFraction - 8), byte);
        const __m256i gx = _mm256_sub_epi32(full, fx), gy = _mm256_sub_epi32(full, fy);
        // The weights taken apart: across, the pair (256 − fx, fx) as two 16-bit halves
        // for a multiply-add; down, (256 − fy) and fy in 32 bits. The sum is the same.
        const __m256i across = _mm256_or_si256(gx, _mm256_slli_epi32(fx, 16));
        const __m256i offset =
            _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(V, kFraction), vstride),
                             _mm256_mullo_epi32(_mm256_srai_epi32(U, kFraction), _mm256_set1_epi32(3)));
        const __m256i t00 = _mm256_i32gather_epi32(b, offset, 1);
        // The right taps are read from one byte before them, so that no word reaches past
        // the tap's own last byte (the picture's last byte, at the bottom-right corner).
        const __m256i t01 = _mm256_i32gather_epi32(b, _mm256_add_epi32(offset, _mm256_set1_epi32(2)), 1);
        const __m256i t10 = _mm256_i32gather_epi32(b, _mm256_add_epi32(offset, vstride), 1);
        const __m256i t11 =
            _mm256_i32gather_epi32(b, _mm256_add_epi32(offset, _mm256_add_epi32(vstride, _mm256_set1_epi32(2))), 1);
        const __m256i low = _mm256_set1_epi32(255), high = _mm256_set1_epi32(255 << 16);
        __m256i result = _mm256_setzero_si256();
        for (int c = 0; c < 3; ++c) {
            const __m128i shift = _mm_cvtsi32_si128(8 * c);
            // Left tap in the low half, right tap (byte c + 1 of its word) in the high half.
            const __m128i toHigh = _mm_cvtsi32_si128(8 - 8 * c);
            const __m256i r0 = c == 2 ? _mm256_srli_epi32(t01, 8) : _mm256_sll_epi32(t01, toHigh);
            const __m256i r1 = c == 2 ? _mm256_srli_epi32(t11, 8) : _mm256_sll_epi32(t11, toHigh);
            const __m256i pair0 =
                _mm256_or_si256(_mm256_and_si256(_mm256_srl_epi32(t00, shift), low), _mm256_and_si256(r0, high));
            const __m256i pair1 =
                _mm256_or_si256(_mm256_and_si256(_mm256_srl_epi32(t10, shift), low), _mm256_and_si256(r1, high));
            const __m256i top = _mm256_madd_epi16(pair0, across);
            const __m256i bottom = _mm256_madd_epi16(pair1, across);
            __m256i sum = _mm256_add_epi32(_mm256_mullo_epi32(top, gy), _mm256_mullo_epi32(bottom, fy));
            sum = _mm256_add_epi32(sum, half);
            result = _mm256_or_si256(result, _mm256_sll_epi32(_mm256_srli_epi32(sum, 16), shift));
        }
        _mm256_store_si256(reinterpret_cast<__m256i*>(packed), result);
        std::uint8_t* o = out + 3 * i;
        for (int k = 0; k < 8; ++k) std::memcpy(o + 3 * k, &packed[k], 3);
    }
    InteriorPlain(base, stride, u, v, du, dv, out + 3 * i, count - i);
}
#endif

using InteriorFn = void (*)(const std::uint8_t*, std::size_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                            std::uint8_t*, int);

// AVX2 where the processor has it and the coordinates fit its 32-bit lanes.
InteriorFn PickInterior(const Picture& pic, std::int64_t du, std::int64_t dv)
{
#if defined(__x86_64__) && defined(__GNUC__)
    const bool avx2 = HasAvx2();
    const std::int64_t limit = std::int64_t{1} << (31 - kFraction);
    const bool fits = pic.Width() < limit / 2 && pic.Height() < limit / 2 &&
                      std::llabs(du) * 8 < (std::int64_t{1} << 30) && std::llabs(dv) * 8 < (std::int64_t{1} << 30) &&
                      static_cast<std::int64_t>(pic.Stride()) * pic.Height() <
                          (std::int64_t{1} << 31) - 4 * static_cast<std::int64_t>(pic.Stride());
    if (avx2 && fits) return InteriorAvx2;
#endif
    (void)pic;
    (void)du;
    (void)dv;
    return InteriorPlain;
}

void TurnSmooth(const Picture& pic, const TurnPlacement& shown, const InverseTurn& turn, const Rect& part, Picture& out)
{
    const double sx = pic.Width() / shown.width;
    const double sy = pic.Height() / shown.height;
    const std::int64_t du = std::llround(turn.ct * sx * kOne), dv = std::llround(turn.st * sy * kOne);
    const std::int64_t lastU = pic.Width() - 1, lastV = pic.Height() - 1;
    const std::size_t stride = pic.Stride();
    const std::uint8_t* base = pic.Row(0);
    const int n = part.Width();
    const InteriorFn interior = PickInterior(pic, du, dv);
    for (int y = part.top; y < part.bottom; ++y) {
        std::uint8_t* row = out.Row(y - part.top);
        std::uint8_t* alpha = out.AlphaRow(y - part.top);
        double lx = 0, ly = 0;
        turn.At(part.left, y, lx, ly);
        // Source coordinates of the pixel centre (pixel k's centre is at k + 0.5).
        const std::int64_t u0 = std::llround((lx * sx - 0.5) * kOne), v0 = std::llround((ly * sy - 0.5) * kOne);
        int i0 = 0, i1 = 0;
        if (!pic.HasAlpha()) InteriorSpan(u0, du, v0, dv, lastU, lastV, n, i0, i1);
        // The interior: four opaque taps, no test per pixel.
        interior(base, stride, u0 + i0 * du, v0 + i0 * dv, du, dv, row + 3 * i0, i1 - i0);
        std::fill(alpha + i0, alpha + i1, std::uint8_t{255});
        // The rest: edges that fade out, and pixels the picture does not reach.
        const auto edges = [&](int from, int to) {
            std::int64_t eu = u0 + from * du, ev = v0 + from * dv;
            for (int i = from; i < to; ++i, eu += du, ev += dv) {
                const std::int64_t ui = eu >> kFraction, vi = ev >> kFraction;
                if (ui < -1 || vi < -1 || ui > lastU || vi > lastV) {
                    alpha[i] = 0;
                    continue;
                }
                Bgr c{};
                EdgePixel(pic, eu, ev, c, alpha[i]);
                std::copy_n(&c.b, 3, row + 3 * i);
            }
        };
        edges(0, i0);
        edges(i1, n);
    }
}

} // namespace

Rect TurnedBox(const Rect& shown, double degrees)
{
    if (degrees == 0.0 || shown.IsEmpty()) return shown;
    const double t = degrees * std::numbers::pi / 180.0;
    const double c = std::abs(std::cos(t)), s = std::abs(std::sin(t));
    const double w = shown.Width(), h = shown.Height();
    const double bw = w * c + h * s, bh = w * s + h * c;
    const double cx = shown.left + w / 2, cy = shown.top + h / 2;
    return {static_cast<int>(std::floor(cx - bw / 2)), static_cast<int>(std::floor(cy - bh / 2)),
            static_cast<int>(std::ceil(cx + bw / 2)), static_cast<int>(std::ceil(cy + bh / 2))};
}

void TurnInto(const Picture& src, const Rect& shown, double degrees, const Rect& part, TurnFilter filter, Picture& out)
{
    const TurnPlacement at{shown.left + shown.Width() / 2.0, shown.top + shown.Height() / 2.0,
                           static_cast<double>(shown.Width()), static_cast<double>(shown.Height())};
    TurnInto(src, at, degrees, part, filter, out);
}

void TurnInto(const Picture& src, const TurnPlacement& shown, double degrees, const Rect& part, TurnFilter filter,
              Picture& out)
{
    if (out.Dimensions() != part.Dimensions()) out = Picture(part.Dimensions(), colors::Black);
    out.EnsureAlpha(0);
    if (part.IsEmpty()) return;
    if (src.IsEmpty() || !(shown.width > 0) || !(shown.height > 0)) {
        for (int y = 0; y < out.Height(); ++y) std::fill_n(out.AlphaRow(y), out.Width(), std::uint8_t{0});
        return;
    }
    Picture colour;
    const Picture* pic = &src;
    if (src.Format() != PixelFormat::Bgr24) {
        colour = src;
        colour.ConvertTo(PixelFormat::Bgr24);
        pic = &colour;
    }
    const InverseTurn turn(shown, degrees);
    if (filter == TurnFilter::Nearest)
        TurnNearest(*pic, shown, turn, part, out);
    else
        TurnSmooth(*pic, shown, turn, part, out);
}

} // namespace ix::gfx
