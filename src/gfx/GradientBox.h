// GradientBox: a gradient of a given size, begin and end colour and style that keeps its
// rendered image up to date, the way the canvas's hidden gradient component does.
//
// The image is rendered when it is asked for, once after any number of changes: a script
// sets size, colours and style one after another, and a 2048-pixel square rendered at
// each of them costs four times what it must. A refused size still throws GfxError at
// once and leaves the box as it was. A new box is 0 × 0, black to black, Custom.
#pragma once

#include "gfx/Gradient.h"

namespace ix::gfx {

class GradientBox {
public:
    int Width() const { return size_.width; }
    int Height() const { return size_.height; }
    void SetSize(Size size);
    void SetWidth(int width) { SetSize({width, size_.height}); }
    void SetHeight(int height) { SetSize({size_.width, height}); }

    Color BeginColor() const { return begin_; }
    Color EndColor() const { return end_; }
    GradientStyle Style() const { return style_; }
    void SetBeginColor(Color c);
    void SetEndColor(Color c);
    void SetStyle(GradientStyle style);

    // The rendered image (rendered now when a change is pending; throws GfxError when it
    // cannot be allocated).
    const Picture& Image() const;
    // A copy of the rendered image, for callers that change it.
    Picture CopyImage() const { return Image(); }

private:
    Size size_;
    Color begin_ = colors::Black;
    Color end_ = colors::Black;
    GradientStyle style_ = GradientStyle::Custom;
    mutable Picture image_;
    mutable bool stale_ = false;
};

} // namespace ix::gfx
