// The view's own mouse behaviour: selections drawn with rubber bands, the magic wand, and
// moving, resizing and rotating layers. Only the left button starts a gesture; any
// button's release ends one, except a polygon, which lives across clicks until closed.
#include "gfx/view/ImageView.h"

#include "gfx/LayerTurn.h"
#include "gfx/view/ViewRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace ix::gfx {

namespace {

// How near (in client pixels) a click must land to the polygon's first corner to close it.
constexpr int kCloseDistance = 4;
// A wheel notch scrolls this many client pixels; Ctrl + wheel zooms within these bounds.
constexpr double kWheelStep = 48.0;
// A zoom already outside these bounds is pulled back into them by the next Ctrl+wheel notch in
// either direction, since the result is clamped after the factor is applied.
constexpr double kWheelZoomMin = 1.0;
constexpr double kWheelZoomMax = 6400.0;

// The grip's side in client pixels is kept within 1 to 64, so a zero or negative size in the style
// still gives a grip that can be drawn and hit.
int GripSide(const GripStyle& g) { return std::clamp(g.size, 1, 64); }

// A pointer movement in picture pixels; bounded, so that a drag at a tiny zoom cannot
// throw a layer to coordinates its rectangle could not hold.
int PictureDelta(int from, int to, double factor)
{
    // Client pixels become picture pixels by dividing by the zoom factor, which is above 0 because
    // a zoom of 0 or less is ignored. At zoom 25 the factor is 0.25, so a 10-pixel drag is 40
    // picture pixels; the clamp to ±2^24 comes before rounding to the nearest integer.
    const double d = (static_cast<double>(to) - from) / factor;
    return static_cast<int>(std::lround(std::clamp(d, -double(1 << 24), double(1 << 24))));
}

// The sum is taken in 64 bits so that two large coordinates cannot overflow before halving; the
// division truncates toward zero, e.g. Middle(-3, 0) is -1.
int Middle(int a, int b) { return static_cast<int>((static_cast<std::int64_t>(a) + b) / 2); }

} // namespace

// Rubber-band points are kept in picture pixels, so a shape being drawn stays on the same pixels
// if the zoom or scroll changes mid-gesture.
Point ImageView::BandPoint(Point client) const { return ScreenToPicture(client); }

// The unturned frame: the layer's position and position plus display size, each mapped to the
// client, give a rectangle whose right and bottom lie just past the layer; rotation is not applied
// here.
Rect ImageView::LayerScreenRect(int layer) const
{
    const Layer& l = layers_.At(layer);
    const Point a = PictureToScreen({l.posX, l.posY});
    const Point b = PictureToScreen({l.posX + l.ShownWidth(), l.posY + l.ShownHeight()});
    return {a.x, a.y, b.x, b.y};
}

std::vector<Rect> ImageView::LayerGripRects(int layer) const
{
    const Rect r = LayerScreenRect(layer);
    const int s = GripSide(grips_);
    const int mx = Middle(r.left, r.right);
    const int my = Middle(r.top, r.bottom);
    // The order matches the one LayerGripRects promises: even indices are corners and odd ones are
    // edge midpoints, which HitGrip and ResizeLayerGesture rely on.
    Point centres[8] = {{r.left, r.top},     {mx, r.top},    {r.right, r.top},   {r.right, my},
                        {r.right, r.bottom}, {mx, r.bottom}, {r.left, r.bottom}, {r.left, my}};
    const Layer& l = layers_.At(layer);
    if (l.rotation != 0.0) {
        // The grips sit on the turned frame: the same points of the layer, turned with it.
        const double w = l.ShownWidth(), h = l.ShownHeight();
        // Offsets from the layer's top-left at its display size; FromLayerLocal places them on the
        // turned layer in picture pixels and PictureToScreenF maps them to the client.
        const PointF local[8] = {{0, 0}, {w / 2, 0}, {w, 0}, {w, h / 2}, {w, h}, {w / 2, h}, {0, h}, {0, h / 2}};
        for (int i = 0; i < 8; ++i) centres[i] = PictureToScreenF(FromLayerLocal(l, local[i]));
    }
    std::vector<Rect> grips;
    // Each grip is s pixels square around its centre: for s = 7 the square starts 3 pixels before
    // the centre, so the centre is its middle pixel.
    for (Point c : centres) grips.push_back(Rect::FromSize({c.x - s / 2, c.y - s / 2}, {s, s}));
    return grips;
}

