/*
 * Renders a form into a white surface without the listed native controls, and rebuilds the
 * top-down DIB and pattern brush only when the pixels differ from the last picture.
 */
#include "ui/win32/DialogBackdrop.h"

#include "ui/Control.h"
#include "ui/Render.h"
#include "ui/win32/DibBlit.h"

#include <algorithm>
#include <cstdint>

namespace ix::ui::win32 {

DialogBackdrop::~DialogBackdrop() { ReleaseBrush(); }

void DialogBackdrop::ReleaseBrush()
{
    if (brush_) DeleteObject(brush_);
    if (bitmap_) DeleteObject(bitmap_);
    brush_ = nullptr;
    bitmap_ = nullptr;
}

bool DialogBackdrop::Render(Control& form, TextRenderer& text, const std::set<const Control*>& native)
{
    gfx::Surface s(form.ClientSize(), 0xFFFFFFFFu);
    RenderTreeWithout(form, s, {0, 0}, s.Bounds(), text, native);
    // Identical size and pixels keep the existing bitmap and brush.
    if (s.Dimensions() == picture_.Dimensions() && s.Pixels() == picture_.Pixels()) return false;
    picture_ = std::move(s);
    ReleaseBrush();
    // A zero-sized form leaves both handles null, which is what Brush reports for an empty
    // picture.
    if (picture_.Width() > 0 && picture_.Height() > 0) {
        void* bits = nullptr;
        bitmap_ = NewTopDownDib(picture_.Width(), picture_.Height(), &bits);
        if (bitmap_) {
            std::copy(picture_.Pixels().begin(), picture_.Pixels().end(), static_cast<std::uint32_t*>(bits));
            brush_ = CreatePatternBrush(bitmap_);
        }
    }
    return true;
}

} // namespace ix::ui::win32
