// Scrolling a picture larger than the canvas: the view's own scroll bars, the wheel
// (Shift across, Ctrl zooming about the pointer), the zoom report and the position
// report following, and drawing landing where the picture shows.
#include "blackbox/HostedCanvas.h"
#include "support/ActionIds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ixtest::HostedCanvas;
using ixtest::Rgb;
using ixtest::ScriptHost;
using namespace ix::test::action;

// Checks scrolling of a picture larger than its canvas view. Each CanvasScroll test starts from a
// white 600 by 400 picture, with 0,0,255 showing wherever the picture does not cover the view. The
// position report writes X and Y and the zoom report writes Z. The checks place the view's client
// area at 300 by 200. Tests scroll with the wheel, with Shift for horizontal, with Ctrl for zoom,
// or by pressing a scroll bar. They read the outcome back through PictureAt, the Z variable and
// rendered frames.
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
// Colour of an empty bar track; some checks compare only its green channel.
constexpr Rgb kTrack{240, 240, 240};
// Bar thickness in client pixels; half of it lands in the middle of a bar.
constexpr int kBar = 16;

class CanvasScroll : public HostedCanvas {
protected:
    void SetUp() override
    {
        HostedCanvas::SetUp();
        NewPicture("600", "400", "0,0,255");
        ASSERT_TRUE(host.Exec(kCanvasCoordinates, {"R", "X", "Y"}));
        ASSERT_TRUE(host.Exec(kCanvasGetZoom, {"R", "Z"}));
    }
    // The picture pixel under a client point, as the position report gives it (0-based).
    std::pair<int, int> PictureAt(int x, int y)
    {
        host.Move("R", x, y);
        // Subtracting 1 turns the 1-based position report into a 0-based picture pixel.
        return {std::stoi(host.Variable("X").value()) - 1, std::stoi(host.Variable("Y").value()) - 1};
    }
};

TEST_F(CanvasScroll, BarsShowOnlyWhileThePictureExceedsTheView)
{
    auto frame = host.Render("R");
    EXPECT_EQ(frame.At(150, 200 - kBar / 2).g, kTrack.g) << "the horizontal bar along the bottom";
    EXPECT_NE(frame.At(300 - kBar / 2, 100), kWhite) << "the vertical bar along the right edge";
    EXPECT_EQ(frame.At(100, 100), kWhite);
    // Replaces the picture with a 100 by 80 one, smaller than the view, so neither bar should
    // remain.
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "100", "80", ""}));
    frame = host.Render("R");
    EXPECT_EQ(frame.At(150, 200 - kBar / 2), (Rgb{0, 0, 255})) << "a small picture leaves the background";
    EXPECT_EQ(frame.At(300 - kBar / 2, 100), (Rgb{0, 0, 255}));
}

// The drawing area placed below and beside the rulers is painted whole, bars included.
TEST_F(CanvasScroll, BarsShowWholeBesideTheRulers)
{
    ASSERT_TRUE(host.Exec(kCanvasHorizRuler, {"R", "60,60,60", "True", ""}));
    ASSERT_TRUE(host.Exec(kCanvasVertRuler, {"R", "60,60,60", "True", ""}));
    // Client sizing fits the drawing area to the room left below and beside the rulers, which the
    // bars must still fit in.
    ASSERT_TRUE(host.Exec(kCanvasSetSize, {"R", "Client", ""}));
    const auto frame = host.Render("R");
    EXPECT_EQ(frame.At(150, 200 - kBar / 2).g, kTrack.g) << "the horizontal bar at the canvas's bottom";
    EXPECT_EQ(frame.At(300 - kBar / 2, 100).g, kTrack.g) << "the vertical bar at its right edge";
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "20", "20", ""}));
    // Point 290,190 lies where both bars met, near the bottom-right corner.
    EXPECT_EQ(host.Render("R").At(290, 190), (Rgb{0, 0, 255})) << "the background down to the corner";
}

TEST_F(CanvasScroll, WheelScrollsAndEveryScrollReportsTheZoom)
{
    EXPECT_EQ(PictureAt(10, 10), std::make_pair(10, 10));
    host.ClearRecords();
    // One notch down (-120) scrolls 48 picture pixels at 100 %, so picture row 10 under the
    // pointer becomes 58.
    host.Wheel("R", 50, 50, -120);
    EXPECT_EQ(host.Variable("Z"), "100") << "a scroll writes the unchanged zoom again";
    EXPECT_EQ(PictureAt(10, 10), std::make_pair(10, 58));
    host.Wheel("R", 50, 50, -120, IXH_KEY_SHIFT);
    EXPECT_EQ(PictureAt(10, 10), std::make_pair(58, 58));
    // Positive deltas scroll back, and scrolling stops at the top-left edge however large the
    // delta.
    host.Wheel("R", 50, 50, 240, IXH_KEY_SHIFT);
    host.Wheel("R", 50, 50, 240);
    EXPECT_EQ(PictureAt(10, 10), std::make_pair(10, 10)) << "back at the top-left corner, and no further";
}

