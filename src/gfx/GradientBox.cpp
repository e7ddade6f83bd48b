/*
 * Each setter stores its value and marks the image stale. Image renders once on the next request
 * and clears the mark.
 */
#include "gfx/GradientBox.h"

#include <utility>

namespace ix::gfx {

const Picture& GradientBox::Image() const
{
    // If RenderGradient throws, stale_ stays set, so the next call tries again.
    if (stale_) {
        image_ = RenderGradient(size_, begin_, end_, style_);
        stale_ = false;
    }
    return image_;
}

void GradientBox::SetSize(Size size)
{
    Picture::CheckedByteCount(size, PixelFormat::Bgr24); // throws: nothing changed yet
    size_ = size;
    stale_ = true;
}

void GradientBox::SetBeginColor(Color c)
{
    begin_ = c;
    stale_ = true;
}

void GradientBox::SetEndColor(Color c)
{
    end_ = c;
    stale_ = true;
}

void GradientBox::SetStyle(GradientStyle style)
{
    style_ = style;
    stale_ = true;
}

} // namespace ix::gfx
