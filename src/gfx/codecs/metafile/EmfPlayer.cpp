/*
 * Replays the drawing records of an enhanced metafile onto a Picture. PlayEnhMetafileRecords feeds
 * each record to one Player, which looks the record type up in a fixed table and calls a handler
 * that reads the fields with a ByteReader. Handlers change a DcState (mapping, selected pen and
 * brush, fill rule, background, arc direction, current position), which a stack saves and
 * restores. Other handlers turn geometry into device-pixel Figures, which are collected into a
 * path between the begin and end path records, or else filled and stroked at once. Cumulative
 * point and pixel-work counters throw GfxError once a metafile asks for too much drawing.
 */
#include "gfx/codecs/metafile/EmfPlayer.h"

#include "gfx/GfxError.h"
#include "gfx/Painter.h"
#include "gfx/PolygonFill.h"
#include "gfx/codecs/ByteReader.h"
#include "gfx/codecs/metafile/EmfMapping.h"
#include "gfx/codecs/metafile/EmfShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <variant>

namespace ix::gfx::codecs {

namespace {

// How a geometric pen ends its lines and joins their segments (PS_ENDCAP_*, PS_JOIN_*).
enum class LineEnd { Round, Square, Flat };
enum class LineJoin { Round, Bevel, Miter };

// A selected pen. pen carries the colour and dash style for the painter, while width, end and join
// stay in logical terms until DevicePen and Stroke turn them into device pixels.
struct EmfPen {
    Pen pen;
    // Set for style kind 5 and for extended pens with a hollow brush. Stroke draws nothing with
    // such a pen.
    bool null = false;
    bool cosmetic = true; // one pixel wide whatever the mapping
    double width = 1;     // logical units, for geometric pens
    LineEnd end = LineEnd::Round;
    LineJoin join = LineJoin::Round;
};

// GDI's default miter limit: a miter longer than this many half widths becomes a bevel.
constexpr double kMiterLimit = 10;

// null covers brush style 1, unknown styles or hatches, pattern brushes and stock object 5. Fill
// skips such brushes.
struct EmfBrush {
    Brush brush;
    bool null = false;
};

using EmfObject = std::variant<std::monostate, EmfPen, EmfBrush>;

// The stock objects a SelectObject index with the high bit set names (fonts, palettes
// and the DC pen and brush count as nothing to draw with).
EmfObject StockObject(std::uint32_t index)
{
    const auto brush = [](std::uint32_t rgb) { return EmfBrush{Brush{Color(rgb), BrushStyle::Solid}, false}; };
    // Stock pens keep EmfPen's default cosmetic flag, so they are always one device pixel wide.
    const auto pen = [](std::uint32_t rgb) { return EmfPen{Pen{Color(rgb), 1, PenStyle::Solid, PenMode::Copy}}; };
    // Indexes 0–5 give brushes and 6–8 give pens. Anything else becomes monostate, which a
    // SelectObject record then ignores.
    switch (index) {
    case 0: return brush(0xFFFFFF);
    case 1: return brush(0xC0C0C0);
    case 2: return brush(0x808080);
    case 3: return brush(0x404040);
    case 4: return brush(0x000000);
    case 5: return EmfBrush{{}, true};
    case 6: return pen(0xFFFFFF);
    case 7: return pen(0x000000);
    case 8: return EmfPen{{}, true};
    default: return std::monostate{};
    }
}

// Pen styles PS_SOLID .. PS_DASHDOTDOT; PS_NULL is 5; the rest (inside frame, user
// styles) draw solid, PS_ALTERNATE dotted.
EmfPen MakePen(std::uint32_t style, double width, std::uint32_t colour, bool cosmetic)
{
    constexpr PenStyle kStyles[] = {PenStyle::Solid, PenStyle::Dash, PenStyle::Dot, PenStyle::DashDot,
                                    PenStyle::DashDotDot};
    EmfPen pen;
    // The low four bits give the line style. Higher bits carry the end cap, the join and, for
    // extended pens, the geometric flag.
    const std::uint32_t kind = style & 0xF;
    pen.null = kind == 5;
    pen.pen.color = Color(colour);
    // Kinds 0–4 go through kStyles and kind 8 draws dotted. Every other kind draws solid,
    // including 5, which is also marked null.
    pen.pen.style = kind < 5 ? kStyles[kind] : kind == 8 ? PenStyle::Dot : PenStyle::Solid;
    pen.cosmetic = cosmetic;
    pen.width = width;
    // Cosmetic pens keep round ends and joins. Stroke only honours ends and joins for pens wider
    // than one pixel.
    if (!cosmetic) {
        // The end cap sits in bits 8–11 and the join in bits 12–15, with values other than 1 and 2
        // keeping Round. For example, style 0x2200 gives flat ends and mitred joins.
        const std::uint32_t end = style >> 8 & 0xF, join = style >> 12 & 0xF;
        pen.end = end == 1 ? LineEnd::Square : end == 2 ? LineEnd::Flat : LineEnd::Round;
        pen.join = join == 1 ? LineJoin::Bevel : join == 2 ? LineJoin::Miter : LineJoin::Round;
    }
    return pen;
}

// Brush styles BS_SOLID (0), BS_NULL (1), BS_HATCHED (2) with the hatch HS_HORIZONTAL ..
// HS_DIAGCROSS; pattern brushes are not drawn.
EmfBrush MakeBrush(std::uint32_t style, std::uint32_t colour, std::uint32_t hatch)
{
    constexpr BrushStyle kHatches[] = {BrushStyle::Horizontal, BrushStyle::Vertical, BrushStyle::FDiagonal,
                                       BrushStyle::BDiagonal,  BrushStyle::Cross,    BrushStyle::DiagCross};
    EmfBrush brush;
    brush.brush.color = Color(colour);
    // Style 0 keeps the Brush's own default style, with only the colour set.
    if (style == 0) return brush;
    // A hatch index past the six known ones falls through to a null brush, as any other style
    // does.
    if (style == 2 && hatch < std::size(kHatches)) {
        brush.brush.style = kHatches[hatch];
        return brush;
    }
    brush.null = true;
    return brush;
}

// Everything SaveDC copies and RestoreDC puts back, including the mapping, so transforms are
// restored with the rest. It starts with stock pen 7 and stock brush 0.
struct DcState {
    explicit DcState(const EmfMapping& m) : mapping(m) {}
    EmfMapping mapping;
    EmfPen pen = std::get<EmfPen>(StockObject(7));
    EmfBrush brush = std::get<EmfBrush>(StockObject(0));
    FillRule fillRule = FillRule::Alternate;
    bool opaque = true; // background mode: hatch gaps in the background colour
    Color background = colors::White;
    // Arc direction from the arc-direction record, passed on to ArcPoints.
    bool clockwise = false;
    // The current position that the -To records start from and update.
    PointF position; // logical
};

// One polyline or polygon already mapped to device pixels. closed makes Stroke draw back to the
// first point.
struct Figure {
    std::vector<PointF> points; // device pixels
    bool closed = false;
};

PointF ReadPointL(ByteReader& r)
{
    // x is read into its own variable first so that the two reads happen in file order.
    const double x = r.I32LE();
    return {x, static_cast<double>(r.I32LE())};
}

BoxF ReadBox(ByteReader& r)
{
    const PointF a = ReadPointL(r), b = ReadPointL(r);
    return {a.x, a.y, b.x, b.y};
}

Xform ReadXform(ByteReader& r)
{
    Xform x;
    // Six little-endian floats, in the order m11, m12, m21, m22, dx, dy.
    for (double* f : {&x.m11, &x.m12, &x.m21, &x.m22, &x.dx, &x.dy}) *f = r.F32LE();
    return x;
}

// The pixel of a device point; halves round down, as GDI rounds them.
Point Pixel(PointF p)
{
    const auto round = [](double v) {
        // NaN becomes 0, and clamping to ±1e7 keeps the int cast in range. ceil(v − 0.5) sends 2.5
        // to 2 and −2.5 to −3.
        return static_cast<int>(std::isnan(v) ? 0 : std::ceil(std::clamp(v, -1e7, 1e7) - 0.5));
    };
    return {round(p.x), round(p.y)};
}

// Playback state for one metafile: the object table, sized from the header's handle count; the
// current and saved DC states; the path being built; and the counters that bound the cost.
class Player {
public:
    Player(const EnhMetafileHeader& header, Picture& picture, const DecodeLimits& limits)
        : header_(header), picture_(picture), limits_(limits), objects_(header.handles),
          state_(EmfMapping(header.pixelsPerMmX, header.pixelsPerMmY))
    {
    }

