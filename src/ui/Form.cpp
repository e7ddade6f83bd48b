/*
 * Makes a Form the root that ties a control tree to a native window or to the platform's modal
 * loop. The Control change hooks forward bounds, visibility, enabled state, caption and repaints
 * to the native window once it exists. Window input comes back through the WindowClient callbacks
 * to the MouseRouter. EnsureWindow creates the window lazily: on a modeless show, on Handle or on
 * SetParentWindow. ClientWindowLost drops it again, and fromNative_ keeps bounds reported by the
 * window from being pushed back to it.
 */
#include "ui/Form.h"

#include "base/Guarded.h"
#include "ui/Button.h"
#include "ui/Render.h"
#include "ui/SurfacePainter.h"

namespace ix::ui {

Form::Form(std::string name, std::string className) : Control(std::move(name)), className_(std::move(className))
{
    // No native window exists yet, so the hooks these calls fire only record the state;
    // EnsureWindow copies it later.
    SetVisible(false);
    SetSize({320, 240});
}

Form::~Form() = default;

ModalResult Form::ShowModal()
{
    // Re-entry guard: a nested ShowModal cannot start a second loop on the same form.
    if (modal_) return ModalResult::Cancel;
    // A 320x240 form on a 1024x768 screen is placed at (352, 264).
    if (placement_ == FormPosition::ScreenCenter) {
        const gfx::Size screen = ThePlatform().ScreenSize();
        SetPosition({(screen.width - Width()) / 2, (screen.height - Height()) / 2});
    }
    // Cleared so that a result left over from an earlier run cannot end this one at once.
    modalResult_ = ModalResult::None;
    // Set before SetVisible so that VisibilityChanged does not create a native window for the run.
    modal_ = true;
    const bool wasVisible = Visible();
    SetVisible(true); // shown for the modal run, without a window of its own headless
    ModalResult r = base::Guarded(ModalResult::Cancel, [&] { return ThePlatform().RunModal(*this); });
    modal_ = false;
    SetVisible(wasVisible);
    // A loop that ends without any result counts as Cancel, so ShowModal never returns None.
    if (r == ModalResult::None) r = ModalResult::Cancel;
    modalResult_ = r;
    return r;
}

void Form::Close()
{
    if (modal_) {
        // During a modal run Close only records Cancel, and a result already set, such as a
        // button's, is kept.
        if (modalResult_ == ModalResult::None) modalResult_ = ModalResult::Cancel;
        return;
    }
    Hide();
}

namespace {
bool PressFlagged(Form& f, bool wantDefault)
{
    // Goes depth first from the form itself, so the first flagged button in that order is pressed;
    // hidden or disabled buttons are skipped even when flagged.
    for (Control* c : f.Subtree()) {
        auto* b = dynamic_cast<Button*>(c);
        if (!b || !b->Showing() || !b->EffectivelyEnabled()) continue;
        if (wantDefault ? b->IsDefault() : b->IsCancel()) {
            b->HandleClick();
            return true;
        }
    }
    return false;
}
} // namespace

bool Form::PressDefaultButton() { return PressFlagged(*this, true); }

bool Form::PressCancelButton() { return PressFlagged(*this, false); }

NativeWindow& Form::EnsureWindow()
{
    if (!native_) {
        native_ = ThePlatform().CreateNativeWindow(*this, Bounds());
        // Copies the state changed while no window existed, because the hooks did nothing then.
        native_->SetCaption(Caption());
        native_->SetEnabled(Enabled());
        native_->SetVisible(Visible());
    }
    return *native_;
}

WindowHandle Form::Handle() { return EnsureWindow().Handle(); }

bool Form::SetParentWindow(WindowHandle parent) { return EnsureWindow().SetParent(parent); }

std::optional<gfx::Rect> Form::ParentClientRect() const
{
    if (!native_) return std::nullopt;
    return native_->ParentClientRect();
}

void Form::BringWindowToTop()
{
    if (native_) native_->BringToTop();
}

bool Form::PaintTo(std::uintptr_t deviceContext, gfx::Point at)
{
    if (deviceContext == 0) return false;
    return ThePlatform().PaintToDevice(deviceContext, *this, at);
}

void Form::Paint(PaintContext& ctx) { SurfacePainter(ctx).Fill(ClientRect(), Color()); }

void Form::PaintClient(gfx::Surface& surface, gfx::Point origin, const gfx::Rect& clip)
{
    RenderTree(*this, surface, origin, clip, ThePlatform().Text());
}

void Form::UpdateHoverCursor(gfx::Point p)
{
    // A captured control keeps its cursor while the pointer leaves it; with nothing under the
    // pointer, the cursor is left as it was.
    Control* c = router_.Captured();
    if (!c) c = router_.HitTest(p);
    if (c) ThePlatform().SetCurrentCursor(c->Cursor());
}

void Form::ClientMouseWheel(gfx::Point p, int delta, bool shift, bool ctrl)
{
    router_.Wheel(p, delta, shift, ctrl);
    UpdateHoverCursor(p);
}

void Form::ClientMouseDown(MouseButton b, gfx::Point p) { router_.Down(b, p); }

void Form::ClientMouseMove(gfx::Point p)
{
    UpdateHoverCursor(p);
    router_.Move(p);
}

void Form::ClientMouseUp(MouseButton b, gfx::Point p) { router_.Up(b, p); }

void Form::ClientDoubleClick(gfx::Point p) { router_.DoubleClick(p); }

std::intptr_t Form::ClientMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // With no handler, or with base::Guarded's fallback, the answer is 0.
    if (!onMessage) return 0;
    return base::Guarded(std::intptr_t{0}, [&] { return onMessage(*this, message, wParam, lParam); });
}

void Form::ClientBoundsChanged(const gfx::Rect& bounds)
{
    // BoundsChanged checks this flag, so bounds that came from the window are not sent back to it.
    fromNative_ = true;
    SetBounds(bounds);
    fromNative_ = false;
}

void Form::ClientWindowLost()
{
    // The window system destroyed the window under us (its parent went away); the
    // platform object is now a dead husk and may go. A later Show makes a new window.
    native_.reset();
}

void Form::BoundsChanged(const gfx::Rect&)
{
    if (native_ && !fromNative_) native_->SetBounds(Bounds());
}

void Form::VisibilityChanged()
{
    // A modal run is shown without a native window; a modeless show creates one first and then
    // syncs it.
    if (Visible() && !modal_) EnsureWindow();
    if (native_) native_->SetVisible(Visible());
}

void Form::EnabledChanged()
{
    if (native_) native_->SetEnabled(Enabled());
}

void Form::CaptionChanged()
{
    if (native_) native_->SetCaption(Caption());
}

void Form::RepaintRequested()
{
    if (native_) native_->Invalidate();
}

void Form::RepaintRectRequested(const gfx::Rect& rect, bool now)
{
    if (native_) native_->InvalidateRect(rect, now);
}

} // namespace ix::ui
