/*
 * Keeps the image view's placement and look, and turns changes into repaint requests. Zoom, scroll
 * offsets and centering decide where the background picture lands on the client (Origin,
 * PictureExtent), and the conversion methods map between client and picture coordinates through
 * that origin and Factor(). Setters record a change and invalidate client areas into a dirty
 * rectangle, telling the host through onRepaint_. Those that alter cached rendering also call the
 * matching renderer_ invalidation first. The host later calls Paint, which runs Update to react to
 * a changed picture size before the ViewRenderer draws.
 */
#include "gfx/view/ImageView.h"

#include "gfx/GfxError.h"
#include "gfx/view/ViewRenderer.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace ix::gfx {

namespace {

// Screen values beyond this are clamped so that absurd zooms cannot overflow an int.
constexpr double kScreenLimit = 1 << 30;

int ClampToInt(double v)
{
    // The negated comparison also catches NaN, which ends at the lower limit. 1e12 gives 2^30.
    if (!(v > -kScreenLimit)) return static_cast<int>(-kScreenLimit);
    if (v > kScreenLimit) return static_cast<int>(kScreenLimit);
    return static_cast<int>(v);
}

} // namespace

ImageView::ImageView() : renderer_(std::make_unique<ViewRenderer>()) {}
ImageView::~ImageView() = default;

// ---------------------------------------------------------------- layers

void ImageView::InvalidateLayers()
{
    renderer_->InvalidateComposition();
    Update();
}

void ImageView::InvalidatePictureRect(int layer, const Rect& rect, bool now)
{
    // An unknown layer or an empty rectangle invalidates nothing.
    if (layer < 0 || layer >= layers_.Count() || rect.IsEmpty()) return;
    const Layer& l = layers_.At(layer);
    // Using max(1, ·) avoids dividing by zero for an empty layer picture.
    const int pw = std::max(1, l.picture.Width());
    const int ph = std::max(1, l.picture.Height());
    // Layer picture pixels to layer-0 pixels, rounded outward.
    const double sx = static_cast<double>(l.ShownWidth()) / pw;
    const double sy = static_cast<double>(l.ShownHeight()) / ph;
    // Scales and rounds outward. A layer of 100 pixels shown as 150 (sx 1.5) maps rect.left 3 to
    // floor(4.5) = 4 and rect.right 5 to ceil(7.5) = 8, both then offset by the layer's position.
    Rect area{l.posX + ClampToInt(std::floor(rect.left * sx)), l.posY + ClampToInt(std::floor(rect.top * sy)),
              l.posX + ClampToInt(std::ceil(rect.right * sx)), l.posY + ClampToInt(std::ceil(rect.bottom * sy))};
    if (l.rotation != 0.0) area = l.ShownRect(); // the rotated layer's box covers every rotated pixel
    renderer_->InvalidateCompositionRect(area, l.rotation != 0.0 ? &l : nullptr);
    // The screen rectangle of the change, one pixel wider for rounding.
    const Point a = PictureToScreen(area.TopLeft());
    const Point b = PictureToScreen({area.right, area.bottom});
    // One extra pixel is added on each side, and two on the right and bottom because b is the
    // start of the first pixel past the change.
    Rect screen = Rect{a.x - 1, a.y - 1, b.x + 2, b.y + 2};
    // A rotated layer can reach anywhere, so the whole client is repainted.
    if (l.rotation != 0.0) screen = Rect::FromSize(client_);
    InvalidateRect(screen, now);
}

void ImageView::SetMinLayerSize(int size)
{
    // An unchanged size returns early, so the composition is not rebuilt for nothing.
    if (size == minLayerSize_) return;
    minLayerSize_ = size;
    renderer_->InvalidateComposition();
    Invalidate();
}

// ---------------------------------------------------------------- placement

Size ImageView::PictureExtent() const
{
    const Picture& p = BackgroundPicture();
    const double f = Factor();
    return {ClampToInt(p.Width() * f), ClampToInt(p.Height() * f)};
}

ScrollBarLayout ImageView::ScrollBars() const { return LayOutScrollBars(client_, PictureExtent(), {viewX_, viewY_}); }

Size ImageView::ScrollRange() const
{
    const Size e = PictureExtent();
    const Size v = Viewport();
    // The scroll range is the extent minus the viewport, never negative. A picture smaller than
    // the viewport cannot scroll.
    return {std::max(0, e.width - v.width), std::max(0, e.height - v.height)};
}

Point ImageView::Origin() const
{
    const Size e = PictureExtent();
    const Size v = Viewport();
    // Centering applies only on an axis where the picture is smaller than the viewport. A viewport
    // of 800 with an extent of 500 gives 150. The scroll offset is then subtracted.
    const int ox = centered_ && e.width < v.width ? (v.width - e.width) / 2 : 0;
    const int oy = centered_ && e.height < v.height ? (v.height - e.height) / 2 : 0;
    return {ox - viewX_, oy - viewY_};
}