bool ImageView::LayerCovers(int layer, Point client) const
{
    const Layer& l = layers_.At(layer);
    // An unturned layer is tested against its half-open client rectangle; a turned one by whether
    // the client pixel's centre falls inside the layer's own size.
    if (l.rotation == 0.0) return LayerScreenRect(layer).Contains(client);
    // The pixel's centre, turned back into the layer.
    const PointF local = ToLayerLocal(l, ScreenToPictureF(client));
    return local.x >= 0 && local.y >= 0 && local.x < l.ShownWidth() && local.y < l.ShownHeight();
}

int ImageView::HitLayer(Point client) const
{
    // Layers are scanned from the highest index down, so the topmost visible layer under the
    // pointer wins; -1 means none, which includes an invisible layer 0.
    for (int i = layers_.Count() - 1; i >= 0; --i)
        if (layers_.At(i).visible && LayerCovers(i, client)) return i;
    return -1;
}

int ImageView::HitGrip(int layer, Point client) const
{
    const std::vector<Rect> grips = LayerGripRects(layer);
    for (int i = 0; i < static_cast<int>(grips.size()); ++i) {
        // Rotation uses the corner grips only.
        if (!(interact_ & miResizeLayers) && i % 2 == 1) continue;
        const Rect g = grips[static_cast<std::size_t>(i)];
        // A grip is easier to hit than it is drawn: two pixels of slack on every side.
        if (Rect{g.left - 2, g.top - 2, g.right + 2, g.bottom + 2}.Contains(client)) return i;
    }
    return -1;
}

void ImageView::SetMouseInteract(MouseInteract set)
{
    interact_ = set;
    // Only a gesture in progress is dropped; the overlay is repainted in any case because the
    // grips shown depend on the interaction flags.
    if (band_.kind != ViewGesture::None || gestureLayer_ >= 0) {
        band_ = {};
        gestureLayer_ = -1;
    }
    OverlayChanged();
}

bool ImageView::OnScrollBar(Point client) const
{
    const ScrollBarLayout bars = ScrollBars();
    return bars.hTrack.Contains(client) || bars.vTrack.Contains(client) || bars.corner.Contains(client);
}

bool ImageView::ScrollBarDown(Point client)
{
    const ScrollBarLayout bars = ScrollBars();
    // A press on the corner between the bars is taken but does nothing, and leaves the thumb press
    // state as it was.
    if (bars.corner.Contains(client)) return true;
    const Size v = bars.viewport;
    if (bars.hTrack.Contains(client)) {
        if (bars.hThumb.Contains(client)) {
            thumbAxis_ = 1;
        } else {
            // A press on the track beside the thumb moves one viewport toward it.
            SetViewXY(viewX_ + (client.x < bars.hThumb.left ? -v.width : v.width), viewY_);
        }
    } else if (bars.vTrack.Contains(client)) {
        if (bars.vThumb.Contains(client)) {
            thumbAxis_ = 2;
        } else {
            // Paging moves one viewport height up or down; SetViewXY clamps, so paging past either
            // end stops at the scroll range.
            SetViewXY(viewX_, viewY_ + (client.y < bars.vThumb.top ? -v.height : v.height));
        }
    } else {
        return false;
    }
    // The press point and the scroll position after any paging are the base every later ThumbDrag
    // measures from.
    thumbPress_ = client;
    thumbFrom_ = {viewX_, viewY_};
    return true;
}

void ImageView::ThumbDrag(Point client)
{
    // The scroll position at the press, turned into the thumb's offset, moves with the pointer.
    const ScrollBarLayout bars = LayOutScrollBars(client_, PictureExtent(), thumbFrom_);
    const Size range = ScrollRange();
    if (thumbAxis_ == 1) {
        // The thumb's place at the press plus the pointer's travel since then gives the new thumb
        // offset; e.g. a thumb at 100 with the pointer 30 pixels further right asks for offset
        // 130, which ScrollForThumb turns back into a scroll position.
        const int offset = bars.hThumb.left + client.x - thumbPress_.x;
        SetViewXY(ScrollForThumb(bars.hTrack.Width(), bars.hThumb.Width(), range.width, offset), viewY_);
    } else {
        const int offset = bars.vThumb.top + client.y - thumbPress_.y;
        SetViewXY(viewX_, ScrollForThumb(bars.vTrack.Height(), bars.vThumb.Height(), range.height, offset));
    }
}