    void Play(const EnhMetafileRecord& record);

private:
    using Handler = void (Player::*)(ByteReader&, std::uint32_t type);
    struct Entry {
        std::uint32_t type;
        Handler handler;
    };
    // Maps record types to member handlers. Play searches the table linearly.
    static const Entry kHandlers[];

    // The device point of a logical one, on the picture (the bounds' corner at 0, 0).
    PointF Device(PointF logical) const
    {
        const PointF d = state_.mapping.ToDevice(logical);
        // Subtracting the header bounds' top-left puts that corner at pixel 0, 0 of the picture.
        return {d.x - header_.bounds.left, d.y - header_.bounds.top};
    }
    std::vector<PointF> Device(const std::vector<PointF>& logical) const
    {
        std::vector<PointF> out;
        out.reserve(logical.size());
        for (PointF p : logical) out.push_back(Device(p));
        return out;
    }
    // The box of a curved figure as GDI lays it out: like a rectangle's, its right and
    // bottom edges lie outside the figure, so the curve runs a device pixel inside them.
    BoxF CurveBox(BoxF box) const
    {
        // A rotated or sheared mapping gets no pixel adjustment.
        if (!state_.mapping.AxisAligned()) return box;
        // Measures how far one logical unit moves along each device axis. For example, a y-up
        // mapping at 2 px a unit gives sy = −2.
        const PointF o = Device({0, 0}), x = Device({1, 0}), y = Device({0, 1});
        const double sx = x.x - o.x, sy = y.y - o.y; // device pixels a logical unit, signed
        // With a degenerate or non-finite step the box is left as it is.
        if (!std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0) return box;
        // Logical lower edges move up when the device axis runs the other way.
        double& hiX = box.right >= box.left ? box.right : box.left;
        double& loX = box.right >= box.left ? box.left : box.right;
        double& hiY = box.bottom >= box.top ? box.bottom : box.top;
        double& loY = box.bottom >= box.top ? box.top : box.bottom;
        (sx > 0 ? hiX : loX) -= 1 / sx;
        (sy > 0 ? hiY : loY) -= 1 / sy;
        return box;
    }
    // Full-turn segments for a curve of the given logical size on the device.
    int Segments(double logicalSize) const
    {
        // Estimates the device perimeter as size·scale·π and uses one segment per 3 px, clamped to
        // 16..512. For example, size 200 at scale 1 gives about 628 px, so 209 segments.
        const double perimeter = logicalSize * state_.mapping.LengthScale() * std::numbers::pi;
        return std::isfinite(perimeter) ? std::clamp(static_cast<int>(perimeter / 3), 16, 512) : 16;
    }
    void Count(std::size_t points)
    {
        // The total runs over the whole playback, not per record.
        points_ += points;
        if (points_ > kMaxFigurePoints) throw GfxError("EMF: too many points to draw");
    }
    // Pixels a drawing step may touch, at most the picture's, counted against the budget.
    void Work(double pixels)
    {
        // A single step counts at most the picture's area, and a non-finite estimate counts as the
        // whole area.
        const double area = static_cast<double>(picture_.Width()) * picture_.Height();
        work_ += std::isfinite(pixels) ? std::min(pixels, area) : area;
        // The budget grows with the picture's area plus a fixed base and is spent cumulatively by
        // every record.
        if (work_ > kDrawingWorkPerPixel * area + kDrawingWorkBase) throw GfxError("EMF: too much drawing");
    }
    // A fill: the rows the polygons span times their edges, and their box.
    void FillWork(std::span<const std::vector<PointF>> polygons)
    {
        // top starts at infinity, so with no points bottom − top + 1 is −infinity and clamps to 0
        // rows below.
        double top = INFINITY, bottom = -INFINITY, left = INFINITY, right = -INFINITY, edges = 0;
        for (const std::vector<PointF>& polygon : polygons) {
            edges += static_cast<double>(polygon.size());
            for (PointF p : polygon) {
                top = std::min(top, p.y), bottom = std::max(bottom, p.y);
                left = std::min(left, p.x), right = std::max(right, p.x);
            }
        }
        // Rows and columns are clamped to the picture's size, so far-off coordinates cannot
        // inflate the estimate.
        const double rows = std::clamp(bottom - top + 1, 0.0, static_cast<double>(picture_.Height()));
        const double columns = std::clamp(right - left + 1, 0.0, static_cast<double>(picture_.Width()));
        Work(rows * columns);
        // Rows times edges approximates the per-scanline edge crossings of the fill.
        Work(rows * edges);
    }
    // A line of the pen's width from a to b.
    void LineWork(PointF a, PointF b, int width) { Work((std::hypot(b.x - a.x, b.y - a.y) + width) * width); }
    std::vector<PointF> ReadPoints(ByteReader& r, std::uint32_t count, bool sixteen)
    {
        // Counting first throws on an oversized total before any memory is reserved.
        Count(count);
        // Each point takes 4 bytes in the 16-bit form and 8 otherwise. Dividing the remaining
        // bytes avoids overflow in count times size.
        if (count > r.Remaining() / (sixteen ? 4 : 8)) r.Fail("more points than the record holds");
        std::vector<PointF> points;
        points.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (sixteen) {
                const double x = r.I16LE();
                points.push_back({x, static_cast<double>(r.I16LE())});
            } else {
                points.push_back(ReadPointL(r));
            }
        }
        return points;
    }

