// MetafileFixtures: the metafiles of tests/data/metafile and what a player must draw,
// known from how generate.py and generate.sh there lay them out: the picture's size and
// pixels well inside (or well outside) each shape, where every renderer agrees.
#pragma once

#include "gfx/Picture.h"

#include <initializer_list>
#include <vector>

namespace ixtest {

struct MetafileSample {
    ix::gfx::Point at;
    ix::gfx::Color colour;
};

struct MetafileFixture {
    const char* file;
    ix::gfx::Size size;
    std::vector<MetafileSample> samples;
};

inline std::vector<MetafileFixture> DrawnMetafiles()
{
    using ix::gfx::Color;
    const Color red = Color::FromRgb(255, 0, 0), green = Color::FromRgb(0, 255, 0),
                white = Color::FromRgb(255, 255, 255), blue = Color::FromRgb(0, 0, 255);
    // A red box over x 10..109, y 10..59 and a green ellipse in x 130..189, y 20..89 on a
    // 200 × 100 window; (133, 23) is inside the ellipse's box but outside the ellipse.
    const std::vector<MetafileSample> shapes{{{60, 35}, red},    {{15, 15}, red},    {{160, 55}, green},
                                             {{135, 50}, green}, {{5, 5}, white},    {{150, 5}, white},
                                             {{133, 23}, white}, {{100, 80}, white}, {{195, 95}, white}};
    return {
        {"shapes.wmf", {200, 100}, shapes},
        {"shapes-bare.wmf", {200, 100}, shapes},
        // A 2 × 2 bitmap (red, white / blue, green) stretched over 40 × 20 pixels.
        {"bitmap.emf", {40, 20}, {{{10, 5}, red}, {{30, 5}, white}, {{10, 15}, blue}, {{30, 15}, green}}},
    };
}

} // namespace ixtest