bool ImageView::MouseWheel(Point client, int delta, bool shift, bool ctrl)
{
    if (delta == 0) return false;
    // Partial notches count in proportion: a delta of 60 is half a notch, a zoom factor of about
    // 1.118 or a scroll of 24 pixels.
    const double notches = delta / 120.0;
    if (ctrl) {
        // Two notches up from 100 give 100 × 1.25² = 156.25; at 6400 a further notch up clamps to
        // the same zoom and the event is reported as unused.
        const double zoom = std::clamp(zoom_ * std::pow(1.25, notches), kWheelZoomMin, kWheelZoomMax);
        if (zoom == zoom_) return false;
        ZoomAt(zoom, client);
        return true;
    }
    // A positive delta scrolls up or left: 120 gives a step of -48. The event counts as used even
    // when the clamped position does not change.
    const int step = static_cast<int>(std::lround(-notches * kWheelStep));
    if (shift)
        SetViewXY(viewX_ + step, viewY_);
    else
        SetViewXY(viewX_, viewY_ + step);
    return true;
}

bool ImageView::MouseDown(MouseButton button, Point client)
{
    // Any press ends a thumb drag first, so a release that never arrived cannot leave the thumb
    // following the pointer.
    thumbAxis_ = 0;
    // Presses of other buttons on a scroll bar are taken without effect, so the host passes them
    // to nothing else.
    if (OnScrollBar(client)) return button == MouseButton::Left ? ScrollBarDown(client) : true;
    if (interact_ == miNone || button != MouseButton::Left) return false;
    const Point p = BandPoint(client);

    // The interaction flags are tried in a fixed order, polygon, magic wand, drawn selections and
    // then layers, so when several are set the first one found decides the press.
    if (interact_ & miSelectPolygon) {
        if (band_.kind == ViewGesture::SelectPolygon && !band_.points.empty()) {
            // The closing distance is measured in client pixels, so closing the polygon is equally
            // easy at any zoom.
            const Point first = PictureToScreen(band_.points.front());
            const bool onFirst =
                std::abs(first.x - client.x) <= kCloseDistance && std::abs(first.y - client.y) <= kCloseDistance;
            // Closing needs at least three corners; with fewer, a click near the first corner adds
            // a corner like any other.
            if (onFirst && band_.points.size() >= 3) {
                FinishBand(true);
                return true;
            }
            if (band_.points.back() != p) band_.points.push_back(p);
            band_.current = p;
        } else {
            // Starting a new polygon drops the old selection at once; the new mask is only made
            // when the polygon is closed.
            selection_.Clear();
            band_ = {ViewGesture::SelectPolygon, {p}, p};
        }
        OverlayChanged();
        return true;
    }
    if (interact_ & miSelectMagicWand) {
        band_ = {};
        MagicWandSelect(p);
        return true;
    }
    if (interact_ & (miSelectLasso | miSelectCircle | miSelect)) {
        // Lasso wins over ellipse, and ellipse over rectangle, when several of these flags are
        // set.
        const ViewGesture kind = (interact_ & miSelectLasso)    ? ViewGesture::SelectLasso
                                 : (interact_ & miSelectCircle) ? ViewGesture::SelectEllipse
                                                                : ViewGesture::SelectRect;
        selection_.Clear();
        band_ = {kind, {p}, p};
        OverlayChanged();
        return true;
    }
    if (interact_ & miAnyLayer) {
        const int current = layers_.CurrentIndex();
        int grip = -1;
        // Grips are tried only for the current layer and never for layer 0, and before the layer
        // hit test, so a grip's slack reaching outside the layer still catches the press.
        if ((interact_ & (miResizeLayers | miRotateLayers)) && current > 0) grip = HitGrip(current, client);
        int layer = current;
        if (grip < 0) {
            layer = HitLayer(client);
            if (layer < 0) return false;
            // A click on a layer makes it current even when no gesture follows, as on layer 0 with
            // moving allowed.
            layers_.SetCurrentIndex(layer);
        }
        const Layer& l = layers_.At(layer);
        gestureLayer_ = layer;
        gestureGrip_ = grip;
        pressClient_ = client;
        // The layer's placement at the press is kept so each move computes from it afresh and
        // rounding does not build up over a drag.
        pressRect_ = l.ShownRect();
        pressRotation_ = l.rotation;
        // A grip press resizes when resizing is allowed, else rotates; any other press moves the
        // layer, or for layer 0 or without the move flag starts nothing yet still counts as
        // handled.
        if (grip >= 0)
            band_.kind = (interact_ & miResizeLayers) ? ViewGesture::ResizeLayer : ViewGesture::RotateLayer;
        else if ((interact_ & miMoveLayers) && layer > 0)
            band_.kind = ViewGesture::MoveLayer; // the background layer stays where it is
        else
            gestureLayer_ = -1;
        OverlayChanged();
        return true;
    }
    return false;
}

