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

void TurnSmooth(const Picture& pic, const Rect& shown, const InverseTurn& turn, const Rect& part, Picture& out)
{
    const double sx = pic.Width() / static_cast<double>(shown.Width());
    const double sy = pic.Height() / static_cast<double>(shown.Height());
    const std::int64_t du = std::llround(turn.ct * sx * kOne), dv = std::llround(turn.st * sy * kOne);
    const std::int64_t lastU = pic.Width() - 1, lastV = pic.Height() - 1;
    const std::size_t stride = pic.Stride();
    const bool plain = !pic.HasAlpha();
    for (int y = part.top; y < part.bottom; ++y) {
        std::uint8_t* row = out.Row(y - part.top);
        std::uint8_t* alpha = out.AlphaRow(y - part.top);
        double lx = 0, ly = 0;
        turn.At(part.left, y, lx, ly);
        // Source coordinates of the pixel centre (pixel k's centre is at k + 0.5).
        std::int64_t u = std::llround((lx * sx - 0.5) * kOne), v = std::llround((ly * sy - 0.5) * kOne);
        for (int i = 0, n = part.Width(); i < n; ++i, u += du, v += dv) {
            const std::int64_t ui = u >> kFraction, vi = v >> kFraction;
            if (plain && static_cast<std::uint64_t>(ui) < static_cast<std::uint64_t>(lastU) &&
                static_cast<std::uint64_t>(vi) < static_cast<std::uint64_t>(lastV)) {
                const int fx = static_cast<int>((u >> (kFraction - 8)) & 255), fy = static_cast<int>((v >> (kFraction - 8)) & 255);
                const std::uint8_t* p0 = pic.Row(static_cast<int>(vi)) + 3 * ui;
                const std::uint8_t* p1 = p0 + stride;
                std::uint8_t* o = row + 3 * i;
                for (int c = 0; c < 3; ++c) {
                    const int top = p0[c] * (256 - fx) + p0[c + 3] * fx;
                    const int bottom = p1[c] * (256 - fx) + p1[c + 3] * fx;
                    o[c] = static_cast<std::uint8_t>((top * (256 - fy) + bottom * fy + 32768) >> 16);
                }
                alpha[i] = 255;
                continue;
            }
            if (ui < -1 || vi < -1 || ui > lastU || vi > lastV) {
                alpha[i] = 0;
                continue;
            }
            Bgr c{};
            EdgePixel(pic, u, v, c, alpha[i]);
            std::copy_n(&c.b, 3, row + 3 * i);
        }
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
