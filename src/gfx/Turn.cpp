#include "gfx/Turn.h"

#include "gfx/BilinearRow.h"
#include "gfx/NearestRow.h"
#include "gfx/Parallel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numbers>
#include <vector>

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

constexpr int kFraction = kTurnFraction;
constexpr std::int64_t kOne = kTurnOne;

// A run of pixels set to one colour: a byte fill when the colour is a grey.
void FillBgr(std::uint8_t* row, int count, Bgr c)
{
    if (count <= 0) return;
    if (c.b == c.g && c.g == c.r) {
        std::memset(row, c.b, 3 * static_cast<std::size_t>(count));
        return;
    }
    for (int i = 0; i < count; ++i) std::memcpy(row + 3 * i, &c, 3);
}

// Where a turned row goes: its colour bytes and its coverage, kept as an alpha plane, or
// mixed with a background, or both (a picture with alpha laid over a background keeps the
// coverage as its alpha). Without a background, pixels the picture does not reach keep
// their colour bytes and only their coverage becomes 0. `cleared` says the row already
// holds what an unreached pixel gets (the background, coverage 0), so those are skipped.
struct RowOut {
    std::uint8_t* colour = nullptr;
    std::uint8_t* alpha = nullptr;
    const Bgr* back = nullptr;
    bool cleared = false;

    void Outside(int from, int to) const
    {
        if (from >= to || cleared) return;
        if (alpha) std::fill(alpha + from, alpha + to, std::uint8_t{0});
        if (back) FillBgr(colour + 3 * from, to - from, *back);
    }
    void Covered(int from, int to) const
    {
        if (alpha && from < to) std::fill(alpha + from, alpha + to, std::uint8_t{255});
    }
    void Put(int i, Bgr c, std::uint8_t a) const
    {
        if (alpha) alpha[i] = a;
        if (back && a != 255)
            c = a == 0 ? *back
                       : Bgr{static_cast<std::uint8_t>(MixLevel(c.b, back->b, a)),
                             static_cast<std::uint8_t>(MixLevel(c.g, back->g, a)),
                             static_cast<std::uint8_t>(MixLevel(c.r, back->r, a))};
        std::memcpy(colour + 3 * i, &c, 3);
    }
};

// A pixel at the picture's edge or of a picture with alpha: the four taps weighted by
// their bilinear weight and their opacity; taps outside the picture are transparent.
// Where no tap is inside, the coverage is 0 and `colour` stays as it came.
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

// Pixels i0 .. i1 − 1 of a row whose source coordinates u0 + i·du, v0 + i·dv have whole
// parts in [0, lastU) × [0, lastV) (with the last column and row excluded, the pixels
// whose four taps all lie inside the picture): both conditions hold on an interval of i.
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

// The height of a turn's bands. Its rows' work is uneven (the corners of the turned box lie
// outside the picture, the middle rows are all interior), so a few long bands per thread
// leave one thread working alone at the end: when the work is spread at all, each band
// is `rows` high and the threads take the next as they finish.
int ShortBands(int count, std::int64_t cost, int rows)
{
    return BandRows(count, cost) < count ? std::min(count, rows) : count;
}

// The fixed-point source position of a nearest turn: where each row of the part starts
// and the step from one pixel to the next.
struct NearestSteps {
    NearestSteps(const Picture& pic, const TurnPlacement& shown, const InverseTurn& turn)
        : turn(turn), sx(pic.Width() / shown.width), sy(pic.Height() / shown.height),
          du(std::llround(turn.ct * sx * kOne)), dv(std::llround(turn.st * sy * kOne)), w(pic.Width()), h(pic.Height())
    {
    }
    // The position of pixel (x, y) of the part, in u and v.
    void Start(int x, int y, std::int64_t& u, std::int64_t& v) const
    {
        double lx = 0, ly = 0;
        turn.At(x, y, lx, ly);
        u = std::llround(lx * sx * kOne);
        v = std::llround(ly * sy * kOne);
    }

    const InverseTurn& turn;
    double sx, sy;
    std::int64_t du, dv, w, h;
};