bool ImageView::MouseMove(Point client)
{
    // A thumb drag takes every move before any gesture does.
    if (thumbAxis_ != 0) {
        ThumbDrag(client);
        return true;
    }
    switch (band_.kind) {
    case ViewGesture::None: return false;
    case ViewGesture::SelectRect:
    case ViewGesture::SelectEllipse:
    // For these shapes a move only shifts the live end; polygon corners come from clicks.
    case ViewGesture::SelectPolygon: band_.current = BandPoint(client); break;
    case ViewGesture::SelectLasso: {
        const Point p = BandPoint(client);
        band_.current = p;
        // The lasso's outline is every distinct picture pixel the pointer passes through while
        // moving.
        if (band_.points.back() != p) band_.points.push_back(p);
        break;
    }
    case ViewGesture::MoveLayer: MoveLayerGesture(client); break;
    case ViewGesture::ResizeLayer: ResizeLayerGesture(client); break;
    case ViewGesture::RotateLayer: RotateLayerGesture(client); break;
    }
    OverlayChanged();
    return true;
}

bool ImageView::MouseUp(MouseButton, Point client)
{
    // The release first applies the final thumb position, then ends the drag.
    if (thumbAxis_ != 0) {
        ThumbDrag(client);
        thumbAxis_ = 0;
        return true;
    }
    switch (band_.kind) {
    case ViewGesture::None: return false;
    case ViewGesture::SelectPolygon: return true; // the polygon goes on until closed
    case ViewGesture::SelectRect:
    case ViewGesture::SelectEllipse:
    case ViewGesture::SelectLasso:
        // The release point becomes the band's end before it is finished, so a press and release
        // with no move between still uses both points.
        MouseMove(client);
        FinishBand(true);
        return true;
    default:
        MouseMove(client);
        // A layer gesture just ends; the layer keeps the placement the last move gave it.
        band_ = {};
        gestureLayer_ = -1;
        OverlayChanged();
        return true;
    }
}

bool ImageView::DoubleClick(MouseButton button, Point client)
{
    // Unlike a click on the first corner, a double-click closes the polygon with no minimum number
    // of corners; the band holds at least one point from its press, so back() has something to
    // read.
    if (button != MouseButton::Left || band_.kind != ViewGesture::SelectPolygon) return false;
    const Point p = BandPoint(client);
    if (band_.points.back() != p) band_.points.push_back(p);
    FinishBand(true);
    return true;
}

void ImageView::FinishBand(bool close)
{
    // The band is taken out and cleared before the mask is built, so the view shows no band while
    // the new selection is applied; without close it is simply dropped.
    const RubberBand band = std::move(band_);
    band_ = {};
    if (!close) return;
    const Size size = BackgroundPicture().Dimensions();
    // A 1-bit mask always selects with 255; an 8-bit mask uses the stored intensity.
    const std::uint8_t value = maskDepth_ == 1 ? 255 : intensity_;
    switch (band.kind) {
    case ViewGesture::SelectRect:
        selection_.SelectRect(size, Rect{band.points[0].x, band.points[0].y, band.current.x, band.current.y}, value);
        break;
    case ViewGesture::SelectEllipse:
        selection_.SelectEllipse(size, Rect{band.points[0].x, band.points[0].y, band.current.x, band.current.y}, value);
        break;
    case ViewGesture::SelectLasso:
    // Only the stored points make the outline: a polygon's trailing edge to the pointer is not
    // part of the selection.
    case ViewGesture::SelectPolygon: selection_.SelectPolygon(size, band.points, value); break;
    default: break;
    }
    OverlayChanged();
}

