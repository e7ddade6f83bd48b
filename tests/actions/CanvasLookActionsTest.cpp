// How a canvas looks, through its actions: wallpaper files, ruler fonts, the custom
// cursor slot and the pixel grid.
#include "actions/CanvasFixture.h"

#include "gfx/codecs/PictureFile.h"
#include "ui/Cursors.h"

#include <cstdio>
#include <fstream>

namespace ix::actions::test {
namespace {

enum Id { kWallPaper = 6, kVRulerFont = 9, kHRulerFont = 10, kGrid = 12, kSetZoom = 13, kLoadCursor = 15 };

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
    ASSERT_TRUE(gfx::codecs::SavePictureFile(good, gfx::Picture({7, 5}, gfx::colors::Red)));
    EXPECT_TRUE(Exec(kWallPaper, {"Pic", good, "Tile"}));
    EXPECT_EQ(Main().Wallpaper().Dimensions(), (gfx::Size{7, 5}));
    EXPECT_EQ(Main().WallpaperMode(), gfx::WallpaperStyle::Tile);

    const std::string bad = TempFile("ixcanvas-wallpaper-bad.bmp", "BM this is no picture");
    EXPECT_FALSE(Exec(kWallPaper, {"Pic", bad, "Stretch"})) << "an existing file the loader cannot read";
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
    const Case cases[] = {{kVRulerFont, canvas->VertRuler()}, {kHRulerFont, canvas->HorizRuler()}};
    for (const Case& c : cases) {
        EXPECT_TRUE(Exec(c.id, {"Pic", "10,20,30", "true"}));
        EXPECT_EQ(c.ruler.Font().color, gfx::Color::FromRgb(10, 20, 30)) << c.id;
        EXPECT_TRUE(c.ruler.Inverted()) << c.id;
        EXPECT_TRUE(Exec(c.id, {"Pic", "", "maybe"}));
        EXPECT_EQ(c.ruler.Font().color, gfx::Color::FromRgb(10, 20, 30)) << "empty colour keeps it";
        EXPECT_TRUE(c.ruler.Inverted()) << "other text keeps it";
        EXPECT_TRUE(Exec(c.id, {"Pic", "not a colour", "false"}));
        EXPECT_EQ(c.ruler.Font().color, gfx::Color::FromRgb(10, 20, 30)) << "an unreadable colour keeps it";
        EXPECT_FALSE(c.ruler.Inverted());
    }
}

TEST_F(CanvasLook, LoadCursorUsesTheSharedSlotOneAndAFailedLoadEmptiesIt)
{
    auto& platform = ui::headless::TheHeadlessPlatform();
    const std::string cur = TempFile("ixcanvas-test.cur", std::string("\0\0\2\0\1\0", 6) + std::string(40, '\0'));
    ASSERT_TRUE(Exec(kLoadCursor, {"Pic", cur}));
    EXPECT_EQ(Main().Cursor(), 1);
    EXPECT_EQ(canvas->ImageEnView1().Cursor(), 1);
    EXPECT_TRUE(platform.CursorSlotLoaded(1));

    // A second canvas shares the slot: its failed load empties it for both.
    ASSERT_TRUE(Exec(1, {"Other"}));
    EXPECT_TRUE(Exec(kLoadCursor, {"Other", "/no/such/file.cur"})) << "the action still succeeds";
    EXPECT_FALSE(platform.CursorSlotLoaded(1));
    EXPECT_EQ(canvas->ImageEnView1().Cursor(), 1) << "the first canvas keeps slot 1, now empty (the arrow)";
    ASSERT_TRUE(Exec(kLoadCursor, {"Other", cur}));
    EXPECT_TRUE(platform.CursorSlotLoaded(1)) << "and a good load fills it for both again";
    std::remove(cur.c_str());
}

TEST_F(CanvasLook, GridThroughTheActionShowsAboveFourHundredPercent)
{
    SetPicture({20, 20}, gfx::colors::White);
    ASSERT_TRUE(Exec(kSetZoom, {"Pic", "800"}));
    EXPECT_TRUE(Exec(kGrid, {"Pic", "true"}));
    EXPECT_TRUE(Main().GridVisible());
    EXPECT_TRUE(Main().GridShown());
    EXPECT_TRUE(Exec(kGrid, {"Pic", "yes"}));
    EXPECT_TRUE(Main().GridVisible()) << "other text changes nothing";
    ASSERT_TRUE(Exec(kSetZoom, {"Pic", "400"}));
    EXPECT_FALSE(Main().GridShown()) << "not at 400 % or below";
    EXPECT_TRUE(Exec(kGrid, {"Pic", "false"}));
    EXPECT_FALSE(Main().GridVisible());
}

} // namespace
} // namespace ix::actions::test
