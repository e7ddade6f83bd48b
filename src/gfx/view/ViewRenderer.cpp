/*
 * Paints an ImageView through three levels of cache. LayerComposer holds the composed layers at
 * picture resolution, backdrop_ holds the painted window background, and client_ holds the
 * backdrop with the scaled composition over it; both buffers cover only the part of the client
 * that lies on the target surface. Paint syncs and composes the layers, refreshes the buffers in
 * UpdateClientCache, copies the visible rows of client_ to the surface, then draws the overlays in
 * a fixed order: grid, layer frames, selection outline and grips, rubber band, scroll bars, each
 * later one over the earlier. The selection outline is a list of screen pixels cached under
 * OutlineKey and rebuilt only when the selection version, origin, zoom or client size changes.
 */
#include "gfx/view/ViewRenderer.h"

#include "gfx/view/ClientCanvas.h"
#include "gfx/view/ImageView.h"
#include "gfx/view/ViewScaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace ix::gfx {

namespace {

// Clamped to ±1e9 before the cast, so huge zooms or offsets cannot overflow int.
int FloorToInt(double v) { return static_cast<int>(std::clamp(std::floor(v), -1e9, 1e9)); }
int CeilToInt(double v) { return static_cast<int>(std::clamp(std::ceil(v), -1e9, 1e9)); }

// The client pixels that show any of the picture rectangle, one pixel wider for the
// reduction boxes that straddle its edge.
Rect ScreenRectOf(const Rect& picture, Point origin, double f)
{
    // Example: picture columns 10..20 at factor 2 with origin.x 5 give x from 5 + 20 - 1 = 24 to 5
    // + 40 + 1 = 46.
    return {origin.x + FloorToInt(picture.left * f) - 1, origin.y + FloorToInt(picture.top * f) - 1,
            origin.x + CeilToInt(picture.right * f) + 1, origin.y + CeilToInt(picture.bottom * f) + 1};
}

} // namespace

void ViewRenderer::InvalidateCompositionRect(const Rect& pictureRect, const Layer* rotated)
{
    // A rotated layer invalidates the region LayerComposer reports for it instead of the given
    // rectangle.
    composer_.Invalidate(rotated ? LayerComposer::LayerRegion(*rotated) : pictureRect);
}

void ViewRenderer::UpdateClientCache(const ImageView& view, const Rect& area, const std::vector<Rect>& changed)
{
    const Size client = view.ClientSize();
    // Everything the backdrop depends on; the wallpaper version counts only while a wallpaper
    // exists, so InvalidateBackdrop without one causes no repaint.
    BackdropLook look{client,
                      area,
                      view.Background(),
                      view.BackgroundColor(),
                      StyleFramesPicture(view.Background()) ? view.PictureScreenRect() : Rect{},
                      view.WallpaperMode(),
                      view.Wallpaper().IsEmpty() ? 0 : wallpaperVersion_};
    // A new backdrop forces the client cache to rebuild too, because client_ is drawn over the
    // backdrop.
    if (!backdropValid_ || !(look == backdropLook_)) {
        PaintBackdrop(look, view.Wallpaper(), backdrop_);
        backdropLook_ = look;
        backdropValid_ = true;
        clientValid_ = false;
    }
    // The caches hold the area only: to the scaler they are a client of the area's size
    // whose picture origin lies shifted by the area's corner.
    const Point origin = view.Origin() - area.TopLeft();
    const Size size = area.Dimensions();
    // Key of the client cache: any change of look, scroll, zoom or composition extent rebuilds the
    // whole buffer.
    const ClientKey key{look, view.Origin(), view.Factor(), composer_.Area()};
    const ScaleTarget target{nullptr, backdrop_.data(), size};
    // Full rebuild when the key changed or the cache was never filled.
    if (!clientValid_ || !(key == clientKey_)) {
        // The client buffer has the area's size, the same as the backdrop buffer.
        client_.resize(backdrop_.size());
        ScaleTarget t = target;
        t.pixels = client_.data();
        // With nothing composed, or no area on the target, the client cache is just the backdrop.
        if (!composer_.Area().IsEmpty() && !area.IsEmpty())
            ScaleComposition(composer_, origin, key.factor, Rect::FromSize(size), t);
        else
            client_ = backdrop_;
        clientKey_ = key;
        clientValid_ = true;
        // A rebuild already covers the changed rectangles, so they are not scaled again.
        return;
    }
    ScaleTarget t = target;
    t.pixels = client_.data();
    for (const Rect& r : changed)
        ScaleComposition(composer_, origin, key.factor, ScreenRectOf(r, origin, key.factor), t);
}

