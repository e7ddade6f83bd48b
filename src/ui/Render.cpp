/*
 * Paints a control tree depth first into a surface. Each control gets a PaintContext whose clip is
 * its client rectangle at `origin`, cut to the parent's area and to the surface bounds. Its
 * visible children follow in Children() order, so later children cover earlier ones.
 */
#include "ui/Render.h"

#include "base/Guarded.h"
#include "ui/Control.h"
#include "ui/PaintContext.h"

namespace ix::ui {

void RenderTree(Control& root, gfx::Surface& surface, gfx::Point origin, const gfx::Rect& clip, TextRenderer& text)
{
    RenderTreeWithout(root, surface, origin, clip, text, {});
}

void RenderTreeWithout(Control& root, gfx::Surface& surface, gfx::Point origin, const gfx::Rect& clip,
                       TextRenderer& text, const std::set<const Control*>& leaveOut)
{
    const gfx::Rect area =
        gfx::Rect::FromSize(origin, root.ClientSize()).Intersected(clip).Intersected(surface.Bounds());
    // An empty area ends this branch, because the children are clipped to it and nothing below
    // could show.
    if (area.IsEmpty()) return;
    PaintContext ctx{surface, origin, area, text};
    // One broken control must not stop the window from painting.
    base::Guarded([&] { root.Paint(ctx); });
    for (const auto& child : root.Children())
        if (child->Visible() && !leaveOut.count(child.get()))
            RenderTreeWithout(*child, surface, origin + child->Bounds().TopLeft(), area, text, leaveOut);
}

gfx::Surface RenderToSurface(Control& root, TextRenderer& text)
{
    // The surface starts opaque black, so controls that paint nothing leave black.
    gfx::Surface s(root.ClientSize(), 0xFF000000u);
    RenderTree(root, s, {0, 0}, s.Bounds(), text);
    return s;
}

} // namespace ix::ui
