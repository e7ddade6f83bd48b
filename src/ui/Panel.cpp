/*
 * Fills the client rectangle with the panel's colour, draws a one-pixel white-and-grey bevel
 * unless the bevel is None, and centres the caption in both directions.
 */
#include "ui/Panel.h"

#include "ui/SurfacePainter.h"

namespace ix::ui {

Panel::Panel(std::string name) : Control(std::move(name)) { SetSize({185, 41}); }

void Panel::Paint(PaintContext& ctx)
{
    SurfacePainter p(ctx);
    const gfx::Rect r = ClientRect();
    p.Fill(r, Color());
    if (bevel_ != Bevel::None && !r.IsEmpty()) {
        const gfx::Color light = gfx::colors::White, dark = gfx::Color::FromRgb(160, 160, 160);
        // Raised puts the light colour on the top and left edges and the dark colour on the bottom
        // and right; Lowered swaps them.
        const gfx::Color tl = bevel_ == Bevel::Raised ? light : dark, br = bevel_ == Bevel::Raised ? dark : light;
        p.HLine(r.left, r.right, r.top, tl);
        p.VLine(r.left, r.top, r.bottom, tl);
        // The bottom and right lines are drawn at r.bottom - 1 and r.right - 1, the last row and
        // column inside the rectangle.
        p.HLine(r.left, r.right, r.bottom - 1, br);
        p.VLine(r.right - 1, r.top, r.bottom, br);
    }
    if (!Caption().empty()) {
        const TextMetrics m = p.Measure(Font(), Caption());
        p.Text({(Width() - m.width) / 2, (Height() - m.height) / 2}, Font(), Caption());
    }
}

} // namespace ix::ui
