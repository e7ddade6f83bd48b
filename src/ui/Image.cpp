/*
 * Draws the picture stretched, centred, or at the top-left at its natural size. An empty picture
 * paints nothing.
 */
#include "ui/Image.h"

#include "ui/SurfacePainter.h"

namespace ix::ui {

Image::Image(std::string name) : Control(std::move(name)) { SetSize({105, 105}); }

void Image::Paint(PaintContext& ctx)
{
    if (picture_.IsEmpty()) return;
    SurfacePainter p(ctx);
    if (stretch_) {
        p.DrawPicture(picture_, ClientRect());
        return;
    }
    gfx::Point at;
    // A picture larger than the control gets a negative offset: a 200-pixel-wide picture in a
    // 105-pixel control starts at x = (105 - 200) / 2 = -47.
    if (center_) at = {(Width() - picture_.Width()) / 2, (Height() - picture_.Height()) / 2};
    p.DrawPicture(picture_, gfx::Rect::FromSize(at, picture_.Dimensions()));
}

} // namespace ix::ui
