#include "gfx/Turn.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace ix::gfx {

namespace {

// Where a destination pixel's centre falls in the shown (unturned) rectangle: the inverse
// turn, as a start per row and a step per pixel.
struct InverseTurn {
    double ct = 1, st = 0, cx = 0, cy = 0, halfW = 0, halfH = 0;

    InverseTurn(const Rect& shown, double degrees)
    {
        const double t = degrees * std::numbers::pi / 180.0;
        ct = std::cos(t);
        st = std::sin(t);
        halfW = shown.Width() / 2.0;
        halfH = shown.Height() / 2.0;
        cx = shown.left + halfW;
        cy = shown.top + halfH;
    }
    // (lx, ly) in the shown rectangle of the destination pixel (x, y).
    void At(int x, int y, double& lx, double& ly) const
    {
        const double xx = x + 0.5 - cx, yy = y + 0.5 - cy;
        lx = xx * ct - yy * st + halfW;
        ly = xx * st + yy * ct + halfH;
    }
};

void TurnNearest(const Picture& pic, const Rect& shown, const InverseTurn& turn, const Rect& part, Picture& out)
{
    const double w = shown.Width(), h = shown.Height();
    for (int y = part.top; y < part.bottom; ++y) {
        Bgr* row = out.BgrRow(y - part.top);
        std::uint8_t* alpha = out.AlphaRow(y - part.top);
        for (int x = part.left; x < part.right; ++x) {
            double lx = 0, ly = 0;
            turn.At(x, y, lx, ly);
            const std::size_t i = static_cast<std::size_t>(x - part.left);
            if (lx < 0 || ly < 0 || lx >= w || ly >= h) {
                alpha[i] = 0;
                continue;
            }
            const int px = std::min(pic.Width() - 1, static_cast<int>(lx * pic.Width() / w));
            const int py = std::min(pic.Height() - 1, static_cast<int>(ly * pic.Height() / h));
            row[i] = pic.BgrRow(py)[px];
            alpha[i] = pic.HasAlpha() ? pic.AlphaRow(py)[px] : 255;
        }
    }
}

constexpr int kFraction = 16;            // fixed-point bits of the source coordinates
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

// Pixels i0 .. i1 − 1 of a row whose four taps all lie inside the picture, for source
// coordinates u0 + i·du, v0 + i·dv: both conditions hold on an interval of i.
void InteriorSpan(std::int64_t u0, std::int64_t du, std::int64_t v0, std::int64_t dv, std::int64_t lastU, std::int64_t lastV,
                  int n, int& i0, int& i1)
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

void TurnSmooth(const Picture& pic, const Rect& shown, const InverseTurn& turn, const Rect& part, Picture& out)
{
    const double sx = pic.Width() / static_cast<double>(shown.Width());
    const double sy = pic.Height() / static_cast<double>(shown.Height());
    const std::int64_t du = std::llround(turn.ct * sx * kOne), dv = std::llround(turn.st * sy * kOne);
    const std::int64_t lastU = pic.Width() - 1, lastV = pic.Height() - 1;
    const std::size_t stride = pic.Stride();
    const std::uint8_t* base = pic.Row(0);
    const int n = part.Width();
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
        std::int64_t u = u0 + i0 * du, v = v0 + i0 * dv;
        for (int i = i0; i < i1; ++i, u += du, v += dv) {
            const int fx = static_cast<int>((u >> (kFraction - 8)) & 255), fy = static_cast<int>((v >> (kFraction - 8)) & 255);
            const std::uint8_t* p0 = base + static_cast<std::size_t>(v >> kFraction) * stride + 3 * static_cast<std::size_t>(u >> kFraction);
            const std::uint8_t* p1 = p0 + stride;
            std::uint8_t* o = row + 3 * i;
            const int w00 = (256 - fx) * (256 - fy), w01 = fx * (256 - fy), w10 = (256 - fx) * fy, w11 = fx * fy;
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<std::uint8_t>((p0[c] * w00 + p0[c + 3] * w01 + p1[c] * w10 + p1[c + 3] * w11 + 32768) >> 16);
        }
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
    if (out.GetSize() != part.GetSize()) out = Picture(part.GetSize(), colors::Black);
    out.EnsureAlpha(0);
    if (part.IsEmpty()) return;
    if (src.IsEmpty() || shown.IsEmpty()) {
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