void ImageView::MoveLayerGesture(Point client)
{
    Layer& l = layers_.At(gestureLayer_);
    // The new position is the press position plus the drag in picture pixels: at zoom 200 a
    // 30-pixel drag moves the layer 15 pixels.
    l.posX = std::clamp(pressRect_.left + PictureDelta(pressClient_.x, client.x, Factor()), -(1 << 24), 1 << 24);
    l.posY = std::clamp(pressRect_.top + PictureDelta(pressClient_.y, client.y, Factor()), -(1 << 24), 1 << 24);
}

void ImageView::ResizeLayerGesture(Point client)
{
    Layer& l = layers_.At(gestureLayer_);
    int dx = PictureDelta(pressClient_.x, client.x, Factor());
    int dy = PictureDelta(pressClient_.y, client.y, Factor());
    if (l.rotation != 0.0) {
        // A turned layer's edges follow the pointer along the layer's own axes.
        const double t = l.rotation * std::numbers::pi / 180.0;
        // The drag is turned by the layer's rotation so the edges follow the pointer along the
        // layer's axes: at 90 degrees a drag of (10, 0) becomes (0, 10) once cos and sin are
        // rounded.
        const double ux = dx * std::cos(t) - dy * std::sin(t), uy = dx * std::sin(t) + dy * std::cos(t);
        dx = static_cast<int>(std::lround(ux));
        dy = static_cast<int>(std::lround(uy));
    }
    Rect r = pressRect_;
    // Grips 0..7 clockwise from the top-left corner; which edges each one drags.
    const bool left = gestureGrip_ == 0 || gestureGrip_ == 6 || gestureGrip_ == 7;
    const bool right = gestureGrip_ >= 2 && gestureGrip_ <= 4;
    const bool top = gestureGrip_ <= 2;
    const bool bottom = gestureGrip_ >= 4 && gestureGrip_ <= 6;
    // Edges stop one pixel before the opposite edge: a layer never turns inside out.
    if (left) r.left = std::min(r.left + dx, r.right - 1);
    // Dragging the right grip of a 100-wide layer 150 pixels left leaves it 1 pixel wide rather
    // than negative.
    if (right) r.right = std::max(r.right + dx, r.left + 1);
    if (top) r.top = std::min(r.top + dy, r.bottom - 1);
    if (bottom) r.bottom = std::max(r.bottom + dy, r.top + 1);
    l.posX = r.left;
    l.posY = r.top;
    // Only the display size changes; the layer's picture keeps its pixels and is drawn scaled to
    // this size.
    l.displayWidth = r.Width();
    l.displayHeight = r.Height();
}

void ImageView::RotateLayerGesture(Point client)
{
    Layer& l = layers_.At(gestureLayer_);
    // The centre of the unturned client rectangle is the point the layer turns about, so angles
    // are measured from it.
    const Rect r = LayerScreenRect(gestureLayer_);
    const double cx = (static_cast<double>(r.left) + r.right) / 2.0;
    const double cy = (static_cast<double>(r.top) + r.bottom) / 2.0;
    // The angles of the press point and the current pointer about that centre; their difference is
    // the turn made since the press.
    const double a0 = std::atan2(pressClient_.y - cy, pressClient_.x - cx);
    const double a1 = std::atan2(client.y - cy, client.x - cx);
    // The screen's y axis points down, so a counter-clockwise turn lowers the angle.
    double degrees = pressRotation_ - (a1 - a0) * 180.0 / std::numbers::pi;
    // fmod keeps the sign of its argument, so the angle stays within -360 to 360 rather than being
    // normalised to 0..360; a full turn, e.g. 350 plus 10, gives exactly 0 and the layer counts as
    // unturned again.
    degrees = std::fmod(degrees, 360.0);
    l.rotation = degrees;
}

} // namespace ix::gfx
