/*
 * Draws lines, rectangles, ellipses, fills and picture copies onto a picture's colour or alpha
 * plane, clipping everything to the picture. Every shape is turned into single pixels or
 * horizontal spans. Those go through Put and PutSpan, which apply the plane (grey level on alpha)
 * and the pen's mix mode. When copying onto the colour plane of a 24-bit picture, they write BGR
 * rows directly instead. Lines start at position_, which LineTo moves to the end point. The
 * outline and interior of a figure are split per row into disjoint runs, so NotXor drawing can be
 * undone by drawing again.
 */
#include "gfx/Painter.h"

#include "gfx/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace ix::gfx {

namespace {

// A colour's value on the alpha plane: the luminance of its BGR form.
std::uint8_t GreyOf(Color c) { return Luminance(c.ToBgr()); }
Color GreyColor(std::uint8_t v) { return Color::FromRgb(v, v, v); }
// Drawing twice with the same colour restores the pixel: ~(~(d ^ c) ^ c) == d.
Bgr NotXor(Bgr d, Bgr c)
{
    return {static_cast<std::uint8_t>(~(d.b ^ c.b)), static_cast<std::uint8_t>(~(d.g ^ c.g)),
            static_cast<std::uint8_t>(~(d.r ^ c.r))};
}

// floor(a / b) for b > 0.
long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Source index whose pixel centre is nearest destination pixel i's centre: floor((2i+1)·m / 2n),
// capped at m − 1. For n = 4 and m = 2, i = 0..3 maps to 0, 0, 1, 1.
int NearestIndex(long long i, long long n, long long m)
{
    return static_cast<int>(std::min<long long>((2 * i + 1) * m / (2 * n), m - 1));
}

// Windows' cosmetic dash patterns: on/off run lengths in pixels.
struct DashPattern {
    // Runs alternate on, off, on, … starting with on; only the first `count` entries are used, and
    // `period` is their sum.
    int runs[6];
    int count;
    int period;
};
// Each period equals its runs' sum: 18+6, 3+3, 9+6+3+6 and 9+3·5.
constexpr DashPattern kDash{{18, 6}, 2, 24};
constexpr DashPattern kDot{{3, 3}, 2, 6};
constexpr DashPattern kDashDot{{9, 6, 3, 6}, 4, 24};
constexpr DashPattern kDashDotDot{{9, 3, 3, 3, 3, 3}, 6, 24};

// A horizontal run [lo, hi) of one row; empty when lo >= hi.
struct Run {
    long long lo = 0;
    long long hi = 0;
    bool Empty() const { return lo >= hi; }
};

// The pixels of row y inside the ellipse inscribed in the half-open box.
Run EllipseRun(long long l, long long t, long long r, long long b, long long y)
{
    // An empty box, or a row outside it, has no pixels.
    if (r <= l || b <= t || y < t || y >= b) return {};
    // The centre lies on pixel centres, so the box [0,4) gives cx = 1.5. For the box [0,4)², row 0
    // has v = −0.75 and dx ≈ 1.32, which gives the run [1,3).
    const double cx = (static_cast<double>(l) + static_cast<double>(r) - 1.0) / 2.0;
    const double cy = (static_cast<double>(t) + static_cast<double>(b) - 1.0) / 2.0;
    const double rx = (static_cast<double>(r) - static_cast<double>(l)) / 2.0;
    const double ry = (static_cast<double>(b) - static_cast<double>(t)) / 2.0;
    const double v = (static_cast<double>(y) - cy) / ry;
    const double q = 1.0 - v * v;
    if (q < 0.0) return {};
    const double dx = rx * std::sqrt(q);
    // The 1e-9 slack keeps a pixel whose centre lies exactly on the ellipse from being lost to
    // rounding in sqrt.
    Run run{static_cast<long long>(std::ceil(cx - dx - 1e-9)), static_cast<long long>(std::floor(cx + dx + 1e-9)) + 1};
    // Clamping keeps the run inside the box even where the slack would widen it.
    run.lo = std::max(run.lo, l);
    run.hi = std::min(run.hi, r);
    return run;
}

// The first step i at which the minor offset floor((2·i·minor + n) / 2n) of a thin line
// reaches k (0 <= k <= minor + 1, minor > 0): 2·i·minor + n >= 2·n·k.
long long FirstStepAtOffset(long long k, long long minor, long long n) { return -FloorDiv(n - 2 * n * k, 2 * minor); }

// Writes `count` pixels of a solid thin line into BGR rows, every one of them inside
// the picture: `at` is the first pixel's byte offset from `base`, each step moves it by
// `majorStep` and, when the error term `e` (kept in [-2n, 0)) carries, by `minorStep`.
// All in 32-bit arithmetic and without branches per pixel: in the 32-bit plug-in 64-bit
// counters and a per-pixel clip test spill registers and take twice as long.
template <bool kAhead>
void WalkSolidLine(std::uint8_t* base, std::ptrdiff_t at, std::ptrdiff_t majorStep, std::ptrdiff_t minorStep,
                   std::int32_t count, std::int32_t e, std::int32_t twoMinor, std::int32_t twoN, Bgr colour)
{
    // A steep line touches a new row, and so a new cache line, at every step, which the
    // processor's own prefetch does not follow: ask for the pixel 16 steps on (to within
    // a pixel of the minor drift) while this one is written.
    constexpr std::int32_t kSteps = 16;
    // Byte distance of the pixel kSteps further on: 16 major steps plus round(16·minor/n) minor
    // steps.
    const std::ptrdiff_t ahead =
        kSteps * majorStep +
        static_cast<std::ptrdiff_t>((std::int64_t{kSteps} * twoMinor + twoN / 2) / twoN) * minorStep;
    // The prefetch address is built in integer arithmetic, because near the line's end it runs
    // past the pixels actually written.
    const auto address = reinterpret_cast<std::uintptr_t>(base);
    // Write first, then advance: the same order as the per-pixel loop in ThinLine, shifted so that
    // e carries at 0 instead of at 2n.
    for (; count > 0; --count) {
        if constexpr (kAhead)
            __builtin_prefetch(reinterpret_cast<const void*>(address + static_cast<std::uintptr_t>(at + ahead)), 1);
        std::memcpy(base + at, &colour, sizeof colour);
        e += twoMinor;
        // An arithmetic shift copies the sign bit, so e >> 31 is all ones exactly while e < 0;
        // carry is its complement.
        const std::int32_t carry = ~(e >> 31); // all ones once e >= 0
        e -= twoN & carry;
        // The minor step is masked in only on the carrying step.
        at += majorStep + (minorStep & static_cast<std::ptrdiff_t>(carry));
    }
}

} // namespace