    // Figures go into the path between BeginPath and EndPath; else they are drawn:
    // filled (when `fill`) with the brush, then outlined with the pen.
    void Emit(std::vector<Figure> figures, bool fill)
    {
        // In a path the figures are only collected. Ending the open figure makes a following -To
        // record start a new figure at the current position.
        if (inPath_) {
            for (Figure& f : figures) path_.push_back(std::move(f));
            openFigure_ = false;
            return;
        }
        // The fill comes first so that the outline is drawn over the interior.
        if (fill) Fill(figures);
        Stroke(figures);
    }
    void Fill(const std::vector<Figure>& figures)
    {
        if (state_.brush.null) return;
        std::vector<std::vector<PointF>> polygons;
        for (const Figure& f : figures) polygons.push_back(f.points);
        FillPolygons(polygons, state_.brush.brush);
    }
    void FillPolygons(std::span<const std::vector<PointF>> polygons, const Brush& brush)
    {
        FillWork(polygons);
        // A hatched or other non-solid brush in opaque mode first paints the polygons in the
        // background colour, then the brush over it.
        if (brush.style != BrushStyle::Solid && state_.opaque)
            gfx::FillPolygons(picture_, polygons, state_.fillRule, Brush{state_.background, BrushStyle::Solid});
        gfx::FillPolygons(picture_, polygons, state_.fillRule, brush);
    }
    Pen DevicePen() const
    {
        Pen pen = state_.pen.pen;
        // Geometric widths scale by LengthScale, are clamped to between 1 and twice the larger
        // picture side plus 2, then rounded. For example, width 3 at scale 2.5 gives 7.5, which
        // rounds to 8.
        const double width = state_.pen.cosmetic ? 1 : state_.pen.width * state_.mapping.LengthScale();
        const double most = 2.0 * std::max(picture_.Width(), picture_.Height()) + 2;
        pen.width = std::isfinite(width) ? static_cast<int>(std::lround(std::clamp(width, 1.0, most))) : 1;
        return pen;
    }
    void Stroke(const std::vector<Figure>& figures)
    {
        if (state_.pen.null) return;
        Painter painter(picture_);
        painter.pen = DevicePen();
        // Wide non-solid pens go to StrokeDashed. Wide solid pens with square or flat ends, or
        // bevel or miter joins, go to StrokeOutlined. All the rest use the painter's own lines.
        const bool dashed = painter.pen.width > 1 && painter.pen.style != PenStyle::Solid;
        const bool outlined = painter.pen.width > 1 && !dashed &&
                              (state_.pen.end != LineEnd::Round || state_.pen.join != LineJoin::Round);
        for (const Figure& f : figures) {
            if (f.points.empty()) continue;
            // Work is charged for every segment including the closing one, even for an open
            // figure.
            for (std::size_t i = 0; i < f.points.size(); ++i)
                LineWork(f.points[i], f.points[(i + 1) % f.points.size()], painter.pen.width);
            if (dashed) {
                StrokeDashed(painter, f);
                continue;
            }
            if (outlined) {
                StrokeOutlined(painter, f);
                continue;
            }
            painter.MoveTo(Pixel(f.points.front()));
            for (std::size_t i = 1; i < f.points.size(); ++i) painter.LineTo(Pixel(f.points[i]));
            // Closing goes back to the first point only for closed figures.
            if (f.closed) painter.LineTo(Pixel(f.points.front()));
        }
    }
    // A wide line with square or flat ends, or bevelled or mitred joins (our painter's
    // are round): each segment a rectangle of the pen's width, each join a wedge.
    void StrokeOutlined(Painter& painter, const Figure& f)
    {
        std::vector<PointF> points;
        // Dropping repeated points keeps every segment's length above zero, which direction
        // divides by.
        for (PointF p : f.points)
            if (points.empty() || p != points.back()) points.push_back(p);
        // A closed figure needs more than two points. An explicit repeat of the start is removed
        // and then added back, so exactly one copy ends the list.
        const bool closed = f.closed && points.size() > 2;
        if (closed && points.front() == points.back()) points.pop_back();
        if (closed) points.push_back(points.front());
        const double h = painter.pen.width / 2.0;
        const Brush ink{painter.pen.color, BrushStyle::Solid};
        // Each piece goes through FillPolygons, so it is charged as work and painted solid in the
        // pen's colour.
        const auto fill = [&](std::vector<PointF> polygon) { FillPolygons(std::span(&polygon, 1), ink); };
        // A zero-length painter line with the wide pen. It serves for round caps and round joins.
        const auto dot = [&](PointF p) {
            painter.MoveTo(Pixel(p));
            painter.LineTo(Pixel(p));
        };
        // With fewer than two distinct points, only a round cap leaves a mark.
        if (points.size() < 2) {
            if (state_.pen.end == LineEnd::Round && !points.empty()) dot(points.front());
            return;
        }
        const auto direction = [&](std::size_t i) {
            const PointF a = points[i], b = points[i + 1];
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            return PointF{(b.x - a.x) / length, (b.y - a.y) / length};
        };
        const std::size_t segments = points.size() - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            PointF a = points[i], b = points[i + 1];
            // n is the normal scaled to half the width, so each segment becomes a rectangle
            // reaching h to either side of the centre line.
            const PointF d = direction(i), n{-d.y * h, d.x * h};
            // Square caps lengthen the first and last segment by half a width along their own
            // direction.
            if (!closed && state_.pen.end == LineEnd::Square) {
                if (i == 0) a = {a.x - d.x * h, a.y - d.y * h};
                if (i + 1 == segments) b = {b.x + d.x * h, b.y + d.y * h};
            }
            fill({{a.x + n.x, a.y + n.y}, {b.x + n.x, b.y + n.y}, {b.x - n.x, b.y - n.y}, {a.x - n.x, a.y - n.y}});
        }
        if (!closed && state_.pen.end == LineEnd::Round) {
            dot(points.front());
            dot(points.back());
        }
        // The joins: at every inner point, and where a closed figure meets its start.
        for (std::size_t i = 1; i < points.size(); ++i) {
            // An open figure's last point has no join. In a closed figure the last point repeats
            // the first, so its join runs from the closing segment into segment 0.
            if (i + 1 == points.size() && !closed) break;
            const std::size_t in = i - 1, out = i + 1 == points.size() ? 0 : i;
            const PointF v = points[i], d1 = direction(in), d2 = direction(out);
            if (state_.pen.join == LineJoin::Round) {
                dot(v);
                continue;
            }
            // Both sides are filled, because which side is outer depends on the turn. The inner
            // wedge lies under the segment rectangles anyway.
            for (const double side : {1.0, -1.0}) {
                const PointF p1{v.x - d1.y * h * side, v.y + d1.x * h * side};
                const PointF p2{v.x - d2.y * h * side, v.y + d2.x * h * side};
                const double cross = d1.x * d2.y - d1.y * d2.x;
                if (state_.pen.join == LineJoin::Miter && std::abs(cross) > 1e-9) {
                    // Intersects the two offset edges: t is the distance along d1 from p1 to where
                    // the line through p2 along d2 is met.
                    const double t = ((p2.x - p1.x) * d2.y - (p2.y - p1.y) * d2.x) / cross;
                    const PointF m{p1.x + t * d1.x, p1.y + t * d1.y};
                    // A miter longer than kMiterLimit half widths, or a turn with parallel
                    // directions, falls back to the bevel triangle below.
                    if (std::hypot(m.x - v.x, m.y - v.y) <= kMiterLimit * h) {
                        fill({v, p1, m, p2});
                        continue;
                    }
                }
                fill({v, p1, p2});
            }
        }
    }
    // A wide pen's dashes (our painter draws wide lines solid): GDI's geometric pattern,
    // in multiples of the width (a dash three widths, a dot or a gap one), each dash drawn
    // with round ends that stay inside its length.
    void StrokeDashed(Painter& painter, const Figure& f)
    {
        // Rows are picked by the PenStyle value. Each row alternates dash and gap lengths in pen
        // widths, with a zero ending the row.
        static constexpr int kPatterns[][6] = {{0}, {3, 1}, {1, 1}, {3, 1, 1, 1}, {3, 1, 1, 1, 1, 1}};
        const int* pattern = kPatterns[static_cast<int>(painter.pen.style)];
        // The rows give 2, 4 and 6 runs: {3, 1}, {3, 1, 1, 1} and the six-entry row.
        const int runs = pattern[2] == 0 ? 2 : pattern[4] == 0 ? 4 : 6;
        const double w = painter.pen.width;
        std::vector<PointF> points = f.points;
        if (f.closed) points.push_back(points.front());
        // The dashes themselves are drawn with the solid wide line. Its round ends are what the
        // trimming below keeps inside each dash.
        painter.pen.style = PenStyle::Solid;
        std::size_t run = 0;
        // left carries over from one segment to the next, so the pattern continues around corners.
        double left = pattern[0] * w; // of the current run
        for (std::size_t i = 1; i < points.size(); ++i) {
            const PointF a = points[i - 1], b = points[i];
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            // A non-finite length abandons the rest of the figure.
            if (!std::isfinite(length)) return;
            const auto at = [&](double t) {
                const double u = length > 0 ? std::clamp(t / length, 0.0, 1.0) : 0.0;
                return PointF{a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u};
            };
            for (double done = 0; done < length;) {
                const double step = std::min(left, length - done);
                if (run % 2 == 0) {
                    // The part of the dash on this segment, less half a width at the
                    // dash's own ends.
                    const double dash = pattern[run] * w, from = dash - left, to = from + step;
                    const double lo = std::max(from, w / 2), hi = std::min(to, dash - w / 2);
                    const double start = lo <= hi ? lo : dash / 2, end = lo <= hi ? hi : dash / 2;
                    // When trimming leaves nothing in this piece, a single point is drawn at the
                    // dash's middle, but only by the piece that contains that middle.
                    if ((lo <= hi) || (from <= dash / 2 && dash / 2 <= to)) {
                        // Each dash drawn counts as one point against the limit.
                        Count(1);
                        painter.MoveTo(Pixel(at(done + start - from)));
                        painter.LineTo(Pixel(at(done + end - from)));
                    }
                }
                done += step;
                left -= step;
                // Once a run is used up the next one starts, wrapping at the row's run count.
                if (left <= 0) {
                    run = (run + 1) % runs;
                    left = pattern[run] * w;
                }
            }
        }
    }
    // Lines on from the current position (LineTo, PolylineTo, PolyBezierTo, ArcTo): in a
    // path they continue its open figure.
    void Continue(std::vector<PointF> device, PointF newPosition)
    {
        if (inPath_) {
            // With no open figure, a new one starts at the current position so the lines continue
            // from it.
            if (!openFigure_) path_.push_back(Figure{{Device(state_.position)}, false});
            std::vector<PointF>& points = path_.back().points;
            points.insert(points.end(), device.begin(), device.end());
            openFigure_ = true;
        } else {
            // Outside a path these lines are stroked at once, starting at the current position,
            // and are never filled.
            device.insert(device.begin(), Device(state_.position));
            Stroke({Figure{std::move(device), false}});
        }
        state_.position = newPosition;
    }
    std::vector<PointF> Bezier(PointF start, const std::vector<PointF>& controls)
    {
        std::vector<PointF> out;
        PointF from = Device(start);
        // Controls come in threes: two control points, then an end point. Each curve starts where
        // the previous one ended, and a trailing incomplete group is ignored.
        for (std::size_t i = 0; i + 3 <= controls.size(); i += 3) {
            const PointF to = Device(controls[i + 2]);
            AppendBezier(out, from, Device(controls[i]), Device(controls[i + 1]), to);
            from = to;
        }
        Count(out.size());
        return out;
    }

