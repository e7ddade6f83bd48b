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

} // namespace ix::gfx::codecs::testing
