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

inline int CountDifferent(const Picture& a, const Picture& b)
{
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) n += a.Pixel({x, y}) != b.Pixel({x, y});
    return n;
}

} // namespace ix::gfx::optest
