// The text straightening (84) and mask overlay (91) actions on a canvas.
#include "actions/CanvasFixture.h"
#include "gfx/ops/TextPage.h"
#include "support/ActionIds.h"

#include "gfx/codecs/PictureFile.h"
#include "gfx/ops/Rotate.h"
#include "gfx/ops/SkewDetect.h"

#include <unistd.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <string>

namespace ix::actions::test {
namespace {

using namespace ix::test::action;

// Temp files are added to files as they are made and removed in TearDown, so they are removed even
// when an assertion ends a test early.
class PageMaskActions : public CanvasFixture {
protected:
    void TearDown() override
    {
        // Removes each path before the base teardown; std::filesystem::remove also takes the empty
        // directory the failure test adds.
        for (const auto& f : files) std::filesystem::remove(f);
        CanvasFixture::TearDown();
    }
    std::string SaveTemp(const std::string& name, const gfx::Picture& picture)
    {
        // The process id keeps concurrent runs apart. The path is recorded before the save, so a
        // file left by a failed save is still removed.
        const auto path = std::filesystem::temp_directory_path() / ("ixpm_" + std::to_string(::getpid()) + "_" + name);
        files.push_back(path);
        EXPECT_TRUE(gfx::codecs::SavePictureFile(path.string(), picture));
        return path.string();
    }
    std::vector<std::filesystem::path> files;
};

TEST_F(PageMaskActions, TextRotateStraightensATurnedPage)
{
    // A text page turned by 3.7; the action must report about −3.7 as the angle it applied.
    const gfx::Picture turned = gfx::Rotated(gfx::test::TextPage(), 3.7, true, gfx::colors::White);
    Current() = turned;
    Main().Update();
    // The zoom is set to 300 first, so the fit checked at the end must come from the action.
    Main().SetZoom(300);
    ASSERT_TRUE(Exec(kProcTextRotate, {"Pic", "Angle"}));
    const double angle = std::stod(host.Last("Angle"));
    EXPECT_NEAR(angle, -3.7, 0.2);
    EXPECT_NEAR(gfx::SkewAngle(Current()), 0.0, 0.15) << "the page is straight now";
    // Turning back crops to the largest upright box inside the turned page, and the width may fall
    // up to 2 pixels short of it.
    const gfx::Size kept = gfx::LargestUprightSize(turned.Dimensions(), angle);
    EXPECT_LE(Current().Width(), kept.width);
    EXPECT_GE(Current().Width(), kept.width - 2);
    EXPECT_EQ(Main().SelectionBaseMode(), gfx::SelectionBase::Bitmap);
    const gfx::Size client = Main().ClientSize();
    // The fit zoom in percent is the smaller ratio: a 800 × 600 client on a 400 × 500 picture
    // gives min(200, 120) = 120.
    const double fit = std::min(100.0 * client.width / Current().Width(), 100.0 * client.height / Current().Height());
    EXPECT_NEAR(Main().Zoom(), fit, 0.5) << "zoomed to fit";
}

TEST_F(PageMaskActions, TextRotateOnAStraightOrBlankPageWritesZeroAndKeepsIt)
{
    struct Case {
        gfx::Picture picture;
        const char* what;
    };
    Case cases[] = {{gfx::test::TextPage(), "straight text"},
                    {gfx::Picture(gfx::Size{25, 35}, gfx::colors::White), "blank"},
                    {gfx::Picture(gfx::Size{1, 1}, gfx::colors::Black), "one pixel"}};
    // Straight text, a blank page and a single pixel each give "0" and leave the picture
    // unchanged. Each still switches the selection base from ClientArea to Bitmap.
    for (Case& c : cases) {
        Current() = c.picture;
        Main().Update();
        Main().SetSelectionBase(gfx::SelectionBase::ClientArea);
        host.Clear();
        ASSERT_TRUE(Exec(kProcTextRotate, {"Pic", "A"})) << c.what;
        EXPECT_EQ(host.Last("A"), "0") << c.what;
        EXPECT_EQ(Current(), c.picture) << c.what;
        EXPECT_EQ(Main().SelectionBaseMode(), gfx::SelectionBase::Bitmap) << c.what;
    }
    // The middle part is measured, through a selection that does not outlive the action:
    // afterwards the whole page is worked on again, here by the negative.
    Current() = gfx::Picture(gfx::Size{25, 35}, gfx::colors::White);
    Main().Update();
    ASSERT_TRUE(Exec(kProcTextRotate, {"Pic", "A"}));
    EXPECT_FALSE(Main().HasSelection());
    ASSERT_TRUE(Exec(kCanvasEdgePen, {"Pic"})); // ixCanvasEdgePen: no edges, black, inverted where selected
    EXPECT_EQ(Current().Pixel({0, 0}), gfx::colors::White);
    // The centre {12, 17} of the 25 × 35 page matches the corner, so no part of the page was
    // treated on its own.
    EXPECT_EQ(Current().Pixel({12, 17}), gfx::colors::White);
}

TEST_F(PageMaskActions, TextRotateWritesTheAngleWithTheUsersSeparator)
{
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    bool comma = false;
    // The first installed comma locale is used; if none is installed, the test checks for the
    // point instead.
    for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8", "de_DE", "ru_RU"})
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            comma = true;
            break;
        }
    Current() = gfx::Rotated(gfx::test::TextPage(), -2.0, true, gfx::colors::White);
    Main().Update();
    ASSERT_TRUE(Exec(kProcTextRotate, {"Pic", "A"}));
    const std::string text = host.Last("A");
    // The locale is set back before any check, so a failing check cannot leave the process in
    // another locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text.find(comma ? '.' : ','), std::string::npos) << text;
    // The page was turned by −2.0, so the angle reads "2,0" or "2.0": three characters with one
    // decimal.
    EXPECT_EQ(text.size(), 3u) << text << ": one decimal";
    EXPECT_NE(text.find(comma ? ',' : '.'), std::string::npos) << text;
    EXPECT_FALSE(Exec(kProcTextRotate, {"Nope", "A"}));
}

TEST_F(PageMaskActions, SetMaskShowsWhiteWhereTheMaskIsWhiteAndThePictureWhereBlack)
{
    SetPicture({40, 20}, gfx::Color::FromRgb(200, 30, 30));
    gfx::Picture mask(gfx::Size{20, 10}, gfx::colors::White);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x) mask.SetPixel({x, y}, gfx::colors::Black);
    // Mask column 9 is a mid grey between the white left half and the black right half.
    for (int y = 0; y < 10; ++y) mask.SetPixel({9, y}, gfx::Color::FromRgb(128, 128, 128));
    const std::string file = SaveTemp("mask.bmp", mask);
    const int layers = Main().Layers().Count();
    ASSERT_TRUE(Exec(kCanvasSetMask, {"Pic", "", "False", file}));
    EXPECT_EQ(Main().Layers().Count(), layers);
    // The result replaces the current picture without adding a layer, and the last layer is
    // current.
    EXPECT_EQ(Main().Layers().CurrentIndex(), Main().Layers().Count() - 1);
    const gfx::Picture& out = Current();
    ASSERT_EQ(out.Dimensions(), (gfx::Size{40, 20}));
    EXPECT_FALSE(out.HasAlpha()) << "the alpha is flattened";
    // The 20 × 10 mask is stretched over the 40 × 20 picture. {2, 5} lies under white mask column
    // 1 and shows white. {35, 15} lies under black column 17 and shows the picture. {19, 5} falls
    // at the grey column and blends the two.
    EXPECT_EQ(out.Pixel({2, 5}), gfx::colors::White);
    EXPECT_EQ(out.Pixel({35, 15}), gfx::Color::FromRgb(200, 30, 30));
    const gfx::Color middle = out.Pixel({19, 5});
    EXPECT_GT(middle.G(), 30) << "grey blends the two";
    EXPECT_LT(middle.G(), 255);
}

