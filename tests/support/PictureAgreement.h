// PictureAgreement: how far two renderings of the same drawing agree, for comparing our
// metafile player with GDI. Two rasterisers put the edges of a figure a pixel apart here
// and there, so the measure is the share of pixels that differ clearly (some channel by
// more than `tolerance`), not an exact match.
#pragma once

#include "gfx/Picture.h"

#include <cstdlib>

namespace ixtest {

// The fraction (0 to 1) of pixels that differ clearly; 1 when the sizes differ.
inline double DifferingShare(const ix::gfx::Picture& a, const ix::gfx::Picture& b, int tolerance = 48)
{
    if (a.Dimensions() != b.Dimensions() || a.IsEmpty()) return 1.0;
    long long differing = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const ix::gfx::Color p = a.Pixel({x, y}), q = b.Pixel({x, y});
            differing += std::abs(p.R() - q.R()) > tolerance || std::abs(p.G() - q.G()) > tolerance ||
                                 std::abs(p.B() - q.B()) > tolerance
                             ? 1
                             : 0;
        }
    }
    return static_cast<double>(differing) / (static_cast<double>(a.Width()) * a.Height());
}

// The metafiles of tests/data/metafile with a GDI rendering in emf-gdi/ and the share
// of pixels our player may draw otherwise: edges a pixel off, the flattening of curves.
struct GdiReference {
    const char* file;
    double share;
};
inline constexpr GdiReference kGdiReferences[] = {
    {"records", 0.035}, // 0.028 measured: wide lines half a pixel off, hatch phases
    {"lines", 0.02},    // 0.011: dashes of wide lines with round ends
    {"shapes", 0.012},  // 0.008: the outline of a large ellipse
    {"bitmap", 0.0},
};

} // namespace ixtest
