// Noise removal: specks and holes, and the inverted picture.
#include "gfx/ops/RemoveNoise.h"
#include "gfx/ops/OpTestSupport.h"
#include "support/ThreadCounts.h"

#include <gtest/gtest.h>

namespace ix::gfx {
namespace {

using namespace optest;

TEST(ProcRemoveNoise, SpecksAndHolesAndInvert)
{
    Picture p(Size{9, 9}, colors::White);
    p.SetPixel({1, 1}, colors::Black);
    for (int y = 4; y < 7; ++y)
        for (int x = 4; x < 7; ++x) p.SetPixel({x, y}, colors::Black);
    p.SetPixel({5, 5}, colors::White); // a pin hole
    Picture inverted = p;
    RemoveNoise(p, 1, false, p.Bounds());
    EXPECT_EQ(p.Pixel({1, 1}), colors::White);
    EXPECT_EQ(p.Pixel({5, 5}), colors::Black);
    EXPECT_EQ(p.Pixel({4, 4}), colors::Black);
    RemoveNoise(inverted, 1000000000, true, inverted.Bounds()); // white is foreground now
    EXPECT_EQ(inverted.Pixel({5, 5}), colors::Black);
}

// In place in bands: the rows beside each border between bands must be read as they
// were, whatever the band height (1 row, 7 bands, one band).

// A pass reads the plane as it was before it: rows beside each border between bands must
// not see the other band's new rows, over several passes and inside a part of the page.
TEST(ProcRemoveNoise, SameBytesForEveryThreadCount)
{
    for (const Size size : {Size{131, 97}, Size{70, 3}, Size{1, 40}}) {
        Picture src = ixtest::RandomPicture(size, 5, false);
        src.ConvertTo(PixelFormat::BlackWhite1);
        for (const Rect area : {src.Bounds(), Rect{3, 2, size.width - 1, size.height - 1}}) {
            ixtest::ExpectSameInPlaceForEveryThreadCount(src, [&](Picture& p) { RemoveNoise(p, 4, false, area); });
            ixtest::ExpectSameInPlaceForEveryThreadCount(src, [&](Picture& p) { RemoveNoise(p, 256, true, area); });
        }
    }
}

} // namespace
} // namespace ix::gfx