TEST_F(PageMaskActions, SetMaskNegativeHoldsOnAWhiteCornerAndRotation)
{
    gfx::Picture mask(gfx::Size{30, 30}, gfx::colors::White);
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) mask.SetPixel({x, y}, gfx::colors::Black);
    const std::string file = SaveTemp("square.png", mask);
    // Each run starts from a fresh blue 30 × 30 picture, so results for different arguments can be
    // compared whole.
    const auto run = [&](const char* angle, const char* negative) {
        SetPicture({30, 30}, gfx::Color::FromRgb(0, 0, 255));
        EXPECT_TRUE(Exec(kCanvasSetMask, {"Pic", angle, negative, file}));
        return Current();
    };
    const gfx::Picture plain = run("", "False");
    EXPECT_EQ(plain.Pixel({15, 15}), gfx::Color::FromRgb(0, 0, 255));
    EXPECT_EQ(plain.Pixel({2, 2}), gfx::colors::White);
    // The negative holds whatever the corner: white where the square was, the picture
    // around it.
    const gfx::Picture negative = run("", "True");
    EXPECT_EQ(negative.Pixel({15, 15}), gfx::colors::White);
    EXPECT_EQ(negative.Pixel({2, 2}), gfx::Color::FromRgb(0, 0, 255));
    // An angle of 0 acts as no angle, and the negative word is read in any case.
    EXPECT_EQ(run("0", "TRUE"), negative);
    EXPECT_EQ(run("-45", "false"), plain) << "only angles above 0 turn the mask";
    // The same square in white on black: its black corner is made light first, then the
    // author's negative applies to that.
    gfx::Picture dark(gfx::Size{30, 30}, gfx::colors::Black);
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) dark.SetPixel({x, y}, gfx::colors::White);
    const std::string darkFile = SaveTemp("dark.png", dark);
    SetPicture({30, 30}, gfx::Color::FromRgb(0, 0, 255));
    // A mask with a black corner is made light first, so the white-on-black square gives the same
    // results as the black-on-white one, both plain and negative.
    ASSERT_TRUE(Exec(kCanvasSetMask, {"Pic", "", "False", darkFile}));
    EXPECT_EQ(Current(), plain);
    SetPicture({30, 30}, gfx::Color::FromRgb(0, 0, 255));
    ASSERT_TRUE(Exec(kCanvasSetMask, {"Pic", "", "True", darkFile}));
    EXPECT_EQ(Current(), negative);
    // A 45 turn moves the square's corners but keeps its centre, and the mask is brought back to
    // 30 × 30.
    const gfx::Picture turned = run("45", "False");
    EXPECT_NE(turned, plain);
    EXPECT_EQ(turned.Pixel({15, 15}), gfx::Color::FromRgb(0, 0, 255)) << "the centre stays in the hole";
    EXPECT_EQ(turned.Dimensions(), (gfx::Size{30, 30})) << "resampled back to the picture's size";
}

