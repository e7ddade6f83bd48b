/*
 * Forwards the host control's size, painting and mouse input to the owned image view, and sends
 * the view's repaint and view-change requests back to the host. A press that is not on the scroll
 * bars goes to beforePress before the view sees it, and taken_ records whether the last input
 * belonged to the scroll bars.
 */
#include "canvas/CanvasView.h"

#include <memory>
#include <utility>

namespace ix::canvas {

namespace {

// Left and any other value map to the view's left button.
gfx::MouseButton ToView(ui::MouseButton b)
{
    switch (b) {
    case ui::MouseButton::Right: return gfx::MouseButton::Right;
    case ui::MouseButton::Middle: return gfx::MouseButton::Middle;
    case ui::MouseButton::Left: break;
    }
    return gfx::MouseButton::Left;
}

} // namespace

CanvasView::CanvasView(ui::ImageViewHost& host, PressHandler beforePress)
    : host_(host), beforePress_(std::move(beforePress))
{
    view_.SetClientSize(host.ClientSize());
    view_.SetRepaintHandler([this](const gfx::Rect& rect, bool now) { host_.InvalidateRect(rect, now); });
    view_.SetViewChangeHandler([this] { host_.RaiseViewChange(); });
}

gfx::ImageView& CanvasView::Install(ui::ImageViewHost& host, PressHandler beforePress)
{
    auto hook = std::make_unique<CanvasView>(host, std::move(beforePress));
    // The view is fetched before the move, because hook is empty once the host owns it.
    gfx::ImageView& view = hook->View();
    host.SetHook(std::move(hook));
    return view;
}

void CanvasView::Paint(gfx::Surface& surface, const gfx::Rect& area, const gfx::Rect& clip)
{
    // Both rectangles are in surface coordinates, as the view takes them.
    view_.Paint(surface, area, clip.Intersected(area));
}

void CanvasView::MouseDown(const ui::MouseEvent& e)
{
    // A press on a scroll bar skips beforePress.
    taken_ = view_.OnScrollBar({e.x, e.y});
    if (!taken_ && beforePress_) beforePress_(e);
    view_.MouseDown(ToView(e.button), {e.x, e.y});
}

void CanvasView::MouseMove(const ui::MouseEvent& e)
{
    // A move counts as taken only while a thumb is dragged.
    taken_ = view_.DraggingThumb();
    view_.MouseMove({e.x, e.y});
}

void CanvasView::MouseUp(const ui::MouseEvent& e)
{
    taken_ = view_.DraggingThumb();
    view_.MouseUp(ToView(e.button), {e.x, e.y});
}

bool CanvasView::MouseWheel(const ui::WheelEvent& e) { return view_.MouseWheel({e.x, e.y}, e.delta, e.shift, e.ctrl); }

void CanvasView::Resized(gfx::Size size) { view_.SetClientSize(size); }

} // namespace ix::canvas