void ViewRenderer::Paint(const ImageView& view, Surface& target, const Rect& dest, const Rect& clip)
{
    // A rotation being dragged shows the quick draft; the smooth turn follows on release.
    composer_.SetTurnFilter(view.Gesture() == ViewGesture::RotateLayer ? TurnFilter::Nearest : TurnFilter::Smooth);
    // Sync before Compose: the composer must match the current layer list before it reports which
    // picture rectangles changed.
    composer_.Sync(view.Layers(), view.MinLayerSize());
    const std::vector<Rect> changed = composer_.Compose(view.Layers());
    // Only the part of the client that lies on the target can ever show: a view far
    // larger than its window (a huge miniature) costs what its window shows.
    const Size client = view.ClientSize();
    // The cached area: dest clipped to the surface, moved into client coordinates and clipped to
    // the client size.
    const Rect area =
        dest.Intersected(target.Bounds()).Translated(Point{} - dest.TopLeft()).Intersected(Rect::FromSize(client));
    UpdateClientCache(view, area, changed);

    // The repaint clip in client coordinates, limited to the cached area, so the row copy reads
    // only inside client_.
    const Rect visible = clip.Intersected(dest).Translated(Point{} - dest.TopLeft()).Intersected(area);
    ClientCanvas canvas(target, dest.TopLeft(), visible);
    // The rectangle copied is the canvas's own clip, the same one the overlays draw within.
    const Rect rect = canvas.Clip();
    // Each row copies 4-byte pixels from client_, whose stride is area.Width() and whose origin is
    // the area's corner, to the surface at dest's offset.
    for (int y = rect.top; y < rect.bottom; ++y)
        std::memcpy(target.Row(y + dest.top) + rect.left + dest.left,
                    client_.data() + static_cast<std::size_t>(y - area.top) * static_cast<std::size_t>(area.Width()) +
                        (rect.left - area.left),
                    static_cast<std::size_t>(rect.Width()) * 4);
    // Nothing visible: the overlays are skipped.
    if (rect.IsEmpty()) return;
    DrawGrid(view, canvas);
    DrawLayerFrames(view, canvas);
    DrawSelection(view, canvas);
    DrawBand(view, canvas);
    DrawScrollBars(view, canvas);
}

void ViewRenderer::DrawScrollBars(const ImageView& view, ClientCanvas& canvas) const
{
    constexpr std::uint32_t kTrack = 0xFFF0F0F0u, kThumb = 0xFFC2C2C2u, kEdge = 0xFFA0A0A0u;
    const ScrollBarLayout bars = view.ScrollBars();
    // Tracks and the corner square go first; thumbs are drawn over them as an edge-coloured frame
    // with a one-pixel inset fill.
    for (const Rect& track : {bars.hTrack, bars.vTrack, bars.corner})
        if (!track.IsEmpty()) canvas.FillRect(track, kTrack);
    for (const Rect& thumb : {bars.hThumb, bars.vThumb}) {
        if (thumb.IsEmpty()) continue;
        canvas.FillRect(thumb, kEdge);
        canvas.FillRect({thumb.left + 1, thumb.top + 1, thumb.right - 1, thumb.bottom - 1}, kThumb);
    }
}

void ViewRenderer::DrawGrid(const ImageView& view, ClientCanvas& canvas) const
{
    if (!view.GridShown()) return;
    const Rect pic = view.PictureScreenRect();
    // Grid lines are drawn only where the picture lies inside the repaint clip.
    const Rect area = pic.Intersected(canvas.Clip());
    if (area.IsEmpty()) return;
    const std::uint32_t colour = ToArgb(view.GridColor());
    const Point origin = view.Origin();
    const double f = view.Factor();
    const Picture& p = view.BackgroundPicture();
    // Picture columns whose lines can fall in the painted area; x1 is one past the last, and the
    // inclusive loop also draws the line at that column's left edge.
    const int x0 = std::max(0, view.ScreenToPictureX(area.left)),
              x1 = std::min(p.Width(), view.ScreenToPictureX(area.right) + 1);
    for (int px = x0; px <= x1; ++px) {
        // The line sits at the screen position of the picture column's left edge: at factor 4 with
        // origin.x 10, column 3 lies at x 22.
        const int x = origin.x + FloorToInt(px * f);
        canvas.FillRect({x, area.top, x + 1, area.bottom}, colour);
    }
    const int y0 = std::max(0, view.ScreenToPictureY(area.top)),
              y1 = std::min(p.Height(), view.ScreenToPictureY(area.bottom) + 1);
    for (int py = y0; py <= y1; ++py) {
        const int y = origin.y + FloorToInt(py * f);
        canvas.FillRect({area.left, y, area.right, y + 1}, colour);
    }
}