    // The rectangle of an axis-aligned box on the device, corners rounded.
    Rect DeviceRect(const BoxF& box) const
    {
        // Both corners are mapped and rounded. Normalizing then orders the edges whatever the sign
        // of the mapping.
        const Point a = Pixel(Device({box.left, box.top})), b = Pixel(Device({box.right, box.bottom}));
        return Rect{a.x, a.y, b.x, b.y}.Normalized();
    }
    // Rectangles and ellipses as the raster canvas draws them when the mapping keeps
    // axes; with a hollow pen a rectangle's filled area is a pixel smaller on the right
    // and bottom, as GDI makes it.
    bool RasterFigure(const BoxF& box, bool ellipse)
    {
        // Paths and rotated or sheared mappings use polygon figures instead.
        if (inPath_ || !state_.mapping.AxisAligned()) return false;
        const Rect r = DeviceRect(box);
        // With a null pen the rectangle is filled one pixel short on the right and bottom. For
        // example, device x 10..20 fills 10..19.
        if (state_.pen.null && !ellipse) {
            const std::vector<PointF> inner{{double(r.left), double(r.top)},
                                            {double(r.right - 1), double(r.top)},
                                            {double(r.right - 1), double(r.bottom - 1)},
                                            {double(r.left), double(r.bottom - 1)}};
            if (!state_.brush.null) FillPolygons(std::span(&inner, 1), state_.brush.brush);
            return true;
        }
        // Nothing to draw, yet the figure still counts as handled.
        if (state_.pen.null && state_.brush.null) return true;
        Painter painter(picture_);
        painter.pen = DevicePen();
        painter.brush = state_.brush.null ? Brush{colors::White, BrushStyle::Clear} : state_.brush.brush;
        // Charges for the fill, possibly done twice for an opaque hatch, and for the outline band.
        Work(2.0 * r.Width() * r.Height());
        Work(2.0 * (r.Width() + r.Height()) * painter.pen.width);
        // A hollow pen: the ellipse's edge in the brush's colour covers what GDI fills.
        if (state_.pen.null) painter.pen = Pen{painter.brush.color};
        // The swap paints the background first with the same shape, then restores the selected
        // brush for the hatch over it.
        if (!state_.brush.null && painter.brush.style != BrushStyle::Solid && state_.opaque) {
            Brush background{state_.background, BrushStyle::Solid};
            std::swap(painter.brush, background);
            ellipse ? painter.Ellipse(r) : painter.Rectangle(r);
            std::swap(painter.brush, background);
        }
        ellipse ? painter.Ellipse(r) : painter.Rectangle(r);
        return true;
    }