TEST_F(PageMaskActions, SetMaskFailuresChangeNothing)
{
    SetPicture({20, 20}, gfx::Color::FromRgb(1, 2, 3));
    const gfx::Picture before = Current();
    const auto dir = std::filesystem::temp_directory_path() / ("ixpm_" + std::to_string(::getpid()) + "_dir");
    std::filesystem::create_directory(dir);
    files.push_back(dir);
    // Registered for removal through SaveTemp, then overwritten with text under a .bmp name.
    const std::string notPicture = SaveTemp("text.bmp", gfx::Picture(gfx::Size{2, 2}));
    {
        std::FILE* f = std::fopen(notPicture.c_str(), "wb");
        std::fputs("not a picture", f);
        std::fclose(f);
    }
    // A missing path, an empty name, a directory and a non-picture file each fail, leaving one
    // layer and the picture as before. Unlike the miniature file action, a file in no picture
    // format fails here.
    for (const std::string& file : {std::string("/no/such/mask.png"), std::string(), dir.string(), notPicture}) {
        EXPECT_FALSE(Exec(kCanvasSetMask, {"Pic", "0", "False", file})) << file;
        EXPECT_EQ(Main().Layers().Count(), 1) << file;
        EXPECT_EQ(Current(), before) << file;
    }
    // An unknown canvas name fails as well.
    EXPECT_FALSE(Exec(kCanvasSetMask, {"Nope", "0", "False", notPicture}));
}

} // namespace
} // namespace ix::actions::test
