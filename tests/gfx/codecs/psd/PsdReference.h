// PsdReference: the Photoshop fixtures of tests/data/psd and the comparison of our decoding
// with another program's, shared by the PSD interoperability tests.
#pragma once

#include "gfx/Picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace ix::gfx::codecs::testing {

inline std::string PsdFile(const std::string& name) { return std::string(IX_TEST_DATA) + "/psd/" + name; }

// Whether `ours` shows `reference`: the same alpha, and colours within `tolerance` where
// a pixel is not fully transparent.
inline void ExpectSamePicture(const Picture& ours, const Picture& reference, int tolerance)
{
    ASSERT_EQ(ours.Dimensions(), reference.Dimensions());
    for (int y = 0; y < ours.Height(); ++y)
        for (int x = 0; x < ours.Width(); ++x) {
            ASSERT_NEAR(ours.Alpha({x, y}), reference.Alpha({x, y}), tolerance) << x << "," << y;
            if (reference.Alpha({x, y}) == 0) continue;
            const Color p = ours.Pixel({x, y}), q = reference.Pixel({x, y});
            ASSERT_LE(std::max({std::abs(p.R() - q.R()), std::abs(p.G() - q.G()), std::abs(p.B() - q.B())}), tolerance)
                << x << "," << y;
        }
}

// The same for colours that were stored mixed with white by their alpha and divided back
// (a composite's): a colour of alpha a carries only a / 255 of its precision, so the
// tolerance for it grows by 255 / a. With `opaqueColoursOnly` colours are compared only
// where the reference is opaque (for a writer that stores its composite unmixed and reads
// it so, where we take the mixing out).
inline void ExpectSameUnmatted(const Picture& ours, const Picture& reference, int tolerance, bool opaqueColoursOnly)
{
    ASSERT_EQ(ours.Dimensions(), reference.Dimensions());
    for (int y = 0; y < ours.Height(); ++y)
        for (int x = 0; x < ours.Width(); ++x) {
            const int a = reference.Alpha({x, y});
            ASSERT_NEAR(ours.Alpha({x, y}), a, tolerance) << x << "," << y;
            if (a == 0 || (opaqueColoursOnly && a < 255)) continue;
            const Color p = ours.Pixel({x, y}), q = reference.Pixel({x, y});
            ASSERT_LE(std::max({std::abs(p.R() - q.R()), std::abs(p.G() - q.G()), std::abs(p.B() - q.B())}),
                      (tolerance * 255 + a - 1) / a)
                << x << "," << y << " alpha " << a;
        }
}

} // namespace ix::gfx::codecs::testing