    void Polys(ByteReader& r, std::uint32_t type);
    void PolyPolys(ByteReader& r, std::uint32_t type);
    void Figures(ByteReader& r, std::uint32_t type);
    void Arcs(ByteReader& r, std::uint32_t type);
    void AngleArc(ByteReader& r, std::uint32_t type);
    void Mapping(ByteReader& r, std::uint32_t type);
    void World(ByteReader& r, std::uint32_t type);
    void Modes(ByteReader& r, std::uint32_t type);
    void Objects(ByteReader& r, std::uint32_t type);
    void SaveRestore(ByteReader& r, std::uint32_t type);
    void Lines(ByteReader& r, std::uint32_t type);
    void Paths(ByteReader& r, std::uint32_t type);
    void Bitmap(ByteReader& r, std::uint32_t type);
    void SetPixel(ByteReader& r, std::uint32_t type);

    const EnhMetafileHeader& header_;
    Picture& picture_;
    const DecodeLimits& limits_;
    std::vector<EmfObject> objects_;
    DcState state_;
    std::vector<DcState> saved_;
    std::vector<Figure> path_;
    bool inPath_ = false;
    bool openFigure_ = false;
    std::size_t points_ = 0;
    double work_ = 0;
    const EnhMetafileRecord* record_ = nullptr;
};

