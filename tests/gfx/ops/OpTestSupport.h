// OpTestSupport: the small pictures and selections the operations' tests share.
#pragma once

#include "gfx/Picture.h"
#include "gfx/view/Selection.h"

#include <cstdint>

namespace ix::gfx::optest {

constexpr Color kRgb(int r, int g, int b) { return Color::FromRgb(r, g, b); }

// A picture whose pixel (x, y) has red x·10, green y·10 and blue 100.
inline Picture Ramp(Size size)
{
    Picture p(size);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) p.SetPixel({x, y}, kRgb(x * 10, y * 10, 100));
    return p;
}

inline Selection RectSelection(Size picture, Rect r, std::uint8_t value = 255)
{
    Selection s;
    s.SelectRect(picture, r, value);
    return s;
}

// An ellipse inside `r` with its edge feathered by `feather` pixels: a selection with
// partly selected pixels.
inline Selection SoftEllipse(Size picture, Rect r, int feather)
{
    Selection s;
    s.SelectEllipse(picture, r, 255);
    s.Feather(feather);
    return s;
}

inline int CountDifferent(const Picture& a, const Picture& b)
{
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) n += a.Pixel({x, y}) != b.Pixel({x, y});
    return n;
}

// A colour picture whose channels change with x and y at different rates.
inline Picture Gradient(int w, int h)
{
    Picture p(Size{w, h});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.SetPixel({x, y}, Color::FromRgb(x * 7 + y, y * 13, (x * y) & 255));
    return p;
}

inline Color Rgb(int r, int g, int b) { return Color::FromRgb(r, g, b); }

// Black and white vertical stripes `period` pixels wide, white first.
inline Picture Stripes(Size size, int period)
{
    Picture p(size, colors::Black);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            if ((x / period) % 2 == 0) p.SetPixel({x, y}, colors::White);
    return p;
}

inline Selection Box(Size picture, Rect r) { return RectSelection(picture, r); }

} // namespace ix::gfx::optest
