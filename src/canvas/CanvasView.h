// CanvasView: an image view put into a toolkit image-view control.
//
// The toolkit's ImageViewHost knows nothing about image views; this hook owns the view
// model (gfx::ImageView) and connects the two: the control's client size, painting and
// mouse input go to the view, and the view's repaint requests and zoom or scroll changes
// go back to the control (Invalidate, RaiseViewChange). The control then raises its own
// events, which the canvas window's handlers use.
//
// A press is shown to the owner's `beforePress` before the view sees it (unless it lands
// on the view's scroll bars): a drawing tool switches the view's own selection and layer
// handling off there, so that its first press does not select, wand or pick a layer.
#pragma once

#include "gfx/view/ImageView.h"
#include "ui/ImageViewHost.h"

#include <functional>

namespace ix::canvas {

class CanvasView final : public ui::ImageViewHook {
public:
    using PressHandler = std::function<void(const ui::MouseEvent&)>;

    explicit CanvasView(ui::ImageViewHost& host, PressHandler beforePress = {});

    gfx::ImageView& View() { return view_; }
    const gfx::ImageView& View() const { return view_; }

    // Puts a new hook with a fresh view into `host` and returns the view.
    static gfx::ImageView& Install(ui::ImageViewHost& host, PressHandler beforePress = {});

    void Paint(gfx::Surface& surface, const gfx::Rect& area, const gfx::Rect& clip) override;
    void MouseDown(const ui::MouseEvent& e) override;
    void MouseMove(const ui::MouseEvent& e) override;
    void MouseUp(const ui::MouseEvent& e) override;
    void DoubleClick() override {}
    void Resized(gfx::Size size) override;
    bool InputTaken() const override { return taken_; }
    bool MouseWheel(const ui::WheelEvent& e) override;

private:
    ui::ImageViewHost& host_;
    PressHandler beforePress_;
    gfx::ImageView view_;
    bool taken_ = false; // the last mouse input went to the view's scroll bars
};

} // namespace ix::canvas