// EMR_POLYBEZIER, _POLYGON, _POLYLINE, _POLYBEZIERTO, _POLYLINETO and their 16-bit forms.
void Player::Polys(ByteReader& r, std::uint32_t type)
{
    // Types from 85 up are the 16-bit forms. Subtracting 83 maps them onto 2..6, so 87 becomes 4,
    // the polyline.
    const bool sixteen = type >= 85;
    const std::uint32_t kind = sixteen ? type - 83 : type; // 2 .. 6
    // Offset 24 lies past the 8-byte record header and the 16-byte bounds, at the point count.
    r.Seek(24);
    const std::vector<PointF> points = ReadPoints(r, r.U32LE(), sixteen);
    if (points.empty()) return;
    switch (kind) {
    // A polybezier's first point starts the curve. The remaining points are read in groups of
    // three.
    case 2: {
        std::vector<PointF> curve{Device(points.front())};
        const std::vector<PointF> rest = Bezier(points.front(), {points.begin() + 1, points.end()});
        curve.insert(curve.end(), rest.begin(), rest.end());
        Emit({Figure{std::move(curve), false}}, false);
        break;
    }
    // Polygons are closed and filled; polylines stay open and are only stroked.
    case 3: Emit({Figure{Device(points), true}}, true); break;
    case 4: Emit({Figure{Device(points), false}}, false); break;
    case 5:
        // At least one full curve is needed. The new position is the end of the last complete
        // group; for example, 7 points give index 5.
        if (points.size() >= 3) Continue(Bezier(state_.position, points), points[points.size() / 3 * 3 - 1]);
        break;
    default: Continue(Device(points), points.back()); break;
    }
}

// EMR_POLYPOLYLINE, _POLYPOLYGON and their 16-bit forms.
void Player::PolyPolys(ByteReader& r, std::uint32_t type)
{
    const bool sixteen = type >= 90;
    r.Seek(24);
    const std::uint32_t polygons = r.U32LE(), total = r.U32LE();
    // Each count takes 4 bytes, so the polygon count is checked against the bytes left before
    // allocating.
    if (polygons > r.Remaining() / 4) r.Fail("more polygons than the record holds");
    std::vector<std::uint32_t> counts(polygons);
    std::uint64_t sum = 0;
    // The sum is kept in 64 bits so that many large counts cannot wrap around.
    for (std::uint32_t& c : counts) sum += c = r.U32LE();
    // A sum below total is accepted, and the trailing points go unused.
    if (sum > total) r.Fail("polygon counts beyond the points");
    const std::vector<PointF> points = ReadPoints(r, total, sixteen);
    std::vector<Figure> figures;
    std::size_t at = 0;
    // The polypolygon types give closed, filled figures; the polypolyline types give open
    // outlines.
    const bool closed = type == 8 || type == 91;
    for (std::uint32_t c : counts) {
        figures.push_back(Figure{Device({points.begin() + at, points.begin() + at + c}), closed});
        at += c;
    }
    Emit(std::move(figures), closed);
}

// EMR_ELLIPSE, EMR_RECTANGLE, EMR_ROUNDRECT.
void Player::Figures(ByteReader& r, std::uint32_t type)
{
    r.Seek(8);
    const BoxF box = ReadBox(r), curveBox = CurveBox(box);
    // The sum of width and height sets the segment count through Segments.
    const double size = std::abs(box.right - box.left) + std::abs(box.bottom - box.top);
    if (type == 42) {
        // When RasterFigure declines, the ellipse becomes a polygon inside the pixel-adjusted box.
        if (!RasterFigure(box, true)) Emit({Figure{Device(EllipsePoints(curveBox, Segments(size))), true}}, true);
    } else if (type == 43) {
        if (!RasterFigure(box, false))
            Emit({Figure{
                     Device(
                         {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}}),
                     true}},
                 true);
    } else {
        // The corner ellipse's width and height follow the box in the round-rectangle record.
        const PointF corner = ReadPointL(r);
        Emit({Figure{Device(RoundRectPoints(curveBox, corner.x, corner.y, Segments(size))), true}}, true);
    }
    // A fixed 64 points is charged per figure, even when RasterFigure drew it.
    Count(64);
}

// EMR_ARC, EMR_CHORD, EMR_PIE, EMR_ARCTO.
void Player::Arcs(ByteReader& r, std::uint32_t type)
{
    r.Seek(8);
    const BoxF box = ReadBox(r);
    const PointF start = ReadPointL(r), end = ReadPointL(r);
    const double size = std::abs(box.right - box.left) + std::abs(box.bottom - box.top);
    // Arcs always use the pixel-adjusted box, even for ArcTo.
    std::vector<PointF> arc = ArcPoints(CurveBox(box), start, end, state_.clockwise, Segments(size));
    Count(arc.size());
    // ArcTo continues from the current position, with a line to the arc's start, and leaves the
    // position at the arc's last point.
    if (type == 55) {
        const PointF last = arc.back();
        Continue(Device(arc), last);
        return;
    }
    // A pie adds the box centre, so that closing the figure draws both radii.
    if (type == 47) {
        const BoxF b = CurveBox(box);
        arc.push_back({(b.left + b.right) / 2, (b.top + b.bottom) / 2});
    }
    // Type 45, the arc, stays open and unfilled; chord and pie are closed and filled.
    Emit({Figure{Device(arc), type != 45}}, type != 45);
}

// EMR_ANGLEARC: a line to the start of an arc of a circle, then the arc.
void Player::AngleArc(ByteReader& r, std::uint32_t)
{
    r.Seek(8);
    const PointF centre = ReadPointL(r);
    // The radius is read unsigned; both angles are in degrees.
    const double radius = r.U32LE(), start = r.F32LE(), sweep = r.F32LE();
    if (!std::isfinite(start) || !std::isfinite(sweep)) return;
    const double toRadians = std::numbers::pi / 180;
    // The full-turn segment count is scaled by the sweep's share of a turn and clamped to 1..512.
    // For example, a 90° sweep with 64 full-turn segments gives 16.
    const int steps = std::clamp(static_cast<int>(std::abs(sweep) / 360 * Segments(2 * radius)), 1, 512);
    std::vector<PointF> points;
    for (int i = 0; i <= steps; ++i) {
        const double a = (start + sweep * i / steps) * toRadians;
        // Subtracting the sine moves positive angles towards smaller logical y.
        points.push_back({centre.x + radius * std::cos(a), centre.y - radius * std::sin(a)});
    }
    Count(points.size());
    const PointF last = points.back();
    // Continue's leading current-position point supplies the line to the arc's start.
    Continue(Device(points), last);
}