bool BrushCovers(BrushStyle style, int x, int y)
{
    // & 7 is x mod 8 for negative values as well in two's complement, so the hatches stay aligned
    // across the origin.
    const int mx = x & 7;
    const int my = y & 7;
    switch (style) {
    case BrushStyle::Solid: return true;
    case BrushStyle::Clear: return false;
    case BrushStyle::Horizontal: return my == 0;
    case BrushStyle::Vertical: return mx == 0;
    case BrushStyle::FDiagonal: return ((x - y) & 7) == 0; // "\": down to the right
    case BrushStyle::BDiagonal: return ((x + y) & 7) == 0; // "/": up to the right
    case BrushStyle::Cross: return mx == 0 || my == 0;
    case BrushStyle::DiagCross: return ((x - y) & 7) == 0 || ((x + y) & 7) == 0;
    }
    // Reached only for values outside the enumerators.
    return false;
}

bool DashOn(PenStyle style, long long i)
{
    const DashPattern* p = nullptr;
    switch (style) {
    case PenStyle::Solid: return true;
    case PenStyle::Dash: p = &kDash; break;
    case PenStyle::Dot: p = &kDot; break;
    case PenStyle::DashDot: p = &kDashDot; break;
    case PenStyle::DashDotDot: p = &kDashDotDot; break;
    }
    if (!p) return true;
    // i may be negative; the correction maps it into [0, period).
    long long pos = i % p->period;
    if (pos < 0) pos += p->period;
    for (int k = 0; k < p->count; ++k) {
        // The run index's parity gives on or off. For Dash at i = 20, 20 − 18 = 2 falls in run 1,
        // so the pixel is off; i = −1 becomes 23, also off.
        if (pos < p->runs[k]) return k % 2 == 0;
        pos -= p->runs[k];
    }
    return false;
}

