// DialogBackdrop: the background of a modal dialog, the form as our renderer paints it
// without the controls that have native windows (they would only be covered, and
// transparent labels must not show their text twice), and the same picture as a pattern
// brush, which transparent labels fill their background with.
#pragma once

#include "gfx/Surface.h"

#include <windows.h>

#include <set>

namespace ix::ui {
class Control;
class TextRenderer;
} // namespace ix::ui

namespace ix::ui::win32 {

class DialogBackdrop {
public:
    DialogBackdrop() = default;
    ~DialogBackdrop();
    DialogBackdrop(const DialogBackdrop&) = delete;
    DialogBackdrop& operator=(const DialogBackdrop&) = delete;

    // Renders the form again, leaving out `native`; true when the picture changed.
    bool Render(Control& form, TextRenderer& text, const std::set<const Control*>& native);
    const gfx::Surface& Picture() const { return picture_; }
    // The picture as a pattern brush; null while the picture is empty.
    HBRUSH Brush() const { return brush_; }

private:
    void ReleaseBrush();

    gfx::Surface picture_;
    HBITMAP bitmap_ = nullptr;
    HBRUSH brush_ = nullptr;
};

} // namespace ix::ui::win32
