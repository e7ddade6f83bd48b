/*
 * Hands painting, mouse input and resizes to an installed ImageViewHook, then falls back to the
 * normal Control behaviour. A press that the hook claims through InputTaken sets pressTaken_,
 * which later suppresses the click raised at the release. Moves and releases ask InputTaken again
 * each time. Without a hook the control fills itself with its colour and ignores the wheel.
 */
#include "ui/ImageViewHost.h"

#include "ui/SurfacePainter.h"

namespace ix::ui {

ImageViewHost::ImageViewHost(std::string name) : Control(std::move(name))
{
    SetColor(gfx::colors::White);
    SetSize({100, 100});
}

void ImageViewHost::SetHook(std::unique_ptr<ImageViewHook> hook)
{
    hook_ = std::move(hook);
    // The new hook learns the current size at once, because BoundsChanged only reports later
    // changes.
    if (hook_) hook_->Resized(ClientSize());
    Invalidate();
}

void ImageViewHost::RaiseViewChange()
{
    if (onViewChange) onViewChange(*this);
}

void ImageViewHost::HandleMouseDown(const MouseEvent& e)
{
    // Reset on every press, so a claim from an earlier gesture cannot suppress this gesture's
    // click.
    pressTaken_ = false;
    if (hook_) {
        hook_->MouseDown(e);
        pressTaken_ = hook_->InputTaken();
        if (pressTaken_) return;
    }
    Control::HandleMouseDown(e);
}

void ImageViewHost::HandleMouseMove(const MouseEvent& e)
{
    if (hook_) {
        hook_->MouseMove(e);
        if (hook_->InputTaken()) return;
    }
    Control::HandleMouseMove(e);
}

void ImageViewHost::HandleMouseUp(const MouseEvent& e)
{
    if (hook_) {
        hook_->MouseUp(e);
        if (hook_->InputTaken()) return;
    }
    Control::HandleMouseUp(e);
}

void ImageViewHost::HandleClick()
{
    if (pressTaken_) return;
    if (hook_) hook_->Click();
    // The control's own click still runs after the hook's Click, unless the press was claimed.
    Control::HandleClick();
}

bool ImageViewHost::HandleMouseWheel(const WheelEvent& e) { return hook_ && hook_->MouseWheel(e); }

void ImageViewHost::HandleDoubleClick()
{
    if (hook_) hook_->DoubleClick();
    Control::HandleDoubleClick();
}

void ImageViewHost::Paint(PaintContext& ctx)
{
    if (hook_) {
        hook_->Paint(ctx.surface, gfx::Rect::FromSize(ctx.origin, ClientSize()), ctx.clip);
        return;
    }
    SurfacePainter(ctx).Fill(ClientRect(), Color());
}

void ImageViewHost::BoundsChanged(const gfx::Rect& old)
{
    // Only a change of size reaches the hook; a move that keeps the size does not.
    if (hook_ && old.Dimensions() != ClientSize()) hook_->Resized(ClientSize());
}

} // namespace ix::ui
