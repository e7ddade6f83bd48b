/*
 * Implements a check box that keeps one flag. A click flips the flag through SetChecked, which
 * repaints and fires onChange only on a real change; after that onClick runs. Painting draws a box
 * at most 13 px square, centred vertically, with a tick and the caption to its right.
 */
#include "ui/CheckBox.h"

#include "ui/SurfacePainter.h"

#include <algorithm>

namespace ix::ui {

CheckBox::CheckBox(std::string name) : Control(std::move(name)) { SetSize({120, 17}); }

void CheckBox::SetChecked(bool on)
{
    // Setting the current value again does nothing, so onChange never fires for a no-op.
    if (on == checked_) return;
    checked_ = on;
    Invalidate();
    if (onChange) onChange(*this);
}

void CheckBox::HandleClick()
{
    // onChange runs before onClick, so onClick already sees the new state.
    SetChecked(!checked_);
    Control::HandleClick();
}

void CheckBox::Paint(PaintContext& ctx)
{
    SurfacePainter p(ctx);
    p.Fill(ClientRect(), Color());
    const int side = std::min(13, Height());
    // At the default height of 17 the side is 13 and the box spans rows 2 to 15 from the left
    // edge.
    const gfx::Rect box{0, (Height() - side) / 2, side, (Height() - side) / 2 + side};
    p.Fill(box, EffectivelyEnabled() ? gfx::colors::White : gfx::Color::FromRgb(240, 240, 240));
    p.Frame(box, gfx::Color::FromRgb(51, 51, 51));
    if (checked_) {
        // The tick: two strokes, two pixels thick.
        for (int d = 0; d < 2; ++d) {
            p.Line({box.left + 3, box.top + 6 + d}, {box.left + 5, box.top + 8 + d}, gfx::colors::Black);
            p.Line({box.left + 5, box.top + 8 + d}, {box.left + 9, box.top + 4 + d}, gfx::colors::Black);
        }
    }
    if (!Caption().empty()) {
        const TextMetrics m = p.Measure(Font(), Caption());
        // The caption starts 5 px to the right of the box.
        p.Text({side + 5, (Height() - m.height) / 2}, Font(), Caption());
    }
}

} // namespace ix::ui