Painter::Painter(Picture& picture, PaintPlane plane) : picture_(&picture), plane_(plane)
{
    // The alpha plane is created fully opaque, so Put's HasAlpha test passes afterwards.
    if (plane_ == PaintPlane::Alpha) picture_->EnsureAlpha(255);
}

void Painter::Put(int x, int y, Color c, bool copy)
{
    Picture& p = *picture_;
    // Every write from every drawing path ends here or in PutSpan's fill, and both clip.
    if (x < 0 || y < 0 || x >= p.Width() || y >= p.Height()) return;
    if (plane_ == PaintPlane::Alpha) {
        if (!p.HasAlpha()) return;
        std::uint8_t& a = p.AlphaRow(y)[x];
        const std::uint8_t g = GreyOf(c);
        // NotXor on alpha uses the colour's grey level, as the copy does.
        a = copy ? g : static_cast<std::uint8_t>(~(a ^ g));
    } else if (p.Format() == PixelFormat::Bgr24) {
        Bgr& d = p.BgrRow(y)[x];
        d = copy ? c.ToBgr() : NotXor(d, c.ToBgr());
    } else {
        // Other formats go through the picture's Pixel and SetPixel calls, and NotXor is applied
        // to the whole colour value.
        p.SetPixel({x, y}, copy ? c : Color(~(p.Pixel({x, y}).Value() ^ c.Value())));
    }
}

void Painter::PutSpan(int y, long long x0, long long x1, Color c, bool copy)
{
    Picture& p = *picture_;
    if (y < 0 || y >= p.Height()) return;
    // The span [x0, x1) is clamped to [0, width) before narrowing to int, so far-away ends cannot
    // overflow.
    const int lo = static_cast<int>(std::max<long long>(x0, 0));
    const int hi = static_cast<int>(std::min<long long>(x1, p.Width()));
    if (lo >= hi) return;
    // Only a copy onto the 24-bit colour plane can be a straight fill; NotXor and the alpha plane
    // need each old value.
    if (copy && plane_ == PaintPlane::Color && p.Format() == PixelFormat::Bgr24) {
        std::fill(p.BgrRow(y) + lo, p.BgrRow(y) + hi, c.ToBgr());
        return;
    }
    for (int x = lo; x < hi; ++x) Put(x, y, c, copy);
}

void Painter::BrushSpan(int y, long long x0, long long x1)
{
    // The brush always mixes with the pen's mode, so FillRect and figure interiors in NotXor are
    // reversible.
    if (brush.style == BrushStyle::Clear) return;
    const bool copy = pen.mode == PenMode::Copy;
    if (brush.style == BrushStyle::Solid) {
        PutSpan(y, x0, x1, brush.color, copy);
        return;
    }
    // Hatches are tested at absolute picture coordinates, so spans of different shapes line up.
    const int lo = static_cast<int>(std::max<long long>(x0, 0));
    const int hi = static_cast<int>(std::min<long long>(x1, picture_->Width()));
    for (int x = lo; x < hi; ++x)
        if (BrushCovers(brush.style, x, y)) Put(x, y, brush.color, copy);
}

