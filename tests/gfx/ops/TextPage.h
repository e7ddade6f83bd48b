// TextPage: a synthetic scanned page of text for the straightening tests — rows of dark
// "words" (runs of letter-sized blocks of varying height) on a light page, with margins.
#pragma once

#include "gfx/Picture.h"

#include <cstdint>

namespace ix::gfx::test {

inline Picture TextPage(Size size = {640, 480}, Color ink = colors::Black, Color paper = colors::White)
{
    Picture page(size, paper);
    std::uint32_t seed = 12345;
    const auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
    };
    const int margin = size.width / 8;
    for (int top = size.height / 8; top + 14 < size.height - size.height / 8; top += 26) {
        int x = margin + next(20);
        while (x < size.width - margin - 12) {
            const int letters = 2 + next(7);
            for (int i = 0; i < letters && x < size.width - margin - 8; ++i) {
                const int w = 4 + next(4);
                const bool tall = next(4) == 0; // ascenders
                for (int y = tall ? top - 4 : top; y < top + 11; ++y)
                    for (int dx = 0; dx < w; ++dx)
                        if (next(10) != 0) page.SetPixel({x + dx, y}, ink);
                x += w + 2;
            }
            x += 8 + next(6);
        }
    }
    return page;
}

} // namespace ix::gfx::test