void ViewRenderer::DrawLayerFrames(const ImageView& view, ClientCanvas& canvas) const
{
    const MouseInteract mi = view.Interaction();
    // Frames appear only while some layer interaction is enabled.
    if (!(mi & miAnyLayer)) return;
    const Dash dash{ToArgb(view.OutlineColor1()), ToArgb(view.OutlineColor2())};
    const LayerStack& layers = view.Layers();
    // Layer 0 is skipped, and hidden layers get no frame either.
    for (int i = 1; i < layers.Count(); ++i) {
        const Layer& l = layers.At(i);
        if (!l.visible) continue;
        const Rect r = view.LayerScreenRect(i);
        if (l.rotation == 0.0) {
            canvas.FrameRect(r, dash);
            continue;
        }
        // Corners are turned about the centre of the unrotated screen rectangle; with screen y
        // pointing down, a positive angle turns counterclockwise on screen.
        const double t = l.rotation * std::numbers::pi / 180.0;
        const double cx = (static_cast<double>(r.left) + r.right) / 2.0,
                     cy = (static_cast<double>(r.top) + r.bottom) / 2.0;
        const double hx = (static_cast<double>(r.right) - r.left) / 2.0,
                     hy = (static_cast<double>(r.bottom) - r.top) / 2.0;
        const double corners[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
        std::vector<Point> poly;
        for (const auto& c : corners)
            poly.push_back({FloorToInt(cx + c[0] * std::cos(t) + c[1] * std::sin(t)),
                            FloorToInt(cy - c[0] * std::sin(t) + c[1] * std::cos(t))});
        canvas.Polyline(poly, true, dash);
    }
    const int current = layers.CurrentIndex();
    // Grips are shown only for a current layer other than 0, and only while resizing or rotating
    // is allowed.
    if (current == 0 || !(mi & (miResizeLayers | miRotateLayers))) return;
    const std::vector<Rect> grips = view.LayerGripRects(current);
    for (std::size_t g = 0; g < grips.size(); ++g) {
        // With rotation alone, the odd-indexed grips are skipped.
        if (!(mi & miResizeLayers) && g % 2 == 1) continue;
        const Rect& r = grips[g];
        canvas.Grip({r.left + r.Width() / 2, r.top + r.Height() / 2}, view.Grips());
    }
}

void ViewRenderer::TraceOutline(const ImageView& view)
{
    const Selection& sel = view.SelectionMask();
    // The version changes with each selection edit; origin, factor and client size place the
    // selection on screen.
    const OutlineKey key{sel.Version(), view.Origin(), view.Factor(), view.ClientSize()};
    if (outlineValid_ && key == outlineKey_) return;
    outlineKey_ = key;
    outlineValid_ = true;
    outline_.clear();
    // A cleared outline stays cached as empty until the key changes.
    if (sel.IsEmpty()) return;
    const Rect box = sel.Box();
    const Rect client = Rect::FromSize(view.ClientSize());
    // Flags over the screen box one pixel wider than the client, so edges at the client
    // border are judged with their true neighbours.
    const Rect area = ScreenRectOf(box, key.origin, key.factor)
                          .Intersected({client.left - 1, client.top - 1, client.right + 1, client.bottom + 1});
    // The selection lies entirely off screen.
    if (area.IsEmpty()) return;
    const int w = area.Width();
    // Maps each screen column to its picture column, or -1 outside the selection box, computed
    // once for all rows.
    std::vector<int> xmap(static_cast<std::size_t>(w));
    for (int i = 0; i < w; ++i) {
        const int px = view.ScreenToPictureX(area.left + i);
        xmap[static_cast<std::size_t>(i)] = px >= box.left && px < box.right ? px : -1;
    }
    // Fills the flags for screen row y with a zero pad at each end, so lookups at k - 1 and k + 1
    // stay inside the buffer; rows outside the area read as unselected.
    const auto fillRow = [&](int y, std::vector<std::uint8_t>& flags) {
        std::fill(flags.begin(), flags.end(), std::uint8_t{0});
        if (y < area.top || y >= area.bottom) return;
        const int py = view.ScreenToPictureY(y);
        if (py < box.top || py >= box.bottom) return;
        const std::uint8_t* row = sel.Row(py);
        for (int i = 0; i < w; ++i) {
            const int px = xmap[static_cast<std::size_t>(i)];
            flags[static_cast<std::size_t>(i) + 1] = px >= 0 && row[px] != 0;
        }
    };
    // Three rolling rows, swapped instead of refilled, so each screen row is sampled once.
    std::vector<std::uint8_t> above(static_cast<std::size_t>(w) + 2), here(above.size()), below(above.size());
    fillRow(area.top - 1, above);
    fillRow(area.top, here);
    for (int y = area.top; y < area.bottom; ++y) {
        fillRow(y + 1, below);
        if (y >= client.top && y < client.bottom)
            for (int i = 0; i < w; ++i) {
                const std::size_t k = static_cast<std::size_t>(i) + 1;
                if (!here[k]) continue;
                // A pixel is on the outline when it is selected and at least one of its four
                // neighbours is not: a selected 3×3 block gives 8 outline pixels, the centre
                // dropped.
                if (here[k - 1] && here[k + 1] && above[k] && below[k]) continue;
                const int x = area.left + i;
                // Only pixels on the client are stored; the one-pixel margin served only as
                // neighbours.
                if (x >= client.left && x < client.right) outline_.push_back({x, y});
            }
        std::swap(above, here);
        std::swap(here, below);
    }
}

void ViewRenderer::DrawSelection(const ImageView& view, ClientCanvas& canvas)
{
    const ViewGesture g = view.Gesture();
    if (g == ViewGesture::SelectRect || g == ViewGesture::SelectEllipse || g == ViewGesture::SelectLasso ||
        g == ViewGesture::SelectPolygon)
        return;
    TraceOutline(view);
    // outline_ can be empty while a selection exists, as with one that selects no pixel; the grips
    // are still drawn then.
    if (outline_.empty() && view.SelectionMask().IsEmpty()) return;
    const Dash dash{ToArgb(view.OutlineColor1()), ToArgb(view.OutlineColor2())};
    for (Point p : outline_) canvas.SetDashed(p.x, p.y, dash);
    const Rect box = view.SelectionMask().Box();
    const Point a = view.PictureToScreen(box.TopLeft());
    const Point b = view.PictureToScreen({box.right, box.bottom});
    // The midpoints are summed in 64 bits so large screen coordinates cannot overflow.
    const int mx = static_cast<int>((static_cast<std::int64_t>(a.x) + b.x) / 2);
    const int my = static_cast<int>((static_cast<std::int64_t>(a.y) + b.y) / 2);
    const GripStyle& style = view.Grips();
    // Corner grips sit on the last pixel inside the box, hence b - 1.
    for (Point c : {Point{a.x, a.y}, Point{b.x - 1, a.y}, Point{b.x - 1, b.y - 1}, Point{a.x, b.y - 1}})
        canvas.Grip(c, style);
    // The extended style adds the four edge midpoints.
    if (style.extended)
        for (Point c : {Point{mx, a.y}, Point{b.x - 1, my}, Point{mx, b.y - 1}, Point{a.x, my}}) canvas.Grip(c, style);
}

void ViewRenderer::DrawBand(const ImageView& view, ClientCanvas& canvas) const
{
    const RubberBand& band = view.Band();
    // No band points means no selection shape is being drawn.
    if (band.points.empty()) return;
    const Dash dash{ToArgb(view.OutlineColor1()), ToArgb(view.OutlineColor2())};
    std::vector<Point> screen;
    for (Point p : band.points) screen.push_back(view.PictureToScreen(p));
    const Point current = view.PictureToScreen(band.current);
    switch (band.kind) {
    case ViewGesture::SelectRect:
    case ViewGesture::SelectEllipse: {
        // Normalized, so dragging up or left still gives a valid rectangle.
        const Rect r = Rect{screen[0].x, screen[0].y, current.x, current.y}.Normalized();
        if (band.kind == ViewGesture::SelectRect)
            canvas.FrameRect(r, dash);
        else
            canvas.EllipseOutline(r, dash);
        break;
    }
    // The lasso is drawn open; its closing edge is not shown.
    case ViewGesture::SelectLasso: canvas.Polyline(screen, false, dash); break;
    case ViewGesture::SelectPolygon:
        // The polygon shows the edge from the last placed corner to the pointer.
        screen.push_back(current);
        canvas.Polyline(screen, false, dash);
        break;
    default: break;
    }
}

} // namespace ix::gfx
