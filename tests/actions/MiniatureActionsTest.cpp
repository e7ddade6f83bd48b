// The miniature actions on a live canvas: storing and restoring pictures, the
// selection's box, size, visibility, label, subroutine and file.
#include "CanvasFixture.h"
#include "support/ActionIds.h"

#include "actions/MiniatureActions.h"
#include "gfx/codecs/PictureFile.h"

#include <filesystem>
#include <fstream>

using namespace ix;
using gfx::Color;
using ix::actions::test::CanvasFixture;
using ix::actions::test::Exec;
using namespace ix::test::action;

namespace {

constexpr Color kRed = gfx::colors::Red;
constexpr Color kGreen = Color::FromRgb(0, 200, 0);
constexpr Color kBlue = Color::FromRgb(0, 0, 255);
constexpr Color kWhite = gfx::colors::White;

class MiniatureActions : public CanvasFixture {
protected:
    // Switches the selection to picture pixels before selecting, so r is read in the picture's own
    // coordinates. A Rect's right and bottom are exclusive, as the extract test shows: {10, 10,
    // 30, 20} covers columns 10..29 and rows 10..19.
    void SelectPicturePixels(const gfx::Rect& r)
    {
        Main().SetSelectionBase(gfx::SelectionBase::Bitmap);
        Main().Select(r);
        ASSERT_TRUE(Main().HasSelection());
    }
    // The picture in the first layer of miniature n's view, which is where a save stores it.
    const gfx::Picture& Stored(int n) { return canvas->MiniatureView(n).Layers().At(0).picture; }
    std::filesystem::path TempFile(const std::string& name)
    {
        // The process id keeps files of concurrent runs apart.
        return std::filesystem::temp_directory_path() / ("ixa3_" + std::to_string(::getpid()) + "_" + name);
    }
};

TEST(MiniatureNumber, OnlyTheFiveExactNames)
{
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(actions::MiniatureNumber("Miniature" + std::to_string(n)), n);
    for (const char* other : {"miniature1", "MINIATURE2", "Miniature0", "Miniature6", "Miniature", "Miniature11",
                              " Miniature1", "Miniature1 ", ""})
        EXPECT_FALSE(actions::MiniatureNumber(other).has_value()) << other;
}

// With no selection, the whole 40 × 30 picture, its resolution and the canvas background are
// stored. The extract brings all three back over a 10 × 10 white picture.
TEST_F(MiniatureActions, SaveThenExtractWithoutSelectionRestoresPictureColourAndResolution)
{
    SetPicture({40, 30}, kRed);
    Current().SetDpi(200, 150);
    Main().SetBackgroundColor(kBlue);
    ASSERT_TRUE(Exec(kCanvasMiniatureSelSave, {"Pic", "Miniature3"}));
    EXPECT_EQ(Stored(3).Dimensions(), (gfx::Size{40, 30}));
    EXPECT_EQ(canvas->MiniatureView(3).BackgroundColor(), kBlue);

    SetPicture({10, 10}, kWhite);
    Main().SetBackgroundColor(kWhite);
    ASSERT_TRUE(Exec(kCanvasMiniatureExtract, {"pic", "Miniature3"})); // canvas names ignore ASCII case
    EXPECT_EQ(Current().Dimensions(), (gfx::Size{40, 30}));
    EXPECT_EQ(Current().Pixel({39, 29}), kRed);
    EXPECT_EQ(Current().DpiX(), 200);
    EXPECT_EQ(Current().DpiY(), 150);
    EXPECT_EQ(Main().BackgroundColor(), kBlue);
}

TEST_F(MiniatureActions, SaveWithSelectionStoresTheBoxWithUnselectedPixelsInTheBackgroundColour)
{
    // An L-shaped red area on white; the magic wand selects just the L.
    SetPicture({50, 50}, kWhite);
    // Rows 10..19 are red across columns 10..29 and rows 20..29 only across columns 10..14, so the
    // L's box is 20 × 20 at 10, 10.
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            if (y < 20 || x < 15) Current().SetPixel({x, y}, kRed);
    Main().SetBackgroundColor(kBlue);
    Main().MagicWandSelect({12, 12});
    ASSERT_TRUE(Main().HasSelection());
    ASSERT_EQ(Main().SelectionMask().Box(), (gfx::Rect{10, 10, 30, 30}));

    ASSERT_TRUE(Exec(kCanvasMiniatureSelSave, {"Pic", "Miniature1"}));
    const gfx::Picture& stored = Stored(1);
    ASSERT_EQ(stored.Dimensions(), (gfx::Size{20, 20}));
    // Stored pixels are offset by the box corner. {2, 19} is picture {12, 29}, in the L's stem.
    // {15, 15} is picture {25, 25}, below the bar and right of the stem, so it takes the blue
    // background.
    EXPECT_EQ(stored.Pixel({0, 0}), kRed);
    EXPECT_EQ(stored.Pixel({2, 19}), kRed);
    EXPECT_EQ(stored.Pixel({15, 15}), kBlue); // inside the box, outside the L
}

TEST_F(MiniatureActions, ExtractWithSelectionCoversTheWholeBoxAndNothingElse)
{
    SetPicture({4, 4}, kGreen);
    // A 4 × 4 green picture is stored whole. Extracting it into the 20 × 10 selection fills the
    // box edge to edge, while the picture stays 50 × 50 and the selection remains.
    ASSERT_TRUE(Exec(kCanvasMiniatureSelSave, {"Pic", "Miniature2"}));
    SetPicture({50, 50}, kWhite);
    SelectPicturePixels({10, 10, 30, 20});

    ASSERT_TRUE(Exec(kCanvasMiniatureExtract, {"Pic", "Miniature2"}));
    EXPECT_EQ(Current().Dimensions(), (gfx::Size{50, 50}));
    EXPECT_EQ(Current().Pixel({10, 10}), kGreen);
    EXPECT_EQ(Current().Pixel({29, 19}), kGreen); // last column and row of the selection
    EXPECT_EQ(Current().Pixel({30, 19}), kWhite);
    EXPECT_EQ(Current().Pixel({29, 20}), kWhite);
    EXPECT_EQ(Current().Pixel({9, 9}), kWhite);
    EXPECT_TRUE(Main().HasSelection());
}

TEST_F(MiniatureActions, ExtractOfAnUnknownOrEmptyMiniatureChangesNothing)
{
    SetPicture({20, 20}, kWhite);
    const gfx::Picture before = Current();
    // An unknown number, a wrongly cased name and a never-stored miniature all succeed without
    // touching the picture, with or without a selection.
    EXPECT_TRUE(Exec(kCanvasMiniatureExtract, {"Pic", "Miniature9"}));
    EXPECT_EQ(Current(), before);
    SelectPicturePixels({2, 2, 10, 10});
    EXPECT_TRUE(Exec(kCanvasMiniatureExtract, {"Pic", "miniature1"}));
    EXPECT_TRUE(Exec(kCanvasMiniatureExtract, {"Pic", "Miniature4"})); // never stored: empty
    EXPECT_EQ(Current(), before);
}

TEST_F(MiniatureActions, ExtractWithoutSelectionFromANeverFilledMiniatureFailsAndKeepsThePicture)
{
    SetPicture({20, 20}, kWhite);
    const gfx::Picture before = Current();
    ASSERT_FALSE(Main().HasSelection());
    // Without a selection, an empty miniature makes the extract fail rather than replace the
    // picture.
    EXPECT_FALSE(Exec(kCanvasMiniatureExtract, {"Pic", "Miniature4"}));
    EXPECT_EQ(Current(), before) << "no 0 x 0 picture in its place";
    // Once it holds a picture, the same call brings it back.
    ASSERT_TRUE(Exec(kCanvasMiniatureSelSave, {"Pic", "Miniature4"}));
    SetPicture({5, 5}, kRed);
    EXPECT_TRUE(Exec(kCanvasMiniatureExtract, {"Pic", "Miniature4"}));
    EXPECT_EQ(Current(), before);
}

TEST_F(MiniatureActions, ExtractWithoutSelectionShowsThePictureAtItsOwnSize)
{
    SetPicture({100, 80}, kGreen);
    ASSERT_TRUE(Exec(kCanvasMiniatureSelSave, {"Pic", "Miniature2"}));
    SetPicture({50, 40}, kWhite);
    // As after a resize of the layer with the mouse.
    Main().CurrentLayer().displayWidth = 50;
    Main().CurrentLayer().displayHeight = 40;
    ASSERT_TRUE(Exec(kCanvasMiniatureExtract, {"Pic", "Miniature2"}));
    EXPECT_EQ(Main().CurrentLayer().ShownWidth(), 100);
    EXPECT_EQ(Main().CurrentLayer().ShownHeight(), 80);
}

TEST_F(MiniatureActions, SizeReadsIntegersWithDefaults)
{
    struct Case {
        const char* width;
        const char* height;
        int w, h;
    };
    // Width defaults to 185 and height to 150 when their text is not an integer. "$20" reads as
    // hex 32, " 7" skips the blank, and "1.5" and "x" are rejected.
    for (const Case& c : {Case{"", "", 185, 150}, Case{"300", "abc", 300, 150}, Case{"x", "90", 185, 90},
                          Case{"$20", " 7", 32, 7}, Case{"1.5", "", 185, 150}}) {
        ASSERT_TRUE(Exec(kCanvasMiniatureSize, {"Pic", "Miniature4", c.width, c.height}));
        EXPECT_EQ(canvas->TMPImageEn(4).Width(), c.w) << c.width;
        EXPECT_EQ(canvas->TMPImageEn(4).Height(), c.h) << c.height;
    }
    const int before = canvas->TMPImageEn(5).Width();
    // "Miniature 5" is no miniature name: the action still succeeds and miniature 5 keeps its
    // width.
    EXPECT_TRUE(Exec(kCanvasMiniatureSize, {"Pic", "Miniature 5", "10", "10"}));
    EXPECT_EQ(canvas->TMPImageEn(5).Width(), before);
}

TEST_F(MiniatureActions, VisibleShowsInFrontHidesAndIgnoresOtherWords)
{
    auto& mini = canvas->TMPImageEn(2);
    const auto& siblings = mini.Parent()->Children();
    // Any case of true shows the miniature and puts it last among its parent's children. False
    // hides it and puts it first.
    ASSERT_TRUE(Exec(kCanvasMiniatureVisible, {"Pic", "Miniature2", "tRuE"}));
    EXPECT_TRUE(mini.Visible());
    EXPECT_EQ(siblings.back().get(), &mini);

    // Words other than true or false, here yes and 1, leave the visibility as it was.
    ASSERT_TRUE(Exec(kCanvasMiniatureVisible, {"Pic", "Miniature2", "yes"}));
    EXPECT_TRUE(mini.Visible());
    ASSERT_TRUE(Exec(kCanvasMiniatureVisible, {"Pic", "Miniature2", "FALSE"}));
    EXPECT_FALSE(mini.Visible());
    EXPECT_EQ(siblings.front().get(), &mini);
    ASSERT_TRUE(Exec(kCanvasMiniatureVisible, {"Pic", "Miniature2", "1"}));
    EXPECT_FALSE(mini.Visible());
}

TEST_F(MiniatureActions, LabelAndSubroutine)
{
    // The label takes any text as its caption, including non-ASCII and empty text.
    ASSERT_TRUE(Exec(kCanvasMiniatureLabel, {"Pic", "Miniature5", "Образец"}));
    EXPECT_EQ(canvas->LabelMiniature(5).Caption(), "Образец");
    ASSERT_TRUE(Exec(kCanvasMiniatureLabel, {"Pic", "Miniature5", ""}));
    EXPECT_EQ(canvas->LabelMiniature(5).Caption(), "");

    ASSERT_TRUE(Exec(kCanvasMiniatureSub, {"Pic", "Miniature3", "Show"}));
    EXPECT_EQ(canvas->Setting(canvas::State::SubMiniature3), "Show");
    // With a subroutine set, a right-button press on the miniature sends the host one GoSub line
    // naming it.
    canvas->MiniatureMouseDown(3, ui::MouseButton::Right, 2, 2);
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0], "GoSub \"Show\"");

    // An empty name clears the subroutine, so the next press adds no line.
    ASSERT_TRUE(Exec(kCanvasMiniatureSub, {"Pic", "Miniature3", ""}));
    canvas->MiniatureMouseDown(3, ui::MouseButton::Right, 2, 2);
    EXPECT_EQ(host.lines.size(), 1u);
}

