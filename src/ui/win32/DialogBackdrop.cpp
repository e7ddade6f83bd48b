#include "ui/win32/DialogBackdrop.h"

#include "ui/Control.h"
#include "ui/Render.h"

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
    if (s.Dimensions() == picture_.Dimensions() && s.Pixels() == picture_.Pixels()) return false;
    picture_ = std::move(s);
    ReleaseBrush();
    if (picture_.Width() > 0 && picture_.Height() > 0) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = picture_.Width();
        info.bmiHeader.biHeight = -picture_.Height();
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap_ && bits) {
            std::copy(picture_.Pixels().begin(), picture_.Pixels().end(), static_cast<std::uint32_t*>(bits));
            brush_ = CreatePatternBrush(bitmap_);
        }
    }
    return true;
}

} // namespace ix::ui::win32