// EMR_SETWINDOWEXTEX, _SETWINDOWORGEX, _SETVIEWPORTEXTEX, _SETVIEWPORTORGEX, _SETMAPMODE.
void Player::Mapping(ByteReader& r, std::uint32_t type)
{
    r.Seek(8);
    // The map-mode record holds a single mode number, not a point.
    if (type == 17) {
        state_.mapping.SetMapMode(r.I32LE());
        return;
    }
    const PointF p = ReadPointL(r);
    EmfMapping& m = state_.mapping;
    switch (type) {
    case 9: m.SetWindowExtent(p.x, p.y); break;
    case 10: m.SetWindowOrigin(p); break;
    case 11: m.SetViewportExtent(p.x, p.y); break;
    // Type 12 sets the viewport origin.
    default: m.SetViewportOrigin(p); break;
    }
}

// EMR_SETWORLDTRANSFORM, EMR_MODIFYWORLDTRANSFORM.
void Player::World(ByteReader& r, std::uint32_t type)
{
    r.Seek(8);
    const Xform x = ReadXform(r);
    // The set record holds only the matrix. The modify record has its mode number after the
    // matrix.
    if (type == 35)
        state_.mapping.SetWorld(x);
    else
        state_.mapping.ModifyWorld(x, r.I32LE());
}

// EMR_SETBKMODE, _SETPOLYFILLMODE, _SETBKCOLOR, _SETARCDIRECTION.
void Player::Modes(ByteReader& r, std::uint32_t type)
{
    r.Seek(8);
    const std::uint32_t v = r.U32LE();
    switch (type) {
    // Only value 2 means opaque; any other value is transparent.
    case 18: state_.opaque = v == 2; break;
    case 19: state_.fillRule = v == 2 ? FillRule::Winding : FillRule::Alternate; break;
    case 25: state_.background = Color(v); break;
    // Type 57, arc direction: 2 draws clockwise, and anything else counterclockwise.
    default: state_.clockwise = v == 2; break;
    }
}

// EMR_SELECTOBJECT, _CREATEPEN, _CREATEBRUSHINDIRECT, _DELETEOBJECT, _EXTCREATEPEN and
// the pattern brushes (made, never drawn with).
void Player::Objects(ByteReader& r, std::uint32_t type)
{
    r.Seek(8);
    const std::uint32_t index = r.U32LE();
    if (type == 37) {
        // A set high bit names a stock object. Otherwise the index selects a table slot, and
        // out-of-range indexes select nothing.
        const EmfObject object = (index & 0x80000000u) != 0 ? StockObject(index & 0x7FFFFFFFu)
                                 : index < objects_.size()  ? objects_[index]
                                                            : EmfObject{};
        // A deleted or never-filled slot holds monostate, so selecting it changes neither pen nor
        // brush.
        if (const auto* pen = std::get_if<EmfPen>(&object)) state_.pen = *pen;
        if (const auto* brush = std::get_if<EmfBrush>(&object)) state_.brush = *brush;
        return;
    }
    // Index 0 and indexes past the header's handle count are never written.
    if (index == 0 || index >= objects_.size()) return;
    EmfObject& slot = objects_[index];
    switch (type) {
    case 38: {
        const std::uint32_t style = r.U32LE();
        // The width is read signed and used as its absolute value. Zero makes a cosmetic pen, and
        // the skip passes the unused second half of the width.
        const double width = r.I32LE();
        r.Skip(4);
        slot = MakePen(style, std::abs(width), r.U32LE(), width == 0);
        break;
    }
    case 39: {
        const std::uint32_t style = r.U32LE(), colour = r.U32LE();
        slot = MakeBrush(style, colour, r.U32LE());
        break;
    }
    case 40: slot = std::monostate{}; break;
    case 95: {
        // Offset 28 lies past the header, the object index and the four bitmap offset and size
        // fields.
        r.Seek(28);
        const std::uint32_t style = r.U32LE(), width = r.U32LE(), brushStyle = r.U32LE(), colour = r.U32LE();
        // Without the 0x10000 style bit the extended pen is cosmetic and drawn one pixel wide.
        EmfPen pen = MakePen(style, width, colour, (style & 0x10000) == 0);
        pen.null = pen.null || brushStyle == 1; // a hollow brush draws no line
        slot = pen;
        break;
    }
    // Pattern brushes (93, 94) take their slot as null brushes.
    default: slot = EmfBrush{{}, true}; break;
    }
}

// EMR_SAVEDC, EMR_RESTOREDC (a negative level counts back from the latest save, a
// positive one names a save by its depth).
void Player::SaveRestore(ByteReader& r, std::uint32_t type)
{
    if (type == 33) {
        // Saves beyond 4096 deep are dropped, and later restores count only the kept ones.
        if (saved_.size() < 4096) saved_.push_back(state_);
        return;
    }
    r.Seek(8);
    const std::int64_t level = r.I32LE();
    const std::int64_t depth = static_cast<std::int64_t>(saved_.size());
    // For example, with 3 saves, level −1 restores save 2 and level 1 restores save 0. The
    // restored save and all later ones are then removed.
    const std::int64_t keep = level < 0 ? depth + level : level - 1;
    // Levels pointing before the first save or past the last are ignored.
    if (keep < 0 || keep >= depth) return;
    state_ = saved_[static_cast<std::size_t>(keep)];
    saved_.erase(saved_.begin() + keep, saved_.end());
}

// EMR_MOVETOEX, EMR_LINETO.
void Player::Lines(ByteReader& r, std::uint32_t type)
{
    r.Seek(8);
    const PointF p = ReadPointL(r);
    // Type 27 moves without drawing and ends the open figure, so a path's next line starts fresh
    // from here.
    if (type == 27) {
        state_.position = p;
        openFigure_ = false;
        return;
    }
    // Type 54 draws from the current position to p.
    Continue({Device(p)}, p);
}