// The nearest turn: the source pixel under each pixel's centre, stepped along the row in
// fixed point. The row's pixels whose source is inside the picture are one run, found
// once per row; within it an opaque picture's pixels are copied with no test at all (the
// view draws with this while a turn is dragged). `rowOf(y)` gives where row y of the
// part goes (as do TurnSmooth's).
void TurnNearest(const Picture& pic, const TurnPlacement& shown, const InverseTurn& turn, const Rect& part,
                 const std::function<RowOut(int)>& rowOf)
{
    const NearestSteps steps(pic, shown, turn);
    const std::int64_t du = steps.du, dv = steps.dv, w = steps.w, h = steps.h;
    NearestRowFn* const copy = PickNearestRow(pic, du, dv);
    const std::uint8_t* base = pic.Row(0);
    const std::size_t stride = pic.Stride();
    const int n = part.Width();
    const int rows = part.Height();
    ParallelBands(rows, ShortBands(rows, static_cast<std::int64_t>(n) * 2, 16), [&](int first, int end) {
        for (int y = part.top + first; y < part.top + end; ++y) {
            const RowOut out = rowOf(y - part.top);
            std::int64_t u = 0, v = 0;
            steps.Start(part.left, y, u, v);
            int i0 = 0, i1 = 0;
            InteriorSpan(u, du, v, dv, w, h, n, i0, i1);
            if (i0 >= i1) i0 = i1 = n;
            out.Outside(0, i0);
            out.Outside(i1, n);
            if (pic.HasAlpha()) {
                std::int64_t pu = u + i0 * du, pv = v + i0 * dv;
                for (int i = i0; i < i1; ++i, pu += du, pv += dv) {
                    const int px = static_cast<int>(pu >> kFraction), py = static_cast<int>(pv >> kFraction);
                    out.Put(i, pic.BgrRow(py)[px], pic.AlphaRow(py)[px]);
                }
                continue;
            }
            // The picture's last row only through the plain loop (NearestRow.h).
            int k0 = 0, k1 = 0;
            InteriorSpan(u, du, v, dv, w, h - 1, n, k0, k1);
            if (k0 >= k1) k0 = k1 = i1;
            const auto run = [&](NearestRowFn* fn, int from, int to) {
                if (from < to) fn(base, stride, u + from * du, v + from * dv, du, dv, out.colour + 3 * from, to - from);
            };
            run(NearestRowPlain, i0, k0);
            run(copy, k0, k1);
            run(NearestRowPlain, k1, i1);
            out.Covered(i0, i1);
        }
    });
}

// One row of a smooth turn: where its pixels go, its source coordinates (pixel k's centre
// at u0 + k·du, v0 + k·dv), the pixels some tap of which is inside, j0 .. j1 − 1 (top-left
// tap from −1 to the last pixel), and within them the interior, i0 .. i1 − 1, whose four
// taps all are.
struct SmoothRow {
    RowOut out;
    std::int64_t u0 = 0, v0 = 0;
    int j0 = 0, j1 = 0, i0 = 0, i1 = 0;
};

// A steep turn reads the source across many rows for one row of the result: thousands of
// pages for a large picture, more than the processor keeps translated. The result is then
// made in tiles, each as wide as crosses kTileSourceRows rows of the source, kTileHeight
// rows high, whose rows reuse the lines and pages their neighbours read. A gentle turn
// keeps whole rows (one tile across), which the processor reads ahead best.
constexpr double kTileSourceRows = 256;
constexpr int kTileHeight = 64;

