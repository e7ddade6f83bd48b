/*
 * Finds which control in a tree receives each mouse event, raises the mouse-down, move, up, click,
 * double-click and wheel handlers, and tracks two controls. The first is the control that holds
 * the capture; the second is the control that received the left press. Both are stored with life
 * tokens, so a control destroyed by a handler reads as null rather than as a dangling pointer. The
 * capture starts at the first press and ends when the button mask returns to zero.
 */
#include "ui/MouseRouter.h"

#include "base/Guarded.h"
#include "ui/Control.h"

namespace ix::ui {
namespace {

Control* HitChild(Control& c, gfx::Point p)
{
    const auto& kids = c.Children();
    // Children are scanned from last to first, so the later sibling wins where siblings overlap.
    // The point is moved into the child's coordinates before descending, and a point on no child
    // returns the parent itself.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Control& child = **it;
        if (!child.Visible() || !child.Enabled() || !child.Bounds().Contains(p)) continue;
        return HitChild(child, p - child.Bounds().TopLeft());
    }
    return &c;
}

// Visible up to the root; the root's own flag belongs to whatever shows it (a window).
bool VisibleInTree(const Control& c)
{
    // The loop stops before the root, so the root's own Visible flag is never tested.
    for (const Control* p = &c; p->Parent(); p = p->Parent())
        if (!p->Visible()) return false;
    return true;
}

gfx::Point Local(const Control& c, gfx::Point p) { return p - c.RootOffset(); }

} // namespace

void MouseRouter::Target::Set(Control* c)
{
    control = c;
    life = c ? c->LifeToken() : std::weak_ptr<const int>{};
}

Control* MouseRouter::HitTest(Control& root, gfx::Point p)
{
    // Presses outside the root's client rectangle, or onto a disabled root, go nowhere.
    if (!root.Enabled() || !root.ClientRect().Contains(p)) return nullptr;
    return HitChild(root, p);
}

Control* MouseRouter::HitTest(gfx::Point p) const { return HitTest(root_, p); }

Control* MouseRouter::Captured() const { return captured_.Get(); }

Control* MouseRouter::Receiver(gfx::Point p) const
{
    if (Control* c = captured_.Get()) return c;
    return HitTest(p);
}

void MouseRouter::Down(MouseButton button, gfx::Point p)
{
    if (!root_.Enabled()) return;
    Control* target = Receiver(p);
    if (!target || !target->EffectivelyEnabled()) return;
    // Only the first press of a gesture takes the capture and clears the mask. A second button
    // pressed during the capture goes to the captured control and adds its bit, so releasing only
    // one of two held buttons keeps the capture.
    if (!captured_.Get()) {
        captured_.Set(target);
        buttons_ = 0;
    }
    buttons_ |= ButtonBit(button);
    if (button == MouseButton::Left) leftPressed_.Set(target);
    base::Guarded([&] { target->HandleMouseDown({button, Local(*target, p).x, Local(*target, p).y}); });
}

void MouseRouter::Move(gfx::Point p)
{
    if (!root_.Enabled()) return;
    Control* target = Receiver(p);
    if (!target || !target->EffectivelyEnabled()) return;
    const gfx::Point l = Local(*target, p);
    // A move always reports MouseButton::Left, whatever buttons are held.
    base::Guarded([&] { target->HandleMouseMove({MouseButton::Left, l.x, l.y}); });
}

void MouseRouter::Up(MouseButton button, gfx::Point p)
{
    Control* target = Receiver(p);
    const bool wasCaptured = captured_.Get() != nullptr;
    // The mask and the capture are updated before the enabled checks, so a release over a disabled
    // control or root still ends the capture.
    buttons_ &= ~ButtonBit(button);
    if (wasCaptured && buttons_ == 0) captured_.Set(nullptr);
    if (!target || !root_.Enabled() || !target->EffectivelyEnabled()) {
        if (button == MouseButton::Left) leftPressed_.Set(nullptr);
        return;
    }
    const gfx::Point l = Local(*target, p);
    const std::weak_ptr<const int> life = target->LifeToken();
    // The handler may destroy the whole tree, this router with it (a canvas deleted by
    // the subroutine its click runs): touch nothing of ours afterwards unless it lives.
    const std::weak_ptr<const int> rootLife = root_.LifeToken();
    base::Guarded([&] { target->HandleMouseUp({button, l.x, l.y}); });
    // Only a left release can produce a click; other buttons stop here.
    if (rootLife.expired() || button != MouseButton::Left) return;
    Control* pressed = leftPressed_.Get();
    leftPressed_.Set(nullptr);
    // The up handler may have destroyed or moved the control: check it again.
    if (life.expired()) return;
    // A click needs the same control for press and release, still visible up to the root,
    // effectively enabled, and with the release inside its client rectangle. Dragging off the
    // control and releasing outside gives no click.
    if (pressed && pressed == target && VisibleInTree(*target) && target->EffectivelyEnabled() &&
        target->ClientRect().Contains(Local(*target, p)))
        base::Guarded([&] { target->HandleClick(); });
}

void MouseRouter::Wheel(gfx::Point p, int delta, bool shift, bool ctrl)
{
    if (!root_.Enabled()) return;
    // The wheel bubbles from the receiver up through its parents until a handler takes it. A
    // disabled control on the way stops it, and so does a handler that destroys its own control.
    for (Control* c = Receiver(p); c != nullptr; c = c->Parent()) {
        if (!c->EffectivelyEnabled()) return;
        const gfx::Point l = Local(*c, p);
        bool taken = false;
        const std::weak_ptr<const int> life = c->LifeToken();
        base::Guarded([&] { taken = c->HandleMouseWheel({l.x, l.y, delta, shift, ctrl}); });
        if (taken || life.expired()) return;
    }
}

void MouseRouter::DoubleClick(gfx::Point p)
{
    if (!root_.Enabled()) return;
    Control* target = Receiver(p);
    if (!target || !target->EffectivelyEnabled()) return;
    base::Guarded([&] { target->HandleDoubleClick(); });
}

} // namespace ix::ui
