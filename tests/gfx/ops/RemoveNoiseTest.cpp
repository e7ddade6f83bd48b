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

// The rule pixel by pixel, one pass after another, for the comparison below.
Picture NaivePasses(Picture p, int passes, const Rect& area, bool invert)
{
    const Color foreground = invert ? colors::White : colors::Black;
    const Color background = invert ? colors::Black : colors::White;
    const auto black = [&](const Picture& q, int x, int y) { return q.Pixel({x, y}) == foreground; };
    for (int pass = 0; pass < passes; ++pass) {
        const Picture before = p;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                int around = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        around += (dx != 0 || dy != 0) && before.Bounds().Contains({x + dx, y + dy}) &&
                                  black(before, x + dx, y + dy);
                if (black(before, x, y) && around < 2) p.SetPixel({x, y}, background);
                if (!black(before, x, y) && around >= 7) p.SetPixel({x, y}, foreground);
            }
    }
    return p;
}

// Rows outside the area are neighbours in every pass, never changed: from the second pass
// on they must still read as the picture has them (a dense page, so that each pass
// changes something). Foreground and background change places from one run to the next,
// so that planes left over from the run before hold other bits.
TEST(ProcRemoveNoise, RowsOutsideTheAreaStayNeighboursInLaterPasses)
{
    Picture src = ixtest::RandomPicture({75, 41}, 9, false);
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x)
            if ((x * 7 + y * 3) % 5 != 0) src.BgrRow(y)[x] = Bgr{};
    src.ConvertTo(PixelFormat::BlackWhite1);
    for (const Rect area : {Rect{0, 5, 75, 36}, Rect{4, 1, 70, 40}, Rect{0, 0, 75, 41}}) {
        for (const int passes : {1, 2, 5})
            for (const bool invert : {false, true}) {
                SCOPED_TRACE(testing::Message() << "rows " << area.top << ".." << area.bottom << ", " << passes
                                                << " passes, inverted " << invert);
                Picture p = src;
                RemoveNoise(p, passes, invert, area);
                EXPECT_TRUE(p == NaivePasses(src, passes, area, invert));
            }
    }
}

} // namespace
} // namespace ix::gfx