void Painter::ThinLine(Point a, Point b)
{
    // Differences are taken in 64 bits: two int coordinates can differ by more than INT_MAX.
    const long long dx = static_cast<long long>(b.x) - a.x;
    const long long dy = static_cast<long long>(b.y) - a.y;
    const long long adx = dx < 0 ? -dx : dx;
    const long long ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    // For (0,0)→(4,1), n = 4 and minor = 1. The offsets floor((2i+1·… )/8), i.e. floor((2i +
    // 4)/8), are 0, 0, 1, 1, giving pixels (0,0), (1,0), (2,1), (3,1); (4,1) itself is not drawn.
    const long long n = xMajor ? adx : ady; // steps; the end point is not drawn
    if (n == 0) return;
    // Below 2^30, 2n and the error terms fit the 32-bit arguments of WalkSolidLine.
    if (n >= (1LL << 30)) {
        // Far-away end points would overflow the exact step arithmetic below: cut the
        // segment to a margin around the picture first (only such absurd lines move).
        const double margin = 4.0;
        double t0 = 0.0, t1 = 1.0;
        const double fx = static_cast<double>(dx), fy = static_cast<double>(dy);
        // A Liang–Barsky clip: each side narrows [t0, t1]. When p < 0 the bound t = q/p is a lower
        // limit, otherwise an upper one.
        auto clip = [&](double p, double q) { // p·t <= q
            if (p == 0.0) return q >= 0.0;
            const double t = q / p;
            if (p < 0.0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            return t0 <= t1;
        };
        const bool visible = clip(-fx, a.x + margin) && clip(fx, picture_->Width() + margin - a.x) &&
                             clip(-fy, a.y + margin) && clip(fy, picture_->Height() + margin - a.y);
        if (!visible) return;
        // Rounding the clipped ends shifts the line by at most about a pixel, and only outside the
        // picture's margin.
        const Point na{static_cast<int>(std::lround(a.x + t0 * fx)), static_cast<int>(std::lround(a.y + t0 * fy))};
        const Point nb{static_cast<int>(std::lround(a.x + t1 * fx)), static_cast<int>(std::lround(a.y + t1 * fy))};
        ThinLine(na, nb);
        return;
    }
    const long long minor = xMajor ? ady : adx;
    const int sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const long long majorStart = xMajor ? a.x : a.y;
    const long long minorStart = xMajor ? a.y : a.x;
    const long long majorLimit = xMajor ? picture_->Width() : picture_->Height();
    const long long minorLimit = xMajor ? picture_->Height() : picture_->Width();

    // Steps whose major coordinate lies inside the picture.
    long long i0 = 0, i1 = n - 1;
    // Steps whose major coordinate is inside [0, majorLimit): for a forward line majorStart + i,
    // for a backward one majorStart − i.
    if (sMajor > 0) {
        i0 = std::max(i0, -majorStart);
        i1 = std::min(i1, majorLimit - 1 - majorStart);
    } else {
        i0 = std::max(i0, majorStart - (majorLimit - 1));
        i1 = std::min(i1, majorStart);
    }
    if (i0 > i1) return;
    const bool copy = pen.mode == PenMode::Copy;
    const bool solid = pen.style == PenStyle::Solid;
    // The direct-write path for plain copies onto the 24-bit colour plane; `solid` additionally
    // allows the branch-free walk.
    const bool fast = copy && plane_ == PaintPlane::Color && picture_->Format() == PixelFormat::Bgr24;
    const Bgr colour = pen.color.ToBgr();
    if (fast && solid) {
        // The minor offset only grows with i: the steps whose minor coordinate is inside
        // the picture too are one range, found here once instead of tested per pixel.
        long long kLo = sMinor > 0 ? -minorStart : minorStart - (minorLimit - 1);
        // The range of offsets k that keep the minor coordinate inside the picture. Offsets over
        // steps 0..n−1 lie in [0, minor], hence the clamps below.
        long long kHi = sMinor > 0 ? minorLimit - 1 - minorStart : minorStart;
        kLo = std::max(kLo, 0LL);
        kHi = std::min(kHi, minor);
        if (kLo > kHi) return;
        // Offsets grow monotonically, so the offset range becomes one step range. A horizontal or
        // vertical line (minor 0) stays at offset 0 and is visible only if kLo is 0.
        if (minor > 0) {
            i0 = std::max(i0, FirstStepAtOffset(kLo, minor, n));
            i1 = std::min(i1, FirstStepAtOffset(kHi + 1, minor, n) - 1);
        } else if (kLo > 0) {
            return;
        }
        if (i0 > i1) return;
        // Starting state at step i0: off = the offset there, and num − off·2n is the error in [0,
        // 2n). WalkSolidLine takes it minus 2n.
        const long long num = 2 * i0 * minor + n;
        const long long off = FloorDiv(num, 2 * n);
        const long long mj = majorStart + sMajor * i0;
        const long long mn = minorStart + sMinor * off;
        const auto stride = static_cast<std::ptrdiff_t>(picture_->Stride());
        // Steps are byte distances: 3 per pixel along a row, and the stride between rows. Only
        // steep lines, which change row at every step, get the prefetch.
        const auto x = static_cast<std::ptrdiff_t>(xMajor ? mj : mn), y = static_cast<std::ptrdiff_t>(xMajor ? mn : mj);
        (xMajor ? WalkSolidLine<false>
                : WalkSolidLine<true>)(picture_->Row(0), y * stride + 3 * x, xMajor ? 3 * sMajor : stride * sMajor,
                                       xMajor ? stride * sMinor : 3 * sMinor, static_cast<std::int32_t>(i1 - i0 + 1),
                                       static_cast<std::int32_t>(num - off * 2 * n - 2 * n),
                                       static_cast<std::int32_t>(2 * minor), static_cast<std::int32_t>(2 * n), colour);
        return;
    }
    // minor offset of step i: floor((2·i·minor + n) / 2n), kept incrementally.
    long long num = 2 * i0 * minor + n;
    // The error stays in [0, 2n) and carries one offset each time it reaches 2n.
    long long off = FloorDiv(num, 2 * n);
    long long err = num - off * 2 * n;
    for (long long i = i0; i <= i1; ++i) {
        const long long mj = majorStart + sMajor * i;
        const long long mn = minorStart + sMinor * off;
        // i counts from the line's start point, not from the clipped i0, so the dash phase does
        // not depend on clipping.
        if (mn >= 0 && mn < minorLimit && (solid || DashOn(pen.style, i))) {
            const int x = static_cast<int>(xMajor ? mj : mn);
            const int y = static_cast<int>(xMajor ? mn : mj);
            if (fast)
                picture_->BgrRow(y)[x] = colour;
            else
                Put(x, y, pen.color, copy);
        }
        // Same recurrence as floor((2(i+1)·minor + n) / 2n) without division.
        err += 2 * minor;
        if (err >= 2 * n) {
            err -= 2 * n;
            ++off;
        }
    }
}

void Painter::WideLine(Point a, Point b)
{
    const int w = pen.width;
    const double r = w / 2.0;
    // With width 2 (r = 1) a point covers the 2×2 block ending at (x, y): centred at x − 0.5, the
    // row y spans (x − 1.37, x + 0.37).
    const double shift = w % 2 == 0 ? -0.5 : 0.0; // an even band sits half a pixel up and left
    const double ax = a.x + shift, ay = a.y + shift, bx = b.x + shift, by = b.y + shift;
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    const double len = std::sqrt(len2);
    // Rows from floor(top − r) to ceil(bottom + r), inclusive, clipped to the picture.
    const long long yTop = std::max<long long>(0, static_cast<long long>(std::floor(std::min(ay, by) - r)));
    const long long yEnd =
        std::min<long long>(picture_->Height(), static_cast<long long>(std::ceil(std::max(ay, by) + r)) + 1);
    const bool copy = pen.mode == PenMode::Copy;
    for (long long y = yTop; y < yEnd; ++y) {
        const double fy = static_cast<double>(y);
        double lo = INFINITY, hi = -INFINITY;
        // Disc and band together form a convex capsule, so each row cross-section is one interval,
        // and taking the hull of the pieces is exact.
        auto unite = [&](double l, double h) {
            if (l < h) {
                lo = std::min(lo, l);
                hi = std::max(hi, h);
            }
        };
        // Round ends: the disc of radius r around each end point, strictly inside.
        for (auto [cx, cy] : {std::pair{ax, ay}, std::pair{bx, by}}) {
            const double v = fy - cy;
            if (std::fabs(v) < r) {
                const double h = std::sqrt(r * r - v * v);
                unite(cx - h, cx + h);
            }
        }
        if (len2 > 0.0) {
            // The band: |cross(d, P − A)| < r·len and 0 <= dot(d, P − A) <= len².
            double l = -INFINITY, h = INFINITY;
            // The cross product dx·(fy − ay) − dy·(x − ax) equals c0 − dy·x, so |c0 − dy·x| <
            // r·len gives an open x-interval.
            const double c0 = dx * (fy - ay) + dy * ax;
            // A horizontal segment's band condition does not depend on x: the row is either wholly
            // in or wholly out.
            if (dy == 0.0) {
                if (std::fabs(dx * (fy - ay)) >= r * len) l = INFINITY;
            } else {
                const double e1 = (c0 - r * len) / dy, e2 = (c0 + r * len) / dy;
                l = std::max(l, std::min(e1, e2));
                h = std::min(h, std::max(e1, e2));
            }
            // The dot product dx·(x − ax) + k must lie in [0, len²]; solving for x gives the
            // interval, ordered by dx's sign.
            const double k = dy * (fy - ay);
            if (dx == 0.0) {
                if (k < 0.0 || k > len2) l = INFINITY;
            } else {
                const double e1 = ax - k / dx, e2 = ax + (len2 - k) / dx;
                l = std::max(l, std::min(e1, e2));
                h = std::min(h, std::max(e1, e2));
            }
            unite(l, h);
        }
        if (lo >= hi) continue;
        // Only pixels strictly inside (lo, hi) are drawn: lo = 2.0 and hi = 5.0 give x = 3 and 4.
        const double first = std::floor(lo) + 1.0;
        const double last = std::ceil(hi) - 1.0;
        if (first > last || first >= picture_->Width() || last < 0.0) continue;
        // The +1 may reach width + 1; PutSpan clamps it.
        PutSpan(static_cast<int>(y), static_cast<long long>(std::max(first, 0.0)),
                static_cast<long long>(std::min(last, static_cast<double>(picture_->Width()))) + 1, pen.color, copy);
    }
}

void Painter::LineTo(Point p)
{
    // Width 1 or less draws the dashed, end-exclusive thin line; wider pens ignore the style.
    if (pen.width <= 1)
        ThinLine(position_, p);
    else
        WideLine(position_, p);
    position_ = p;
}

void Painter::OutlinePixel(int x, int y, long long step)
{
    // `step` is the pixel's position along the outline, which sets its place in the dash pattern.
    if (DashOn(pen.style, step)) Put(x, y, pen.color, pen.mode == PenMode::Copy);
}

void Painter::Figure(const Rect& corners, bool ellipse)
{
    const Rect box = corners.Normalized();
    if (box.IsEmpty()) return;
    // For corners (0,0)–(10,6) and width 3, out = 1, so the outer box is [−1,11)×[−1,7) and the
    // inner box [2,8)×[2,4): a 3-pixel band with one pixel outside the edge.
    const long long w = std::max(1, pen.width);
    const long long out = (w - 1) / 2;
    const long long ol = box.left - out, ot = box.top - out, orr = box.right + out, ob = box.bottom + out;
    const long long il = ol + w, it = ot + w, ir = orr - w, ib = ob - w;
    // A pen at least as wide as half the figure leaves no interior, and the whole figure is drawn
    // with the pen.
    const bool innerExists = il < ir && it < ib;
    const bool dashed = w == 1 && pen.style != PenStyle::Solid;
    const bool copy = pen.mode == PenMode::Copy;

    // Position along the outline of a width-1 figure, for its dash pattern.
    const long long pw = orr - 1 - ol, ph = ob - 1 - ot;
    // Centre and radii of the outer ellipse, on pixel centres as in EllipseRun.
    const double cx = (ol + orr - 1) / 2.0, cy = (ot + ob - 1) / 2.0;
    const double rx = (orr - ol) / 2.0, ry = (ob - ot) / 2.0;
    // Ramanujan's approximation of the ellipse's circumference.
    const double perimeter = std::numbers::pi * (3.0 * (rx + ry) - std::sqrt((3.0 * rx + ry) * (rx + 3.0 * ry)));
    // A rectangle is walked clockwise from its top-left pixel. For the width-1 box (0,0)–(4,3), pw
    // = 3 and ph = 2: the top row gives 0..3, the right side 3..5, the bottom row 5..8 and the
    // left side 8..10.
    auto step = [&](long long x, long long y) -> long long {
        if (ellipse) {
            double angle = std::atan2((y - cy) / ry, (x - cx) / rx);
            if (angle < 0.0) angle += 2.0 * std::numbers::pi;
            return static_cast<long long>(angle / (2.0 * std::numbers::pi) * perimeter);
        }
        // The top row is tested first, so both top corners take the top row's positions, which
        // join the right side at pw.
        if (y == ot) return x - ol;
        if (x == orr - 1) return pw + (y - ot);
        if (y == ob - 1) return pw + ph + (orr - 1 - x);
        return 2 * pw + ph + (ob - 1 - y);
    };

    // x is clipped later by PutSpan, BrushSpan or pen_'s own bounds.
    const long long yTop = std::max<long long>(ot, 0);
    const long long yEnd = std::min<long long>(ob, picture_->Height());
    for (long long y = yTop; y < yEnd; ++y) {
        const Run outer = ellipse ? EllipseRun(ol, ot, orr, ob, y) : Run{ol, orr};
        Run inner;
        // A rectangle's inner run exists only on rows within [it, ib).
        if (innerExists) inner = ellipse ? EllipseRun(il, it, ir, ib, y) : (y >= it && y < ib ? Run{il, ir} : Run{});
        if (outer.Empty()) continue;
        const int yi = static_cast<int>(y);
        // A solid outline is written as spans; a dashed one pixel by pixel, each with its outline
        // position.
        auto pen_ = [&](long long x0, long long x1) {
            if (!dashed) {
                PutSpan(yi, x0, x1, pen.color, copy);
                return;
            }
            const long long lo = std::max<long long>(x0, 0), hi = std::min<long long>(x1, picture_->Width());
            for (long long x = lo; x < hi; ++x) OutlinePixel(static_cast<int>(x), yi, step(x, y));
        };
        // No interior on this row: the whole run is outline.
        if (inner.Empty()) {
            pen_(outer.lo, outer.hi);
            continue;
        }
        // Left and right outline parts and the interior between them never overlap, so each pixel
        // is written once.
        pen_(outer.lo, inner.lo);
        pen_(inner.hi, outer.hi);
        BrushSpan(yi, inner.lo, inner.hi);
    }
}

void Painter::Rectangle(const Rect& corners) { Figure(corners, false); }
void Painter::Ellipse(const Rect& corners) { Figure(corners, true); }

void Painter::FillRect(const Rect& corners)
{
    // Clipped once here, so BrushSpan receives only rows inside the picture.
    const Rect rect = corners.Normalized().Intersected(picture_->Bounds());
    for (int y = rect.top; y < rect.bottom; ++y) BrushSpan(y, rect.left, rect.right);
}

Color Painter::Pixel(Point p) const
{
    // The alpha plane reports alpha as grey, with black outside the picture.
    if (plane_ == PaintPlane::Alpha)
        return picture_->Bounds().Contains(p) ? GreyColor(picture_->Alpha(p)) : colors::Black;
    return picture_->Pixel(p);
}

// Always a copy, whatever the pen's mode.
void Painter::SetPixel(Point p, Color c) { Put(p.x, p.y, c, true); }

void Painter::FloodFill(Point seed)
{
    if (brush.style == BrushStyle::Clear || !picture_->Bounds().Contains(seed)) return;
    // A plain solid copy on the colour plane uses gfx::FloodFill. Hatches, NotXor and the alpha
    // plane get their spans from ForEachFillSpan and paint them with BrushSpan.
    if (plane_ == PaintPlane::Color && brush.style == BrushStyle::Solid && pen.mode == PenMode::Copy) {
        gfx::FloodFill(*picture_, seed, brush.color);
        return;
    }
    ForEachFillSpan(*picture_, seed, plane_, [this](int y, int x0, int x1) { BrushSpan(y, x0, x1); });
}

void Painter::CopyRect(const Rect& dest, const Picture& src, const Rect& srcRect)
{
    if (dest.IsEmpty() || srcRect.IsEmpty() || src.IsEmpty()) return;
    const Rect rect = dest.Intersected(picture_->Bounds());
    if (rect.IsEmpty()) return;
    // Equal sizes map by offset; otherwise each destination pixel takes its nearest source pixel
    // through NearestIndex.
    const bool sameSize = dest.Dimensions() == srcRect.Dimensions();
    // Whole rows can be copied with memcpy only between 24-bit pictures on the colour plane.
    const bool rows =
        plane_ == PaintPlane::Color && picture_->Format() == PixelFormat::Bgr24 && src.Format() == PixelFormat::Bgr24;
    for (int y = rect.top; y < rect.bottom; ++y) {
        // Rows that fall outside `src` are skipped, not clamped.
        const long long sy =
            srcRect.top + (sameSize ? y - dest.top : NearestIndex(y - dest.top, dest.Height(), srcRect.Height()));
        if (sy < 0 || sy >= src.Height()) continue;
        if (rows && sameSize) {
            // The source columns are clipped to src, and the destination start moves with them.
            // For srcRect.left = −2, dest.left = rect.left = 0, a width of 5 and src 10 wide, lo =
            // 0 and hi = 3, so src columns 0..2 land at x = 2..4.
            const long long sx0 = static_cast<long long>(srcRect.left) + (rect.left - dest.left);
            const long long lo = std::max<long long>(sx0, 0);
            const long long hi = std::min<long long>(sx0 + rect.Width(), src.Width());
            if (lo < hi)
                std::memcpy(picture_->BgrRow(y) + (rect.left + (lo - sx0)), src.BgrRow(static_cast<int>(sy)) + lo,
                            static_cast<std::size_t>(hi - lo) * sizeof(Bgr));
            continue;
        }
        for (int x = rect.left; x < rect.right; ++x) {
            const long long sx =
                srcRect.left + (sameSize ? x - dest.left : NearestIndex(x - dest.left, dest.Width(), srcRect.Width()));
            if (sx < 0 || sx >= src.Width()) continue;
            // Per-pixel copies go through Put, so on the alpha plane the source colour's grey
            // level is written.
            Put(x, y, src.Pixel({static_cast<int>(sx), static_cast<int>(sy)}), true);
        }
    }
}

// Same size, so CopyRect copies by offset.
void Painter::Draw(Point at, const Picture& src) { CopyRect(Rect::FromSize(at, src.Dimensions()), src, src.Bounds()); }

void Painter::DrawTransparent(Point at, const Picture& src)
{
    if (src.IsEmpty()) return;
    // The key colour is src's bottom-left pixel.
    const Color key = src.Pixel({0, src.Height() - 1});
    const Rect rect = Rect::FromSize(at, src.Dimensions()).Intersected(picture_->Bounds());
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            const Color c = src.Pixel({x - at.x, y - at.y});
            // Always a copy, whatever the pen's mode.
            if (c != key) Put(x, y, c, true);
        }
}

void Painter::StretchDraw(const Rect& dest, const Picture& src)
{
    const Rect d = dest.Normalized();
    if (d.IsEmpty() || src.IsEmpty()) return;
    // Enlarging in both directions maps each target pixel to a source pixel through CopyRect.
    if (d.Width() >= src.Width() && d.Height() >= src.Height()) {
        // Enlarging repeats pixels; mapped on the fly, so a huge target costs no memory.
        CopyRect(d, src, src.Bounds());
        return;
    }
    // Otherwise Resampled makes a picture of the target size, which is then drawn at the target's
    // top-left corner.
    const Picture scaled = Resampled(src, d.Dimensions(), ResampleFilter::rfNearest);
    Draw(d.TopLeft(), scaled);
}

} // namespace ix::gfx