Rect ImageView::PictureScreenRect() const { return Rect::FromSize(Origin(), PictureExtent()); }

void ImageView::SetClientSize(Size size)
{
    // The size is limited to [0, kMaxSide].
    size = {std::clamp(size.width, 0, Surface::kMaxSide), std::clamp(size.height, 0, Surface::kMaxSide)};
    if (size == client_) return;
    client_ = size;
    // Auto-fit refits to the new size. Otherwise SetPlacement re-clamps the scroll position to the
    // new range.
    if (autoFit_)
        Fit();
    else
        SetPlacement(zoom_, viewX_, viewY_);
    Invalidate();
}

void ImageView::SetPlacement(double zoom, double viewX, double viewY)
{
    const bool zoomChanged = zoom != zoom_;
    // zoom_ is stored before ScrollRange is computed, so the clamping uses the range at the new
    // zoom.
    zoom_ = zoom;
    const Size range = ScrollRange();
    // Offsets are rounded to whole pixels and kept within [0, range].
    const int x = ClampToInt(std::clamp(std::round(viewX), 0.0, static_cast<double>(range.width)));
    const int y = ClampToInt(std::clamp(std::round(viewY), 0.0, static_cast<double>(range.height)));
    const bool moved = x != viewX_ || y != viewY_;
    viewX_ = x;
    viewY_ = y;
    // Listeners are notified only when the zoom or the position actually changed.
    if (zoomChanged || moved) ViewChanged();
}

void ImageView::SetZoom(double percent) { ZoomAt(percent, {client_.width / 2, client_.height / 2}); }

void ImageView::ZoomAt(double percent, Point client)
{
    // Zero, negative, NaN and infinite percentages are ignored.
    if (!(percent > 0) || !std::isfinite(percent)) return;
    const Point origin = Origin();
    const double f = Factor();
    // The picture point under the client position is found at the current factor. It is rescaled
    // by percent/100, and the client position is subtracted, so that point stays under the cursor.
    const double px = (client.x - origin.x) / f;
    const double py = (client.y - origin.y) / f;
    const double nf = percent / 100.0;
    SetPlacement(percent, px * nf - client.x, py * nf - client.y);
}

void ImageView::SetViewXY(int x, int y) { SetPlacement(zoom_, x, y); }

void ImageView::SetCentered(bool on)
{
    if (on == centered_) return;
    centered_ = on;
    ViewChanged();
}

void ImageView::SetAutoFit(bool on)
{
    autoFit_ = on;
    if (on) Fit();
}

void ImageView::Fit()
{
    const Picture& p = BackgroundPicture();
    if (p.IsEmpty() || client_.IsEmpty()) return;
    // The smaller ratio fits both sides. A client of 800×600 and a picture of 1600×800 give
    // min(0.5, 0.75) = 0.5, so the zoom becomes 50% and scrolling resets to 0.
    const double f =
        std::min(static_cast<double>(client_.width) / p.Width(), static_cast<double>(client_.height) / p.Height());
    SetPlacement(f * 100.0, 0, 0);
}

void ImageView::ViewChanged()
{
    Invalidate();
    if (onViewChange_) onViewChange_();
}

// ---------------------------------------------------------------- conversions

int ImageView::ScreenToPictureX(int x) const
{
    // floor maps client positions left of the picture to negative pixels: −0.3 becomes −1, not 0.
    return ClampToInt(std::floor((static_cast<double>(x) - Origin().x) / Factor()));
}

int ImageView::ScreenToPictureY(int y) const
{
    return ClampToInt(std::floor((static_cast<double>(y) - Origin().y) / Factor()));
}

Point ImageView::PictureToScreen(Point picture) const
{
    const Point o = Origin();
    const double f = Factor();
    return {ClampToInt(o.x + std::floor(picture.x * f)), ClampToInt(o.y + std::floor(picture.y * f))};
}

PointF ImageView::ScreenToPictureF(Point client) const
{
    const Point o = Origin();
    const double f = Factor();
    // Measured from the client pixel's centre, so the result lies inside the picture pixel shown
    // there.
    return {(client.x + 0.5 - o.x) / f, (client.y + 0.5 - o.y) / f};
}

Point ImageView::PictureToScreenF(PointF picture) const
{
    const Point o = Origin();
    const double f = Factor();
    return {ClampToInt(std::floor(o.x + picture.x * f)), ClampToInt(std::floor(o.y + picture.y * f))};
}