// EMR_BEGINPATH, _ENDPATH, _CLOSEFIGURE, _FILLPATH, _STROKEANDFILLPATH, _STROKEPATH,
// _FLATTENPATH (ours are flat), _ABORTPATH and _SELECTCLIPPATH (the path is used up;
// clipping is not done).
void Player::Paths(ByteReader&, std::uint32_t type)
{
    switch (type) {
    // Begin path discards any previous path.
    case 59:
        path_.clear();
        inPath_ = true;
        openFigure_ = false;
        break;
    case 60: inPath_ = false; break;
    case 61:
        // Closing marks the latest figure closed.
        if (inPath_ && !path_.empty()) path_.back().closed = true;
        openFigure_ = false;
        break;
    case 62:
    case 63:
    case 64:
        // Fill and stroke records inside an unfinished path are ignored. Once the path has ended
        // they use it up.
        if (inPath_) return;
        // 62 fills only, 64 strokes only, and 63 does both.
        if (type != 64) Fill(path_);
        if (type != 62) Stroke(path_);
        path_.clear();
        break;
    // Flatten has nothing to do, since figures are already polylines.
    case 65: break;
    // Abort and select clip path discard the path and leave path mode.
    default:
        path_.clear();
        inPath_ = false;
        break;
    }
}

// EMR_BITBLT, _STRETCHBLT, _SETDIBITSTODEVICE, _STRETCHDIBITS: the bitmap stretched over
// its destination; a BitBlt without a bitmap fills it with the brush, black or white.
void Player::Bitmap(ByteReader& r, std::uint32_t type)
{
    // Reads the whole stored record rather than the ByteReader.
    std::optional<EnhMetafileBitmap> bitmap = ReadBitmapRecord(*record_, limits_);
    if (bitmap) {
        const Rect& d = bitmap->dest;
        const Rect to = DeviceRect({double(d.left), double(d.top), double(d.right), double(d.bottom)});
        // A destination larger than the decode limits' side is skipped.
        if (to.Width() > limits_.maxSide || to.Height() > limits_.maxSide) return;
        Work(static_cast<double>(to.Width()) * to.Height());
        Work(static_cast<double>(bitmap->picture.Width()) * bitmap->picture.Height());
        Painter(picture_).StretchDraw(to, bitmap->picture);
        return;
    }
    // Only BitBlt without a bitmap falls through to a plain fill.
    if (type != 76) return;
    // Offset 24 lies past the header and bounds, at the destination corner, size and raster
    // operation.
    r.Seek(24);
    const PointF at = ReadPointL(r), size = ReadPointL(r);
    const std::uint32_t rop = r.U32LE();
    r.Seek(88);
    if (r.U32LE() != 0) return; // a bitmap our reader found empty
    Brush fill{colors::Black, BrushStyle::Solid};
    if (rop == 0x00F00021) { // PATCOPY
        if (state_.brush.null) return;
        fill = state_.brush.brush;
    } else if (rop == 0x00FF0062) { // WHITENESS
        fill.color = colors::White;
    } else if (rop != 0x00000042) { // BLACKNESS
        return;
    }
    // The destination is the corner plus the size, in logical units.
    const Rect to = DeviceRect({at.x, at.y, at.x + size.x, at.y + size.y});
    const std::vector<PointF> box{{double(to.left), double(to.top)},
                                  {double(to.right), double(to.top)},
                                  {double(to.right), double(to.bottom)},
                                  {double(to.left), double(to.bottom)}};
    FillPolygons(std::span(&box, 1), fill);
}

// EMR_SETPIXELV.
void Player::SetPixel(ByteReader& r, std::uint32_t)
{
    r.Seek(8);
    const PointF p = ReadPointL(r);
    // The colour follows the point in the record.
    picture_.SetPixel(Pixel(Device(p)), Color(r.U32LE()));
}

const Player::Entry Player::kHandlers[] = {
    {2, &Player::Polys},    {3, &Player::Polys},        {4, &Player::Polys},        {5, &Player::Polys},
    {6, &Player::Polys},    {7, &Player::PolyPolys},    {8, &Player::PolyPolys},    {9, &Player::Mapping},
    {10, &Player::Mapping}, {11, &Player::Mapping},     {12, &Player::Mapping},     {15, &Player::SetPixel},
    {17, &Player::Mapping}, {18, &Player::Modes},       {19, &Player::Modes},       {25, &Player::Modes},
    {27, &Player::Lines},   {33, &Player::SaveRestore}, {34, &Player::SaveRestore}, {35, &Player::World},
    {36, &Player::World},   {37, &Player::Objects},     {38, &Player::Objects},     {39, &Player::Objects},
    {40, &Player::Objects}, {41, &Player::AngleArc},    {42, &Player::Figures},     {43, &Player::Figures},
    {44, &Player::Figures}, {45, &Player::Arcs},        {46, &Player::Arcs},        {47, &Player::Arcs},
    {54, &Player::Lines},   {55, &Player::Arcs},        {57, &Player::Modes},       {59, &Player::Paths},
    {60, &Player::Paths},   {61, &Player::Paths},       {62, &Player::Paths},       {63, &Player::Paths},
    {64, &Player::Paths},   {65, &Player::Paths},       {67, &Player::Paths},       {68, &Player::Paths},
    {76, &Player::Bitmap},  {77, &Player::Bitmap},      {80, &Player::Bitmap},      {81, &Player::Bitmap},
    {85, &Player::Polys},   {86, &Player::Polys},       {87, &Player::Polys},       {88, &Player::Polys},
    {89, &Player::Polys},   {90, &Player::PolyPolys},   {91, &Player::PolyPolys},   {93, &Player::Objects},
    {94, &Player::Objects}, {95, &Player::Objects},
};

// Unknown record types are skipped without reading them.
void Player::Play(const EnhMetafileRecord& record)
{
    const auto entry =
        std::find_if(std::begin(kHandlers), std::end(kHandlers), [&](const Entry& e) { return e.type == record.type; });
    if (entry == std::end(kHandlers)) return;
    // Kept for Bitmap, which parses the whole stored record again.
    record_ = &record;
    ByteReader r(record.bytes, "EMF");
    (this->*entry->handler)(r, record.type);
}

} // namespace

// One Player carries DC state, objects and budgets across all records in file order. A GfxError
// thrown by a budget ends playback and reaches the caller.
void PlayEnhMetafileRecords(ByteView emf, const EnhMetafileHeader& header, Picture& picture, const DecodeLimits& limits)
{
    Player player(header, picture, limits);
    for (const EnhMetafileRecord& record : EnhMetafileRecords(emf)) player.Play(record);
}

} // namespace ix::gfx::codecs