TEST_F(MiniatureActions, FileLoadsExistingPicturesAndFailsOnDamagedOnes)
{
    const auto good = TempFile("mini.bmp");
    ASSERT_TRUE(gfx::codecs::SavePictureFile(good.string(), gfx::Picture({7, 5}, kGreen)));
    ASSERT_TRUE(Exec(kCanvasMiniatureFile, {"Pic", "Miniature1", good.string()}));
    EXPECT_EQ(Stored(1).Dimensions(), (gfx::Size{7, 5}));
    EXPECT_EQ(Stored(1).Pixel({6, 4}), kGreen);

    // A missing file and an empty name both succeed and keep the stored 7 × 5 picture.
    EXPECT_TRUE(Exec(kCanvasMiniatureFile, {"Pic", "Miniature1", TempFile("missing.bmp").string()}));
    EXPECT_TRUE(Exec(kCanvasMiniatureFile, {"Pic", "Miniature1", ""}));
    EXPECT_EQ(Stored(1).Dimensions(), (gfx::Size{7, 5}));

    // One rule with the canvas's own load (id 108): a file in no picture format loads
    // nothing and succeeds, a damaged file of a known format fails.
    const auto text = TempFile("notes.txt");
    std::ofstream(text, std::ios::binary) << "just some words, no picture";
    const auto unknown = TempFile("unknown.bmp");
    std::ofstream(unknown, std::ios::binary) << "BM this is not a bitmap";
    // A bitmap whose header promises rows that the file does not hold.
    const auto bad = TempFile("bad.bmp");
    ASSERT_TRUE(gfx::codecs::SavePictureFile(bad.string(), gfx::Picture({64, 64}, kGreen)));
    // Cut to 80 bytes, the 64 × 64 bitmap keeps its header but loses its rows.
    std::filesystem::resize_file(bad, 80);
    struct Case {
        std::filesystem::path file;
        bool result;
    };
    // Plain text and a file that only begins like a bitmap succeed and load nothing. Only the
    // truncated bitmap fails, and the stored picture stays 7 × 5 in all three cases.
    for (const Case& c : {Case{text, true}, Case{unknown, true}, Case{bad, false}}) {
        EXPECT_EQ(Exec(kCanvasMiniatureFile, {"Pic", "Miniature1", c.file.string()}), c.result) << c.file;
        EXPECT_EQ(Stored(1).Dimensions(), (gfx::Size{7, 5})) << c.file;
        EXPECT_EQ(Exec(kCanvasLoadFile, {"Pic", c.file.string()}), c.result) << "the canvas load agrees: " << c.file;
    }
    std::filesystem::remove(good);
    std::filesystem::remove(text);
    std::filesystem::remove(unknown);
    std::filesystem::remove(bad);
}

TEST_F(MiniatureActions, EveryActionFailsOnAnUnknownCanvas)
{
    // Each action id from 64 through 76 must fail, whether given an unknown canvas or no arguments
    // at all.
    for (int id = 64; id <= 76; ++id) {
        EXPECT_FALSE(Exec(id, {"Nope", "Miniature1", "10", "10"})) << id;
        EXPECT_FALSE(Exec(id, {})) << id;
    }
    // No failed call may write a variable to the host.
    EXPECT_TRUE(host.vars.empty());
}

} // namespace