Point ImageView::LayerScreenToPicture(int layer, Point client) const
{
    const Layer& l = layers_.At(layer);
    if (l.rotation != 0.0) {
        // For a rotated layer, the point is taken into layer-local coordinates, then scaled from
        // the shown size to the layer's own pixels. A zero shown size gives 0.
        const PointF local = ToLayerLocal(l, ScreenToPictureF(client));
        const auto axis = [](double v, int shown, int own) {
            if (shown == 0) return 0;
            return ClampToInt(std::floor(v * own / shown));
        };
        return {axis(local.x, l.ShownWidth(), l.picture.Width()), axis(local.y, l.ShownHeight(), l.picture.Height())};
    }
    const double f = Factor();
    const auto axis = [&](int c, int pos, int shown, int own, bool horizontal) {
        // For an unrotated layer, the layer's offset is converted to screen pixels and removed.
        // The remainder is scaled from the display size (displayWidth, or the picture's own size
        // when that is 0) to the layer's pixels.
        const int offset = ClampToInt(std::trunc(pos * f));
        const int v = horizontal ? ScreenToPictureX(c - offset) : ScreenToPictureY(c - offset);
        const int display = shown > 0 ? shown : own;
        if (display == 0) return 0;
        return ClampToInt(std::trunc(static_cast<double>(v) * own / display));
    };
    return {axis(client.x, l.posX, l.displayWidth, l.picture.Width(), true),
            axis(client.y, l.posY, l.displayHeight, l.picture.Height(), false)};
}

// ---------------------------------------------------------------- look

void ImageView::SetBackgroundColor(Color c)
{
    if (c == backgroundColor_) return;
    backgroundColor_ = c;
    Invalidate();
}

void ImageView::SetBackgroundStyle(BackgroundStyle style)
{
    if (style == backgroundStyle_) return;
    backgroundStyle_ = style;
    Invalidate();
}

void ImageView::SetWallpaper(Picture picture)
{
    wallpaper_ = std::move(picture);
    renderer_->InvalidateBackdrop();
    Invalidate();
}

void ImageView::SetWallpaperStyle(WallpaperStyle style)
{
    if (style == wallpaperStyle_) return;
    wallpaperStyle_ = style;
    Invalidate();
}

void ImageView::SetGridVisible(bool on)
{
    if (on == grid_) return;
    grid_ = on;
    Invalidate();
}

void ImageView::SetGridColor(Color c)
{
    gridColor_ = c;
    if (GridShown()) Invalidate();
}

void ImageView::SetCursor(int id) { cursor_ = id; }

// ---------------------------------------------------------------- selection

SelectionBounds ImageView::SelectedBounds() const
{
    // While a selection gesture is running, the bounds come from its points. Otherwise they are
    // the committed selection's.
    switch (band_.kind) {
    case ViewGesture::SelectRect:
    case ViewGesture::SelectEllipse:
        if (!band_.points.empty()) {
            const Point a = band_.points.front();
            const Point b = band_.current;
            return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        }
        break;
    case ViewGesture::SelectLasso:
    case ViewGesture::SelectPolygon: {
        if (band_.points.empty()) break;
        SelectionBounds b{band_.current.x, band_.current.y, band_.current.x, band_.current.y};
        // A polygon's bounds include the moving current point. A lasso's start from its first
        // point and cover only the recorded points.
        if (band_.kind == ViewGesture::SelectLasso)
            b = {band_.points[0].x, band_.points[0].y, band_.points[0].x, band_.points[0].y};
        for (Point p : band_.points) {
            b.x1 = std::min(b.x1, p.x);
            b.y1 = std::min(b.y1, p.y);
            b.x2 = std::max(b.x2, p.x);
            b.y2 = std::max(b.y2, p.y);
        }
        return b;
    }
    default: break;
    }
    return selection_.Bounds();
}

void ImageView::SetSelectionMaskDepth(int bits)
{
    // Only depths 1 and 8 are accepted. Any other value leaves the depth as it was.
    if (bits != 1 && bits != 8) return;
    maskDepth_ = bits;
}

void ImageView::SetSelectionIntensity(int value)
{
    // Only the low byte of value is kept.
    intensity_ = static_cast<std::uint8_t>(value & 0xFF);
    if (!selection_.IsEmpty()) {
        // A 1-bit mask knows only selected (255) and not selected.
        selection_.SetIntensity(maskDepth_ == 1 && intensity_ ? 255 : intensity_);
        OverlayChanged();
    }
}

void ImageView::Select(const Rect& rect)
{
    band_ = {};
    Rect r = rect.Normalized();
    // With ClientArea, the rectangle's corners are given on the client and are converted to
    // picture pixels first.
    if (selectionBase_ == SelectionBase::ClientArea) {
        const Point a = ScreenToPicture(r.TopLeft());
        const Point b = ScreenToPicture({r.right, r.bottom});
        r = {a.x, a.y, b.x, b.y};
    }
    // A 1-bit mask knows only selected and not selected.
    selection_.SelectRect(BackgroundPicture().Dimensions(), r, maskDepth_ == 1 ? 255 : intensity_);
    OverlayChanged();
}

