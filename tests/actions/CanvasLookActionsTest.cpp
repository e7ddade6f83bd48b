// How a canvas looks, through its actions: wallpaper files, ruler fonts, the custom
// cursor slot and the pixel grid.
#include "actions/CanvasFixture.h"
#include "support/ActionIds.h"

#include "gfx/codecs/PictureFile.h"
#include "ui/Cursors.h"

#include <cstdio>
#include <fstream>

namespace ix::actions::test {
namespace {

using namespace ix::test::action;

// Writes `bytes` in binary mode under gtest's TempDir, with the name appended directly, and
// returns the path; an existing file there is overwritten.
std::string TempFile(const char* name, const std::string& bytes)
{
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

using CanvasLook = CanvasFixture;

TEST_F(CanvasLook, WallPaperFromAGoodFileAndAnUnreadableOne)
{
    const std::string good = ::testing::TempDir() + "ixcanvas-wallpaper.bmp";
    // The good wallpaper is loaded first, so the failed load below has a known 7×5 tiled state to
    // keep.
    ASSERT_TRUE(gfx::codecs::SavePictureFile(good, gfx::Picture({7, 5}, gfx::colors::Red)));
    EXPECT_TRUE(Exec(kCanvasWallPaper, {"Pic", good, "Tile"}));
    EXPECT_EQ(Main().Wallpaper().Dimensions(), (gfx::Size{7, 5}));
    EXPECT_EQ(Main().WallpaperMode(), gfx::WallpaperStyle::Tile);

    // The file exists but its loader cannot read it, so the action returns false rather than
    // reporting a missing file.
    const std::string bad = TempFile("ixcanvas-wallpaper-bad.bmp", "BM this is no picture");
    EXPECT_FALSE(Exec(kCanvasWallPaper, {"Pic", bad, "Stretch"})) << "an existing file the loader cannot read";
    EXPECT_EQ(Main().WallpaperMode(), gfx::WallpaperStyle::Tile) << "the style is left as it was";
    EXPECT_EQ(Main().Wallpaper().Dimensions(), (gfx::Size{7, 5})) << "and so is the wallpaper";
    std::remove(good.c_str());
    std::remove(bad.c_str());
}

TEST_F(CanvasLook, RulerFontColourAndInverted)
{
    struct Case {
        int id;
        ui::Ruler& ruler;
    };
    // Both rulers go through the same checks, each with its own action id.
    const Case cases[] = {{kCanvasVRulerFont, canvas->VertRuler()}, {kCanvasHRulerFont, canvas->HorizRuler()}};
    for (const Case& c : cases) {
        // The last pixel along the ruler's length: width − 1 when horizontal, height − 1 when
        // vertical. A ruler 300 long gives 299, and once inverted PixelOf(100) is 199.
        const int farEnd =
            (c.ruler.Direction() == ui::Orientation::Horizontal ? c.ruler.Width() : c.ruler.Height()) - 1;
        // Must be above 0, or PixelOf(0) could not tell an inverted scale from a plain one.
        ASSERT_GT(farEnd, 0) << c.id;
        EXPECT_EQ(c.ruler.PixelOf(0), 0) << "a new ruler counts from its start: " << c.id;
        EXPECT_TRUE(Exec(c.id, {"Pic", "10,20,30", "true"}));
        EXPECT_EQ(c.ruler.Font().color, gfx::Color::FromRgb(10, 20, 30)) << c.id;
        EXPECT_TRUE(c.ruler.Inverted()) << c.id;
        EXPECT_EQ(c.ruler.PixelOf(0), farEnd) << "the inverted scale counts from the far end: " << c.id;
        EXPECT_EQ(c.ruler.PixelOf(100), farEnd - 100) << c.id;
        // An empty colour and text other than true/false each keep the previous setting.
        EXPECT_TRUE(Exec(c.id, {"Pic", "", "maybe"}));
        EXPECT_EQ(c.ruler.Font().color, gfx::Color::FromRgb(10, 20, 30)) << "empty colour keeps it";
        EXPECT_TRUE(c.ruler.Inverted()) << "other text keeps it";
        EXPECT_EQ(c.ruler.PixelOf(0), farEnd) << c.id;
        EXPECT_TRUE(Exec(c.id, {"Pic", "not a colour", "false"}));
        EXPECT_EQ(c.ruler.Font().color, gfx::Color::FromRgb(10, 20, 30)) << "an unreadable colour keeps it";
        EXPECT_FALSE(c.ruler.Inverted());
        EXPECT_EQ(c.ruler.PixelOf(0), 0) << c.id;
    }
}

TEST_F(CanvasLook, LoadCursorUsesTheSharedSlotOneAndAFailedLoadKeepsIt)
{
    auto& platform = ui::headless::TheHeadlessPlatform();
    // The test expects the load of this file to succeed and the load of the next to fail.
    const std::string cur = TempFile("ixcanvas-test.cur", std::string("\0\0\2\0\1\0", 6) + std::string(40, '\0'));
    const std::string notCursor = TempFile("ixcanvas-test-not.cur", "no cursor in here");

    // A failed load on a fresh canvas leaves the view's own cursor.
    const int ownCursor = Main().Cursor();
    EXPECT_FALSE(Exec(kCanvasLoadCursor, {"Pic", "/no/such/file.cur"}));
    EXPECT_EQ(Main().Cursor(), ownCursor);
    EXPECT_EQ(canvas->ImageEnView1().Cursor(), ownCursor);
    EXPECT_FALSE(platform.CursorSlotLoaded(1));

    ASSERT_TRUE(Exec(kCanvasLoadCursor, {"Pic", cur}));
    EXPECT_EQ(Main().Cursor(), 1);
    EXPECT_EQ(canvas->ImageEnView1().Cursor(), 1);
    EXPECT_TRUE(platform.CursorSlotLoaded(1));

    // A second canvas shares the slot; its failed loads keep the loaded cursor for both.
    ASSERT_TRUE(Exec(kCanvasCreate, {"Other"}));
    // Three failing inputs: a missing path, a file that is no cursor, and an empty name.
    for (const std::string& file : {std::string("/no/such/file.cur"), notCursor, std::string()}) {
        EXPECT_FALSE(Exec(kCanvasLoadCursor, {"Other", file})) << file;
        EXPECT_TRUE(platform.CursorSlotLoaded(1)) << file;
        EXPECT_EQ(canvas->ImageEnView1().Cursor(), 1) << file;
        // The other canvas's view does not take slot 1 until its own load succeeds.
        EXPECT_NE(canvas::CanvasForAction("Other")->MainView().Cursor(), 1) << "nothing loaded there: " << file;
    }
    ASSERT_TRUE(Exec(kCanvasLoadCursor, {"Other", cur}));
    EXPECT_EQ(canvas::CanvasForAction("Other")->MainView().Cursor(), 1);
    std::remove(cur.c_str());
    std::remove(notCursor.c_str());
}

TEST_F(CanvasLook, GridThroughTheActionShowsAboveFourHundredPercent)
{
    SetPicture({20, 20}, gfx::colors::White);
    // Zoom 800 is above 400 %, so turning the grid on both sets it and shows it.
    ASSERT_TRUE(Exec(kCanvasSetZoom, {"Pic", "800"}));
    EXPECT_TRUE(Exec(kCanvasGrid, {"Pic", "true"}));
    EXPECT_TRUE(Main().GridVisible());
    EXPECT_TRUE(Main().GridShown());
    EXPECT_TRUE(Exec(kCanvasGrid, {"Pic", "yes"}));
    EXPECT_TRUE(Main().GridVisible()) << "other text changes nothing";
    // GridVisible stays set at 400 %; only GridShown turns false.
    ASSERT_TRUE(Exec(kCanvasSetZoom, {"Pic", "400"}));
    EXPECT_FALSE(Main().GridShown()) << "not at 400 % or below";
    EXPECT_TRUE(Exec(kCanvasGrid, {"Pic", "false"}));
    EXPECT_FALSE(Main().GridVisible());
}

} // namespace
} // namespace ix::actions::test