TEST_F(CanvasScroll, DrawingLandsAtTheScrolledPosition)
{
    // Two notches down (96 rows) and one across (48 columns) before the click.
    host.Wheel("R", 50, 50, -240);
    host.Wheel("R", 50, 50, -120, IXH_KEY_SHIFT);
    ASSERT_TRUE(host.Exec(kCanvasPixel, {"R", "255,0,0"}));
    host.Down("R", 20, 30);
    host.Up("R", 20, 30);
    EXPECT_EQ(host.Render("R").At(20, 30), kRed) << "shown where it was clicked";
    // Large deltas return to the top-left corner, so the pixel drawn at client 20,30 now shows 48
    // right and 96 down.
    host.Wheel("R", 50, 50, 1200);
    host.Wheel("R", 50, 50, 1200, IXH_KEY_SHIFT);
    EXPECT_EQ(host.Render("R").At(20 + 48, 30 + 96), kRed) << "drawn into the picture pixel that showed there";
    EXPECT_EQ(host.Render("R").At(20, 30), kWhite);
}

TEST_F(CanvasScroll, CtrlWheelZoomsAboutThePointer)
{
    host.Wheel("R", 50, 50, -120);
    const auto before = PictureAt(120, 90);
    host.ClearRecords();
    // One Ctrl notch up takes the zoom from 100 to 125 while the picture point under the pointer
    // stays within one pixel.
    host.Wheel("R", 120, 90, 120, IXH_KEY_CTRL);
    EXPECT_EQ(host.Variable("Z"), "125");
    const auto after = PictureAt(120, 90);
    EXPECT_NEAR(after.first, before.first, 1);
    EXPECT_NEAR(after.second, before.second, 1);
    // Two Ctrl notches down land on 80, below the starting 100.
    host.Wheel("R", 120, 90, -240, IXH_KEY_CTRL);
    EXPECT_EQ(host.Variable("Z"), "80");
}

TEST_F(CanvasScroll, APressOnAScrollBarScrollsAndDrawsNothing)
{
    ASSERT_TRUE(host.Exec(kCanvasPen, {"R", "255,0,0"}));
    const auto before = host.Render("R");
    // On the vertical track below its thumb: one page down.
    host.Down("R", 300 - kBar / 2, 200 - kBar - 4);
    host.Move("R", 100, 100);
    host.Up("R", 100, 100);
    // One page is the visible height 200 - 16 = 184, so picture row 10 moves to 194.
    EXPECT_EQ(PictureAt(10, 10).second, 10 + 200 - kBar);
    host.Wheel("R", 50, 50, 1200);
    const auto after = host.Render("R");
    int red = 0;
    // Counts red pixels over the area above and left of the bars, where drawing would show.
    for (int y = 0; y < 200 - kBar; ++y)
        for (int x = 0; x < 300 - kBar; ++x) red += after.At(x, y) == kRed;
    EXPECT_EQ(red, 0) << "the press belonged to the bar, the pen drew nothing";
    EXPECT_EQ(after, before);
}

TEST_F(CanvasScroll, ZoomedInPictureScrolls)
{
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "100", "80", ""}));
    // At 800 % the 100 by 80 picture spans 800 by 640 screen pixels, more than the view.
    ASSERT_TRUE(host.Exec(kCanvasSetZoom, {"R", "800"}));
    // Large positive deltas pin the view at the top-left corner before the single-notch check.
    host.Wheel("R", 50, 50, 2400);
    host.Wheel("R", 50, 50, 2400, IXH_KEY_SHIFT);
    EXPECT_EQ(PictureAt(0, 0), std::make_pair(0, 0));
    host.Wheel("R", 50, 50, -120);
    host.Wheel("R", 50, 50, -120, IXH_KEY_SHIFT);
    EXPECT_EQ(PictureAt(0, 0), std::make_pair(6, 6)) << "48 screen pixels are 6 picture pixels at 800 %";
}

} // namespace