void ImageView::Deselect()
{
    band_ = {};
    // −1 means no layer is tied to a gesture.
    gestureLayer_ = -1;
    selection_.Clear();
    OverlayChanged();
}

void ImageView::FeatherSelection(double radius)
{
    if (selection_.IsEmpty()) return;
    selection_.Feather(radius);
    // With a 1-bit mask feathering can only round the shape: keep what is at least half selected.
    if (maskDepth_ == 1) selection_.Threshold(128);
    OverlayChanged();
}

void ImageView::MagicWandSelect(Point picture)
{
    const Layer& layer = layers_.Current();
    // The magic wand works in the current layer's own pixels, so the seed is moved by the layer's
    // position.
    const Point seed{picture.x - layer.posX, picture.y - layer.posY};
    std::vector<std::uint8_t> marks = MagicWandMarks(layer.picture, seed, wandTolerance_, wandMode_);
    const Size size = BackgroundPicture().Dimensions();
    const std::uint8_t value = maskDepth_ == 1 ? 255 : intensity_;
    if (marks.empty()) {
        selection_.Clear();
    } else if (layer.posX == 0 && layer.posY == 0 && layer.picture.Dimensions() == size) {
        selection_.SelectMarks(size, marks, value);
    } else {
        // The current layer lies elsewhere on the picture: carry its marks over.
        std::vector<std::uint8_t> placed(static_cast<std::size_t>(size.width) * size.height, 0);
        // Only the part of the layer inside the picture is carried over. The size check skips
        // positions where the layer is shown larger than its own picture.
        const Rect rect = layer.ShownRect().Intersected(Rect::FromSize(size));
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) {
                const int lx = x - layer.posX, ly = y - layer.posY;
                if (lx < layer.picture.Width() && ly < layer.picture.Height())
                    placed[static_cast<std::size_t>(y) * size.width + x] =
                        marks[static_cast<std::size_t>(ly) * layer.picture.Width() + lx];
            }
        selection_.SelectMarks(size, placed, value);
    }
    OverlayChanged();
}

void ImageView::SetGripStyle(const GripStyle& style)
{
    grips_ = style;
    OverlayChanged();
}

void ImageView::SetOutlineColors(Color first, Color second)
{
    outline1_ = first;
    outline2_ = second;
    OverlayChanged();
}

void ImageView::OverlayChanged()
{
    renderer_->InvalidateOverlay();
    Invalidate();
}

// ---------------------------------------------------------------- repainting

void ImageView::Invalidate() { InvalidateRect(Rect::FromSize(client_)); }

void ImageView::InvalidateRect(const Rect& client, bool now)
{
    const Rect rect = client.Intersected(Rect::FromSize(client_));
    if (rect.IsEmpty()) return;
    // Changes accumulate into one bounding rectangle until TakeDirtyRect collects it.
    dirty_ = dirty_.United(rect);
    if (onRepaint_) onRepaint_(rect, now);
}

void ImageView::Refresh() { InvalidateRect(Rect::FromSize(client_), true); }

Rect ImageView::TakeDirtyRect()
{
    // Returns the rectangle and resets it to empty, so each change is reported once.
    const Rect r = dirty_;
    dirty_ = {};
    return r;
}

void ImageView::Paint(Surface& target, const Rect& dest, const Rect& clip)
{
    try {
        // Update runs first, so a picture whose size changed has its selection, placement and
        // overlay brought up to date before drawing.
        Update();
        renderer_->Paint(*this, target, dest, clip);
    } catch (const std::exception&) {
        // A picture too large to compose shows as the bare background rather than failing
        // the host's paint.
        const Rect client = Rect::FromSize(dest.TopLeft(), client_);
        // Only the part of the view's client inside both dest and clip is filled, at dest's
        // position on the target.
        target.FillRect(clip.Intersected(dest).Intersected(client), ToArgb(backgroundColor_));
    }
}

void ImageView::Update()
{
    const Size size = BackgroundPicture().Dimensions();
    // Only a change of picture size triggers the work below.
    if (size == knownPicture_) return;
    knownPicture_ = size;
    // The selection mask is resized and any running gesture is dropped. The placement is then
    // refitted or re-clamped for the new extent before the overlay is invalidated.
    selection_.MatchPicture(size);
    if (band_.kind != ViewGesture::None) band_ = {};
    if (autoFit_)
        Fit();
    else
        SetPlacement(zoom_, viewX_, viewY_);
    renderer_->InvalidateOverlay();
    Invalidate();
}

} // namespace ix::gfx
