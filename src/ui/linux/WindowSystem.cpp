/*
 * Keeps every window as a record in a map keyed by handle, with parent links and child lists in
 * z-order, and routes injected mouse input, painting and messages to the WindowClient of each
 * record. Input goes through Receiver, which prefers the capturing window, else InputTarget's hit
 * test, and a press sets capture_ and captureButtons_ until every button is released. Destroy,
 * DetachClient and Reset clear capture_ whenever the captured window goes or loses its client.
 * Device contexts are separate white surfaces kept in dcs_ under their own counter.
 */
#include "ui/linux/WindowSystem.h"

#include <algorithm>

namespace ix::ui::headless {

WindowSystem::Window* WindowSystem::Find(WindowHandle w)
{
    auto it = windows_.find(w);
    return it == windows_.end() ? nullptr : &it->second;
}

const WindowSystem::Window* WindowSystem::Find(WindowHandle w) const
{
    auto it = windows_.find(w);
    return it == windows_.end() ? nullptr : &it->second;
}

// Handles start at kFirstHandle and grow by 4 (0x10010, 0x10014, ...), so 0 is never a handle and
// can mean "none" or "top-level". The new window is appended to its parent's children, which puts
// it on top of its siblings.
WindowHandle WindowSystem::Create(WindowHandle parent, const gfx::Rect& bounds, WindowClient* client)
{
    if (parent != 0 && !Exists(parent)) return 0;
    if (windows_.size() >= kMaxWindows) return 0;
    const WindowHandle h = next_;
    next_ += 4;
    Window win;
    win.parent = parent;
    win.bounds = bounds.Normalized();
    win.client = client;
    windows_.emplace(h, std::move(win));
    if (parent) Find(parent)->children.push_back(h);
    return h;
}

// Only removes w from its parent's child list; win->parent is left as it is, so callers must
// overwrite it or erase the record.
void WindowSystem::Unlink(WindowHandle w)
{
    Window* win = Find(w);
    if (!win || !win->parent) return;
    if (Window* p = Find(win->parent))
        p->children.erase(std::remove(p->children.begin(), p->children.end(), w), p->children.end());
}

bool WindowSystem::Destroy(WindowHandle w)
{
    if (!Exists(w)) return false;
    Unlink(w);
    // Take the whole subtree out first, then tell the inner clients: their reactions may
    // re-enter the window system and must find a consistent state.
    std::vector<WindowHandle> doomed{w};
    for (std::size_t i = 0; i < doomed.size(); ++i)
        for (WindowHandle c : Find(doomed[i])->children) doomed.push_back(c);
    std::vector<WindowClient*> lost;
    for (WindowHandle h : doomed) {
        auto it = windows_.find(h);
        // Clients are only collected here and told after every record of the subtree is gone; w's
        // own client is skipped.
        if (h != w && it->second.client) lost.push_back(it->second.client);
        windows_.erase(it);
        // A destroyed window can no longer hold the capture.
        if (capture_ == h) capture_ = 0;
    }
    for (WindowClient* c : lost) c->ClientWindowLost();
    return true;
}

void WindowSystem::DetachClient(WindowHandle w)
{
    if (Window* win = Find(w)) win->client = nullptr;
    // A window without a client receives nothing, so it also loses the capture.
    if (capture_ == w) capture_ = 0;
}

void WindowSystem::Reset()
{
    // Each pass removes one whole top-level tree, so the loop ends. Destroy never tells the top
    // window's own client, so it is told here, after its tree is gone.
    while (!windows_.empty()) {
        // Destroy from a top-level window so inner clients are told.
        WindowHandle top = windows_.begin()->first;
        while (Find(top)->parent) top = Find(top)->parent;
        if (Window* win = Find(top); win && win->client) {
            WindowClient* c = win->client;
            Destroy(top);
            c->ClientWindowLost();
        } else {
            Destroy(top);
        }
    }
    dcs_.clear();
    capture_ = 0;
    captureButtons_ = 0;
}

bool WindowSystem::SetParent(WindowHandle w, WindowHandle parent)
{
    if (!Exists(w) || (parent != 0 && !Exists(parent))) return false;
    // Walks up from the new parent; meeting w means the parent is w or lies inside it, e.g. making
    // A a child of its grandchild G reaches A from G and is refused.
    for (WindowHandle a = parent; a; a = Find(a)->parent)
        if (a == w) return false;
    Unlink(w);
    Find(w)->parent = parent;
    if (parent) Find(parent)->children.push_back(w);
    return true;
}

WindowHandle WindowSystem::Parent(WindowHandle w) const
{
    const Window* win = Find(w);
    return win ? win->parent : 0;
}

std::vector<WindowHandle> WindowSystem::Children(WindowHandle w) const
{
    const Window* win = Find(w);
    return win ? win->children : std::vector<WindowHandle>{};
}

std::optional<gfx::Rect> WindowSystem::Bounds(WindowHandle w) const
{
    const Window* win = Find(w);
    if (!win) return std::nullopt;
    return win->bounds;
}

std::optional<gfx::Rect> WindowSystem::ClientRect(WindowHandle w) const
{
    const Window* win = Find(w);
    if (!win) return std::nullopt;
    // The client area is the whole window at the origin: bounds (10,20)-(110,70) give
    // (0,0)-(100,50).
    return gfx::Rect::FromSize(win->bounds.Dimensions());
}

bool WindowSystem::SetBounds(WindowHandle w, const gfx::Rect& bounds, bool notifyClient)
{
    Window* win = Find(w);
    if (!win) return false;
    gfx::Rect b = bounds;
    // Inverted edges collapse to zero size instead of being swapped, e.g. left 10, right 5 gives
    // right 10 and width 0. Every successful call also counts as an invalidation.
    b.right = std::max(b.right, b.left);
    b.bottom = std::max(b.bottom, b.top);
    win->bounds = b;
    ++win->invalidations;
    if (notifyClient && win->client) win->client->ClientBoundsChanged(b);
    return true;
}

bool WindowSystem::SetVisible(WindowHandle w, bool visible)
{
    Window* win = Find(w);
    if (!win) return false;
    win->visible = visible;
    return true;
}

bool WindowSystem::SetEnabled(WindowHandle w, bool enabled)
{
    Window* win = Find(w);
    if (!win) return false;
    win->enabled = enabled;
    return true;
}

bool WindowSystem::IsVisible(WindowHandle w) const
{
    const Window* win = Find(w);
    return win && win->visible;
}

bool WindowSystem::IsEnabled(WindowHandle w) const
{
    const Window* win = Find(w);
    return win && win->enabled;
}

bool WindowSystem::BringToTop(WindowHandle w)
{
    Window* win = Find(w);
    if (!win) return false;
    // Top-level windows have no parent record (Find(0) finds nothing), so they are left in place
    // and the call still succeeds.
    if (Window* p = Find(win->parent)) {
        auto& c = p->children;
        c.erase(std::remove(c.begin(), c.end(), w), c.end());
        c.push_back(w);
    }
    return true;
}

bool WindowSystem::SetCaption(WindowHandle w, const std::string& caption)
{
    Window* win = Find(w);
    if (!win) return false;
    win->caption = caption;
    return true;
}

std::string WindowSystem::Caption(WindowHandle w) const
{
    const Window* win = Find(w);
    return win ? win->caption : std::string();
}

bool WindowSystem::SetColor(WindowHandle w, gfx::Color c)
{
    Window* win = Find(w);
    if (!win) return false;
    win->color = c;
    return true;
}

void WindowSystem::Invalidate(WindowHandle w)
{
    if (Window* win = Find(w)) ++win->invalidations;
}

int WindowSystem::InvalidationCount(WindowHandle w) const
{
    const Window* win = Find(w);
    return win ? win->invalidations : 0;
}

std::optional<std::intptr_t> WindowSystem::Send(WindowHandle w, unsigned message, std::uintptr_t wParam,
                                                std::intptr_t lParam)
{
    Window* win = Find(w);
    if (!win) return std::nullopt;
    // An existing window without a client answers 0, which tells it apart from the nullopt of an
    // unknown handle.
    if (!win->client) return 0;
    return win->client->ClientMessage(message, wParam, lParam);
}

gfx::Point WindowSystem::ScreenOrigin(WindowHandle w) const
{
    gfx::Point p;
    // Sums the top-left corners up the parent chain; the top-level bounds are screen positions, so
    // a child at (10,20) in a window at (100,50) has screen origin (110,70).
    for (const Window* win = Find(w); win; win = Find(win->parent)) p = p + win->bounds.TopLeft();
    return p;
}

bool WindowSystem::Reachable(WindowHandle w) const
{
    // Any hidden or disabled ancestor, or the window itself, makes the point unreachable.
    for (const Window* win = Find(w); win; win = Find(win->parent))
        if (!win->visible || !win->enabled) return false;
    return Exists(w);
}

WindowHandle WindowSystem::InputTarget(WindowHandle w, gfx::Point p, gfx::Point& local) const
{
    if (!Reachable(w)) return 0;
    const Window* win = Find(w);
    if (!gfx::Rect::FromSize(win->bounds.Dimensions()).Contains(p)) return 0;
    // Children are tried from the last (topmost) one down, and the first visible, enabled child
    // containing p takes the point in its own coordinates. A point covered by no such child stays
    // with w.
    for (auto it = win->children.rbegin(); it != win->children.rend(); ++it) {
        const Window* c = Find(*it);
        if (!c || !c->visible || !c->enabled || !c->bounds.Contains(p)) continue;
        return InputTarget(*it, p - c->bounds.TopLeft(), local);
    }
    local = p;
    return w;
}

WindowHandle WindowSystem::Receiver(WindowHandle w, gfx::Point p, gfx::Point& local) const
{
    if (capture_ && Exists(capture_)) {
        // Converts p through screen space: w at screen (100,50), capture at (110,70) and p (5,5)
        // give local (-5,-15), so the captured window also sees points outside itself.
        local = p + ScreenOrigin(w) - ScreenOrigin(capture_);
        return capture_;
    }
    return InputTarget(w, p, local);
}

bool WindowSystem::MouseDown(WindowHandle w, MouseButton b, gfx::Point p)
{
    if (!Exists(w)) return false;
    const bool captured = capture_ && Exists(capture_);
    gfx::Point local;
    const WindowHandle target = Receiver(w, p, local);
    if (!target) return false;
    // Only the first press picks the capturing window; later presses while captured add their
    // buttons to the same capture.
    if (!captured) {
        capture_ = target;
        captureButtons_ = 0;
    }
    captureButtons_ |= ButtonBit(b);
    if (WindowClient* c = Find(target)->client) c->ClientMouseDown(b, local);
    return true;
}

bool WindowSystem::MouseMove(WindowHandle w, gfx::Point p)
{
    if (!Exists(w)) return false;
    gfx::Point local;
    const WindowHandle target = Receiver(w, p, local);
    if (!target) return false;
    if (WindowClient* c = Find(target)->client) c->ClientMouseMove(local);
    return true;
}

bool WindowSystem::MouseWheel(WindowHandle w, gfx::Point p, int delta, bool shift, bool ctrl)
{
    if (!Exists(w)) return false;
    gfx::Point local;
    const WindowHandle target = Receiver(w, p, local);
    if (!target) return false;
    if (WindowClient* c = Find(target)->client) c->ClientMouseWheel(local, delta, shift, ctrl);
    return true;
}

bool WindowSystem::MouseUp(WindowHandle w, MouseButton b, gfx::Point p)
{
    if (!Exists(w)) return false;
    gfx::Point local;
    const WindowHandle target = Receiver(w, p, local);
    if (!target) return false;
    // While captured every event goes to the capture, so this releases the button's bit, and the
    // capture ends when no pressed button is left.
    if (target == capture_) {
        captureButtons_ &= ~ButtonBit(b);
        if (captureButtons_ == 0) capture_ = 0;
    }
    if (WindowClient* c = Find(target)->client) c->ClientMouseUp(b, local);
    return true;
}

bool WindowSystem::Click(WindowHandle w, MouseButton b, gfx::Point p)
{
    if (!MouseDown(w, b, p)) return false;
    return MouseUp(w, b, p);
}

bool WindowSystem::DoubleClick(WindowHandle w, gfx::Point p)
{
    if (!Click(w, MouseButton::Left, p)) return false;
    gfx::Point local;
    // Hit-tested afresh, ignoring capture: the click's own release has normally ended the capture
    // by now.
    const WindowHandle target = InputTarget(w, p, local);
    if (!target) return false;
    if (WindowClient* c = Find(target)->client) c->ClientDoubleClick(local);
    return true;
}

void WindowSystem::PaintWindow(WindowHandle w, gfx::Surface& s, gfx::Point origin, const gfx::Rect& clip)
{
    const Window* win = Find(w);
    if (!win) return;
    // The window's rectangle at origin is cut to the parent's visible area, so children never
    // paint outside their ancestors.
    const gfx::Rect area = gfx::Rect::FromSize(origin, win->bounds.Dimensions()).Intersected(clip);
    if (area.IsEmpty()) return;
    if (win->client)
        win->client->PaintClient(s, origin, area);
    else
        s.FillRect(area, gfx::ToArgb(win->color));
    // The client may have changed the tree: look the window up again.
    const std::vector<WindowHandle> children = Children(w);
    // Painted in list order, so later (higher) siblings cover earlier ones. Hidden children are
    // skipped with their whole subtree; disabled ones still paint.
    for (WindowHandle c : children) {
        const Window* cw = Find(c);
        if (cw && cw->visible) PaintWindow(c, s, origin + cw->bounds.TopLeft(), area);
    }
}

bool WindowSystem::Render(WindowHandle w, gfx::Surface& out)
{
    const Window* win = Find(w);
    if (!win) return false;
    // The surface is sized to the client area and filled with opaque black before painting. Hidden
    // state of w itself is not checked.
    out.Resize(win->bounds.Dimensions(), 0xFF000000u);
    PaintWindow(w, out, {0, 0}, out.Bounds());
    return true;
}

std::uintptr_t WindowSystem::CreateDeviceContext(gfx::Size size)
{
    // At most 1024 live surfaces; 0 means none was made. Ids start at 0x2000 and grow by 4.
    if (dcs_.size() >= 1024) return 0;
    auto s = std::make_unique<gfx::Surface>(size, 0xFFFFFFFFu);
    const std::uintptr_t dc = nextDc_;
    nextDc_ += 4;
    dcs_.emplace(dc, std::move(s));
    return dc;
}

bool WindowSystem::DestroyDeviceContext(std::uintptr_t dc) { return dcs_.erase(dc) != 0; }

gfx::Surface* WindowSystem::DeviceSurface(std::uintptr_t dc)
{
    auto it = dcs_.find(dc);
    return it == dcs_.end() ? nullptr : it->second.get();
}

} // namespace ix::ui::headless