void TurnSmooth(const Picture& pic, const TurnPlacement& shown, const InverseTurn& turn, const Rect& part,
                const std::function<RowOut(int)>& rowOf)
{
    const double sx = pic.Width() / shown.width;
    const double sy = pic.Height() / shown.height;
    const std::int64_t du = std::llround(turn.ct * sx * kOne), dv = std::llround(turn.st * sy * kOne);
    const std::int64_t lastU = pic.Width() - 1, lastV = pic.Height() - 1;
    const std::size_t stride = pic.Stride();
    const std::uint8_t* base = pic.Row(0);
    const int n = part.Width(), h = part.Height();
    BilinearRowFn* const interior = PickBilinearRow(pic, du, dv);
    const double rowsPerPixel = std::abs(static_cast<double>(dv)) / kOne;
    const int tileWidth = rowsPerPixel * n <= kTileSourceRows
                              ? std::max(n, 1)
                              : std::max(64, static_cast<int>(kTileSourceRows / rowsPerPixel));
    // Bands of whole tile rows run at the same time: every result row is its own.
    const int tileRows = (h + kTileHeight - 1) / kTileHeight;
    ParallelBands(
        tileRows, ShortBands(tileRows, static_cast<std::int64_t>(kTileHeight) * n * 16, 1),
        [&](int firstTile, int endTile) {
            std::vector<SmoothRow> rows(static_cast<std::size_t>(std::min(h, kTileHeight)));
            for (int top = firstTile * kTileHeight; top < std::min(h, endTile * kTileHeight); top += kTileHeight) {
                const int count = std::min(h - top, kTileHeight);
                for (int r = 0; r < count; ++r) {
                    SmoothRow& row = rows[static_cast<std::size_t>(r)];
                    row.out = rowOf(top + r);
                    double lx = 0, ly = 0;
                    turn.At(part.left, part.top + top + r, lx, ly);
                    row.u0 = std::llround((lx * sx - 0.5) * kOne);
                    row.v0 = std::llround((ly * sy - 0.5) * kOne);
                    row.i0 = row.i1 = 0;
                    InteriorSpan(row.u0 + kOne, du, row.v0 + kOne, dv, lastU + 2, lastV + 2, n, row.j0, row.j1);
                    if (!pic.HasAlpha() && row.j0 < row.j1)
                        InteriorSpan(row.u0, du, row.v0, dv, lastU, lastV, n, row.i0, row.i1);
                    if (row.i0 >= row.i1) row.i0 = row.i1 = row.j1;
                }
                for (int left = 0; left < n; left += tileWidth) {
                    const int right = std::min(n, left + tileWidth);
                    for (int r = 0; r < count; ++r) {
                        const SmoothRow& row = rows[static_cast<std::size_t>(r)];
                        const RowOut& out = row.out;
                        const auto edges = [&](int from, int to) {
                            std::int64_t eu = row.u0 + from * du, ev = row.v0 + from * dv;
                            for (int i = from; i < to; ++i, eu += du, ev += dv) {
                                Bgr c{};
                                std::uint8_t a = 0;
                                EdgePixel(pic, eu, ev, c, a);
                                out.Put(i, c, a);
                            }
                        };
                        // The tile's piece of each run of the row, in order.
                        const auto clip = [&](int from, int to, auto&& run) {
                            from = std::max(from, left);
                            to = std::min(to, right);
                            if (from < to) run(from, to);
                        };
                        clip(0, row.j0, [&](int from, int to) { out.Outside(from, to); });
                        clip(row.j0, row.i0, edges);
                        // The interior: four opaque taps, no test per pixel.
                        clip(row.i0, row.i1, [&](int from, int to) {
                            interior(base, stride, row.u0 + from * du, row.v0 + from * dv, du, dv,
                                     out.colour + 3 * from, to - from);
                            out.Covered(from, to);
                        });
                        clip(row.i1, row.j1, edges);
                        clip(row.j1, n, [&](int from, int to) { out.Outside(from, to); });
                    }
                }
            }
        });
}

// The source as 24-bit colour: itself, or a converted copy in `scratch`.
const Picture& ColourOf(const Picture& src, Picture& scratch)
{
    if (src.Format() == PixelFormat::Bgr24) return src;
    scratch = src;
    scratch.ConvertTo(PixelFormat::Bgr24);
    return scratch;
}

void Turn(const Picture& pic, const TurnPlacement& shown, double degrees, const Rect& part, TurnFilter filter,
          const std::function<RowOut(int)>& rowOf)
{
    const InverseTurn turn(shown, degrees);
    if (filter == TurnFilter::Nearest)
        TurnNearest(pic, shown, turn, part, rowOf);
    else
        TurnSmooth(pic, shown, turn, part, rowOf);
}

bool Placeable(const Picture& src, const TurnPlacement& shown)
{
    return !src.IsEmpty() && shown.width > 0 && shown.height > 0;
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
    if (!Placeable(src, shown)) {
        for (int y = 0; y < out.Height(); ++y) std::fill_n(out.AlphaRow(y), out.Width(), std::uint8_t{0});
        return;
    }
    Picture scratch;
    const Picture& pic = ColourOf(src, scratch);
    Turn(pic, shown, degrees, part, filter, [&](int y) { return RowOut{out.Row(y), out.AlphaRow(y), nullptr, false}; });
}

Picture TurnedOver(const Picture& src, const TurnPlacement& shown, double degrees, const Rect& part, TurnFilter filter,
                   Color background)
{
    // Made as the background (with coverage 0): one filling pass over fresh memory is the
    // quickest way to it, and the turn then writes only the pixels it reaches.
    Picture out(part.Dimensions(), background);
    const bool alpha = src.HasAlpha() && src.Format() == PixelFormat::Bgr24;
    if (alpha) out.EnsureAlpha(0);
    if (!Placeable(src, shown)) return out;
    const Bgr back = background.ToBgr();
    Picture scratch;
    Turn(ColourOf(src, scratch), shown, degrees, part, filter, [&](int y) {
        return RowOut{out.Row(y), alpha ? out.AlphaRow(y) : nullptr, &back, true};
    });
    return out;
}

} // namespace ix::gfx
