// The selection actions, ids 41 to 63, end to end: selection modes driven by mouse
// gestures, the reported bounds, and the operations on the selected area checked on the
// rendered canvas.
#include "blackbox/HostedCanvas.h"
#include "support/ActionIds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using ixtest::HostedCanvas;
using ixtest::Rgb;
using ixtest::ScriptHost;
using namespace ix::test::action;

// The fixture's picture shows white inside its 100 × 80 area and blue beyond it, which the checks
// below rely on: At(100, 40) reads blue because it lies outside the picture.
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
// The text Bounds() yields when nothing is selected: x1 and y1 at the largest 32-bit int, x2 and
// y2 at 0. No real selection box can produce it.
const std::string kNone = "2147483647,2147483647,0,0";

// A 24-bit Windows bitmap of one colour per column block: `colours` left to right, each
// `blockWidth` wide, `height` high.
void WriteBmp(const std::string& path, int blockWidth, int height, const std::vector<Rgb>& colours)
{
    const int width = blockWidth * static_cast<int>(colours.size());
    // Each BMP row is padded to a multiple of 4 bytes. For example, width 6 gives 18 bytes, which
    // rounds up to 20, and width 160 gives 480, which needs no padding.
    const int stride = (width * 3 + 3) / 4 * 4;
    // The 54 bytes are the 14-byte file header plus the 40-byte info header, with the pixels right
    // after. The zero fill leaves compression, image size, resolution and palette fields at 0,
    // which means an uncompressed bitmap.
    std::vector<unsigned char> f(54 + static_cast<std::size_t>(stride) * height, 0);
    // Writes v little-endian, lowest byte first, as BMP header fields are stored.
    auto u32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    // The whole file size goes at offset 2, the pixel-data offset (54) at 10, and the info-header
    // size (40) at 14.
    u32(2, static_cast<std::uint32_t>(f.size()));
    u32(10, 54);
    u32(14, 40);
    u32(18, static_cast<std::uint32_t>(width));
    // A positive height stores rows bottom-up. Every row here has the same colours, so row order
    // never changes the image.
    u32(22, static_cast<std::uint32_t>(height));
    // One colour plane and 24 bits per pixel, at offsets 26 and 28.
    f[26] = 1;
    f[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // x / blockWidth picks the colour block. With blockWidth 3, columns 0..2 take
            // colours[0] and columns 3..5 take colours[1].
            const Rgb c = colours[static_cast<std::size_t>(x / blockWidth)];
            unsigned char* p = &f[54 + static_cast<std::size_t>(y) * stride + x * 3];
            // BMP stores each pixel as blue, green, red.
            p[0] = static_cast<unsigned char>(c.b);
            p[1] = static_cast<unsigned char>(c.g);
            p[2] = static_cast<unsigned char>(c.r);
        }
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the caller hands its path to an action.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
}

// Every test works on host rectangle "R" with the picture SetUp creates. Files named through
// TempFile are deleted in TearDown.
class SelectionActions : public HostedCanvas {
protected:
    void SetUp() override
    {
        HostedCanvas::SetUp();
        NewPicture("100", "80", "0,0,255");
    }
    void TearDown() override
    {
        // std::remove failures are ignored; paths such as missing.bmp are listed but never
        // written.
        for (const std::string& f : files) std::remove(f.c_str());
    }
    // The gesture is a press, a move to the midpoint, a move to the end, then a release. For 10,20
    // → 50,60 the moves go through 30,40 and 50,60, so the tool gets move events before the
    // release.
    void Drag(int x1, int y1, int x2, int y2)
    {
        host.Down("R", x1, y1);
        host.Move("R", (x1 + x2) / 2, (y1 + y2) / 2);
        host.Move("R", x2, y2);
        host.Up("R", x2, y2);
    }
    // A press and release with no move, as the polygon and magic wand tools expect.
    void Click(int x, int y)
    {
        host.Down("R", x, y);
        host.Up("R", x, y);
    }
    // A rectangle selection from corner to corner (pixels x1..x2-1, y1..y2-1).
    void SelectBox(int x1, int y1, int x2, int y2)
    {
        // ASSERT in a void helper only returns from the helper, not from the calling test.
        ASSERT_TRUE(host.Exec(kSelectRectangle, {"R"}));
        Drag(x1, y1, x2, y2);
    }
    std::string Bounds()
    {
        // Clearing first makes a variable the action did not set show as "?" rather than an old
        // value.
        host.variables.clear();
        // The release corner is exclusive. A drag from 10,20 to 50,60 reports "10,20,49,59", as
        // the next test checks.
        EXPECT_TRUE(host.Exec(kCoordinateSelect, {"R", "X1", "Y1", "X2", "Y2"}));
        return host.Variable("X1").value_or("?") + "," + host.Variable("Y1").value_or("?") + "," +
               host.Variable("X2").value_or("?") + "," + host.Variable("Y2").value_or("?");
    }
    // The picture as shown with no selection outline over it.
    ScriptHost::Frame Plain()
    {
        // Cancelling drops the outline so the checked pixels show the picture. It also leaves
        // nothing selected, so a following whole-picture action really covers the whole picture.
        EXPECT_TRUE(host.Exec(kCanvasSelectCancel, {"R"}));
        return host.Render("R");
    }
    std::string TempFile(const std::string& name)
    {
        // The path is recorded before any file exists, so TearDown also tries paths that were
        // never written.
        const std::string path = (std::filesystem::temp_directory_path() / ("ixsel_" + name)).string();
        files.push_back(path);
        return path;
    }
    std::vector<std::string> files;
};

TEST_F(SelectionActions, EveryActionOnAMissingCanvasFails)
{
    host.ClearRecords();
    // The loop assumes every selection action id lies between kSelectIntensity and
    // kCanvasSelectCancel in ActionIds. Five parameters cover kCanvasSelectStyle, which takes five
    // below, and "Nope" names no rectangle.
    for (int id = kSelectIntensity; id <= kCanvasSelectCancel; ++id) {
        std::vector<std::string> params = {"Nope", "1", "1,1,1", "1,1,1", "true"};
        EXPECT_FALSE(host.Exec(id, params)) << id;
    }
    // No failing action sets a host variable.
    EXPECT_TRUE(host.setVarCalls.empty());
}

TEST_F(SelectionActions, CoordinatesOfNoSelectionAndOfARectangle)
{
    EXPECT_EQ(Bounds(), kNone);
    SelectBox(10, 20, 50, 60);
    EXPECT_EQ(Bounds(), "10,20,49,59");
    host.ClearRecords();
    // Empty variable names are skipped, so only OnlyX2 gets a value, and it is the same exclusive
    // x2 of 49.
    ASSERT_TRUE(host.Exec(kCoordinateSelect, {"R", "", "", "OnlyX2", ""}));
    ASSERT_EQ(host.setVarCalls.size(), 1u);
    EXPECT_EQ(host.setVarCalls[0], (std::pair<std::string, std::string>{"OnlyX2", "49"}));
}

TEST_F(SelectionActions, EachModeSelectsWithItsGesture)
{
    struct Case {
        const char* name;
        int id;
        std::vector<std::pair<int, int>> path; // press, moves, release at the last point
        std::string bounds;
    };
    // A backward drag is normalised. An ellipse reports the box it was dragged in. A lasso reports
    // its points' extent, with 40 becoming 39. A drag past the picture is clipped to 99,79.
    const std::vector<Case> cases = {
        {"rectangle", kSelectRectangle, {{10, 10}, {30, 40}}, "10,10,29,39"},
        {"rectangle dragged backwards", kSelectRectangle, {{30, 40}, {10, 10}}, "10,10,29,39"},
        {"ellipse", kSelectEllips, {{20, 10}, {60, 30}}, "20,10,59,29"},
        {"lasso", kSelectLasso, {{10, 10}, {40, 10}, {40, 30}, {10, 30}}, "10,10,39,29"},
        {"rectangle beyond the picture", kSelectRectangle, {{90, 70}, {150, 150}}, "90,70,99,79"},
    };
    for (const Case& c : cases) {
        // Cancelling between cases gives each one a fresh start with no selection.
        ASSERT_TRUE(host.Exec(kCanvasSelectCancel, {"R"}));
        ASSERT_TRUE(host.Exec(c.id, {"R"}));
        host.Down("R", c.path.front().first, c.path.front().second);
        for (std::size_t i = 1; i < c.path.size(); ++i) host.Move("R", c.path[i].first, c.path[i].second);
        host.Up("R", c.path.back().first, c.path.back().second);
        EXPECT_EQ(Bounds(), c.bounds) << c.name;
    }
}

TEST_F(SelectionActions, PolygonLivesAcrossClicksUntilClosedOnItsFirstCorner)
{
    ASSERT_TRUE(host.Exec(kSelectPolygon, {"R"}));
    Click(10, 10);
    Click(50, 10);
    Click(50, 40);
    // While the polygon is open, the band's bounds include the clicked points (up to 50,40). Once
    // closed, it reports the exclusive 49,39 like the other tools.
    EXPECT_EQ(Bounds(), "10,10,50,40") << "while drawn: the band's bounds";
    Click(10, 40);
    Click(10, 10); // back on the first corner closes it
    EXPECT_EQ(Bounds(), "10,10,49,39");
}

TEST_F(SelectionActions, CancelDeselectsAndSwitchesTheMouseOff)
{
    SelectBox(10, 10, 30, 30);
    ASSERT_TRUE(host.Exec(kCanvasSelectCancel, {"R"}));
    EXPECT_EQ(Bounds(), kNone);
    // After a cancel, a drag no longer selects anything.
    Drag(10, 10, 30, 30); // no selection mode any more
    EXPECT_EQ(Bounds(), kNone);
}

TEST_F(SelectionActions, FloodFillFillsTheSelectionOrTheWholePicture)
{
    SelectBox(10, 10, 20, 20);
    ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "255,0,0"}));
    auto f = Plain();
    EXPECT_EQ(f.At(15, 15), kRed);
    // The box 10..20 fills pixels 10..19 only, so columns 9 and 25 stay white.
    EXPECT_EQ(f.At(25, 15), kWhite);
    EXPECT_EQ(f.At(9, 15), kWhite);
    // No selection: the whole picture; an unreadable colour falls back to black.
    ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "red"}));
    f = host.Render("R");
    EXPECT_EQ(f.At(0, 0), kBlack);
    EXPECT_EQ(f.At(99, 79), kBlack);
    EXPECT_EQ(f.At(100, 40), kBlue) << "outside the picture";
}

TEST_F(SelectionActions, IntensityGradesNewAndExistingSelections)
{
    ASSERT_TRUE(host.Exec(kSelectIntensity, {"R", "128"}));
    SelectBox(10, 10, 20, 20);
    ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "0,0,0"}));
    auto f = Plain();
    // A half-strength selection blends black over white: 255 × (255 − 128) / 255 ≈ 127.
    EXPECT_NEAR(f.At(15, 15).r, 127, 1);
    // 256 + 255 keeps its low 8 bits: the existing selection becomes full.
    SelectBox(30, 10, 40, 20);
    // Setting the intensity after selecting changes the existing box, so the second fill is full
    // black.
    ASSERT_TRUE(host.Exec(kSelectIntensity, {"R", "511"}));
    ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "0,0,0"}));
    f = Plain();
    EXPECT_EQ(f.At(35, 15), kBlack);
}

TEST_F(SelectionActions, IntensityZeroKeepsTheBoxAndSelectsNoPixel)
{
    // 0 and every multiple of 256 have the low 8 bits 0.
    for (const char* zero : {"0", "256", "-512"}) {
        // Each round restores full intensity before selecting, so the zero value below changes an
        // existing box.
        ASSERT_TRUE(host.Exec(kSelectIntensity, {"R", "255"}));
        SelectBox(10, 10, 20, 20);
        ASSERT_TRUE(host.Exec(kSelectIntensity, {"R", zero}));
        EXPECT_EQ(Bounds(), "10,10,19,19") << zero << ": the box stays";
        ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "255,0,0"}));
        auto f = host.Render("R");
        // A selection with no selected pixel does not fall back to filling the whole picture.
        EXPECT_EQ(f.At(50, 50), kWhite) << zero << ": not the whole picture";
        EXPECT_EQ(f.At(15, 15), kWhite) << zero << ": no pixel of the box either";
        // New selections at intensity 0 report their box and select nothing too.
        SelectBox(30, 30, 40, 40);
        EXPECT_EQ(Bounds(), "30,30,39,39") << zero;
        ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "255,0,0"}));
        f = Plain();
        EXPECT_EQ(f.At(35, 35), kWhite) << zero;
        EXPECT_EQ(f.At(50, 50), kWhite) << zero;
    }
}

TEST_F(SelectionActions, MagicWandToleranceNearTheIntegerLimitReachesEveryColour)
{
    // This puts a black 10 × 10 square at 60..69 × 40..49 on the white picture.
    SelectBox(60, 40, 70, 50);
    ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "0,0,0"}));
    for (const char* mode : {"Global", "Inclusive", "Exclusive"})
        for (const char* tolerance : {"2147483647", "2147483600", "255", "100000"}) {
            ASSERT_TRUE(host.Exec(kCanvasSelectCancel, {"R"}));
            ASSERT_TRUE(host.Exec(kSelectMagicWand, {"R", mode}));
            ASSERT_TRUE(host.Exec(kMagicWandTolerance, {"R", tolerance}));
            Click(12, 12); // on white
            // A tolerance near the int limit must reach every colour in every mode. The whole
            // picture is selected, including the black square.
            EXPECT_EQ(Bounds(), "0,0,99,79") << mode << " " << tolerance;
            ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "255,0,0"}));
            const auto f = Plain();
            EXPECT_EQ(f.At(12, 12), kRed) << mode << " " << tolerance;
            EXPECT_EQ(f.At(65, 45), kRed) << mode << " " << tolerance << ": the black square is close too";
            // These steps restore the white picture and the black square for the next round; the
            // cancel at 330 then drops this box.
            SelectBox(0, 0, 100, 80);
            ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "255,255,255"}));
            SelectBox(60, 40, 70, 50);
            ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "0,0,0"}));
        }
}

TEST_F(SelectionActions, BlankPictureAtTheSameSizeIsBlankEverywhere)
{
    // With nothing selected, this fill turns the whole picture red.
    ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "255,0,0"}));
    SelectBox(10, 10, 20, 20);
    for (const char* transparency : {"", "255"}) {
        // A blank picture of the same size replaces the old one. An empty transparency gives
        // white; "255" gives 254,254,254, as the next line expects.
        ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "100", "80", transparency})) << transparency;
        const auto f = host.Render("R");
        const Rgb blank = *transparency ? Rgb{254, 254, 254} : kWhite;
        EXPECT_EQ(f.At(50, 50), blank) << "outside the old selection: '" << transparency << "'";
        EXPECT_EQ(f.At(15, 15), blank) << transparency;
        EXPECT_EQ(Bounds(), kNone) << "the selection went with the old picture";
        // This rebuilds the red picture and the box for the second round.
        ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "255,0,0"}));
        SelectBox(10, 10, 20, 20);
    }
}

TEST_F(SelectionActions, MagicWandModesAndTolerance)
{
    // Two red squares apart on white; the left one has a white hole in its middle.
    SelectBox(10, 10, 30, 30);
    ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "255,0,0"}));
    SelectBox(18, 18, 22, 22);
    ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "255,255,255"}));
    SelectBox(60, 40, 70, 50);
    ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "250,10,10"}));
    ASSERT_TRUE(host.Exec(kCanvasSelectCancel, {"R"}));

    struct Case {
        const char* mode;
        const char* tolerance;
        std::string bounds;
    };
    // Tolerance 15 reaches the right square's colour and 2 does not. Global gathers matching
    // pixels anywhere, while Exclusive and Inclusive keep only the clicked square.
    const std::vector<Case> cases = {
        {"Global", "15", "10,10,69,49"},                                    // both squares
        {"global", "15", "10,10,69,49"},                                    // unknown word keeps the global mode
        {"Exclusive", "15", "10,10,29,29"},                                 // only the clicked square
        {"Inclusive", "15", "10,10,29,29"}, {"Global", "2", "10,10,29,29"}, // the second square's red is 10 away
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(host.Exec(kCanvasSelectCancel, {"R"}));
        ASSERT_TRUE(host.Exec(kSelectMagicWand, {"R", c.mode}));
        ASSERT_TRUE(host.Exec(kMagicWandTolerance, {"R", c.tolerance}));
        Click(12, 12);
        EXPECT_EQ(Bounds(), c.bounds) << c.mode << " " << c.tolerance;
    }
    // Inclusive fills the hole, exclusive leaves it out: fill and look at the hole.
    for (const auto& [mode, hole] :
         std::vector<std::pair<std::string, Rgb>>{{"Inclusive", kBlack}, {"Exclusive", kWhite}}) {
        ASSERT_TRUE(host.Exec(kSelectMagicWand, {"R", mode}));
        // An empty tolerance is accepted and still selects the clicked square.
        ASSERT_TRUE(host.Exec(kMagicWandTolerance, {"R", ""}));
        Click(12, 12);
        ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "0,0,0"}));
        // The hole at 20,20 turns black only when the selection took it in.
        EXPECT_EQ(Plain().At(20, 20), hole) << mode;
        // This repaints the red square and its white hole for the next mode.
        SelectBox(10, 10, 30, 30);
        ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "255,0,0"}));
        SelectBox(18, 18, 22, 22);
        ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "255,255,255"}));
    }
}

TEST_F(SelectionActions, TransparentToolStoresItsAlphaAndAppliesItOnAClick)
{
    struct Case {
        const char* alpha;
        Rgb shown; // a white pixel after the click, over the blue background
    };
    const std::vector<Case> cases = {
        {"0", kBlue},
        {"-1", kWhite}, // not digits only: 255
        {"", kWhite},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh blank picture. The check at 50,50, away from the clicked
        // 5,5, shows the stored alpha reaching beyond the clicked pixel.
        ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "100", "80", ""}));
        ASSERT_TRUE(host.Exec(kSelectTransparent, {"R", c.alpha}));
        host.Move("R", 5, 5);
        Click(5, 5);
        const auto f = host.Render("R");
        // With alpha 0 the white shows the blue background through it. With 255, also used for
        // "-1" and "", it stays white.
        EXPECT_EQ(f.At(50, 50), c.shown) << c.alpha;
    }
}

TEST_F(SelectionActions, GradTransparencyByColourRange)
{
    // Both range bounds default to black, which matches no pixel here.
    ASSERT_TRUE(host.Exec(kSelectGradTparent, {"R", "0", "", ""}));
    EXPECT_EQ(host.Render("R").At(10, 10), kWhite);
    // The left half becomes 210,220,230. The range 200,200,200..255,255,255 covers it and the
    // white right half, so both go fully transparent at alpha 0.
    SelectBox(0, 0, 50, 80);
    ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "210,220,230"}));
    ASSERT_TRUE(host.Exec(kCanvasSelectCancel, {"R"}));
    ASSERT_TRUE(host.Exec(kSelectGradTparent, {"R", "0", "200,200,200", "255,255,255"}));
    auto f = host.Render("R");
    EXPECT_EQ(f.At(10, 10), kBlue);
    EXPECT_EQ(f.At(70, 10), kBlue);
    // Alpha 256 + 128 keeps its low 8 bits.
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "100", "80", ""}));
    ASSERT_TRUE(host.Exec(kSelectGradTparent, {"R", "384", "250,250,250", "255,255,255"}));
    f = host.Render("R");
    // With alpha 128, white over blue gives red ≈ 255 × 128 / 255 = 128 and blue 255.
    EXPECT_NEAR(f.At(10, 10).r, 128, 2);
    EXPECT_EQ(f.At(10, 10).b, 255);
}

TEST_F(SelectionActions, NegativeRedEyesAndBlurStayInsideTheSelection)
{
    SelectBox(10, 10, 30, 30);
    ASSERT_TRUE(host.Exec(kSelectNegative, {"R"}));
    auto f = Plain();
    // Negative turns the white box black and leaves x 35 untouched.
    EXPECT_EQ(f.At(20, 20), kBlack);
    EXPECT_EQ(f.At(35, 20), kWhite);

    SelectBox(40, 10, 60, 30);
    ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "230,30,40"}));
    ASSERT_TRUE(host.Exec(kSelectRedEyes, {"R"}));
    // The red channel drops from 230 to 35 while green and blue keep 30 and 40.
    EXPECT_EQ(Plain().At(50, 20), (Rgb{35, 30, 40}));

    // Blur: radii that are not a positive number change nothing and succeed.
    const auto before = host.Render("R");
    // Zero, empty, non-digit, negative and space-led radii all succeed and leave the picture equal
    // to before.
    for (const char* radius : {"0", "", "abc", "-3", " 3"}) {
        SelectBox(0, 0, 100, 80);
        EXPECT_TRUE(host.Exec(kSelectBlur, {"R", radius})) << radius;
        EXPECT_EQ(Plain(), before) << radius;
    }
    // Digits beyond the integer range make the action fail.
    EXPECT_FALSE(host.Exec(kSelectBlur, {"R", "99999999999"})) << "digits beyond the integer range";
    // The box 0..19 takes in the black square's left edge at x 10, so pixel 11 becomes grey. Pixel
    // 35 lies outside the box.
    SelectBox(0, 0, 20, 80);
    ASSERT_TRUE(host.Exec(kSelectBlur, {"R", "3"}));
    f = Plain();
    EXPECT_GT(f.At(11, 20).r, 0) << "the black square's edge softened";
    EXPECT_LT(f.At(11, 20).r, 255);
    EXPECT_EQ(f.At(35, 20), kWhite) << "outside the selection";
    EXPECT_EQ(f.At(20, 11), before.At(20, 11));
}

TEST_F(SelectionActions, FeatherSoftensTheSelectionEdge)
{
    // Feathering with nothing selected still succeeds.
    ASSERT_TRUE(host.Exec(kSelectFeather, {"R", "4"})) << "nothing selected: nothing to do";
    SelectBox(30, 30, 60, 60);
    ASSERT_TRUE(host.Exec(kSelectFeather, {"R", "4"}));
    const std::string bounds = Bounds();
    // The feathered selection reports bounds other than the box's.
    EXPECT_NE(bounds, "30,30,59,59");
    ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "0,0,0"}));
    const auto f = Plain();
    EXPECT_EQ(f.At(45, 45), kBlack);
    // The edge at x 30 is only partly selected, so the black fill leaves a grey there.
    EXPECT_GT(f.At(30, 45).r, 0);
    EXPECT_LT(f.At(30, 45).r, 255);
}

TEST_F(SelectionActions, TrimmingAsksForASelectionOrCropsToIt)
{
    const int before = ixh_message_box_count();
    EXPECT_TRUE(host.Exec(kSelectTrimming, {"R"}));
    // Trimming with no selection shows one message box and still returns true.
    ASSERT_EQ(ixh_message_box_count(), before + 1);
    char text[128] = {};
    ixh_message_box_text(ixh_message_box_count() - 1, text, sizeof text);
    EXPECT_STREQ(text, "Please do select an area to crop with your mouse first!");
    EXPECT_EQ(host.Render("R").At(99, 79), kWhite) << "picture unchanged";

    SelectBox(10, 10, 30, 30);
    ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "255,0,0"}));
    // The crop to 20..59 × 20..49 leaves a 40 × 30 picture. New 0,0 was 20,20 (red), 15,15 was
    // 35,35 (white), and 39,29 was 59,49 (white).
    SelectBox(20, 20, 60, 50);
    ASSERT_TRUE(host.Exec(kSelectTrimming, {"R"}));
    EXPECT_EQ(Bounds(), kNone) << "the crop leaves nothing selected";
    const auto f = host.Render("R");
    EXPECT_EQ(f.At(0, 0), kRed);
    EXPECT_EQ(f.At(15, 15), kWhite);
    EXPECT_EQ(f.At(39, 29), kWhite);
    EXPECT_EQ(f.At(40, 10), kBlue) << "the picture is 40 wide now";
    EXPECT_EQ(f.At(10, 30), kBlue) << "and 30 high";
}

TEST_F(SelectionActions, CutPutsTheSelectionOnTheClipboardAndClearsIt)
{
    SelectBox(10, 10, 30, 30);
    ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "255,0,0"}));
    SelectBox(0, 0, 20, 20);
    ASSERT_TRUE(host.Exec(kSelectCut, {"R"}));
    // CF_DIB must hold more than a 40-byte info header. The picture format must hold more than the
    // 20 × 20 × 3 = 1200 bytes of pixels.
    EXPECT_GT(ixh_clipboard_get("CF_DIB", nullptr, 0), 40);
    EXPECT_GT(ixh_clipboard_get("ixCanvas Picture", nullptr, 0), 20 * 20 * 3);
    const auto f = Plain();
    // The cut area takes the blue colour SetUp passed. The red outside the box at 25,25 stays.
    EXPECT_EQ(f.At(15, 15), kBlue) << "filled with the background colour";
    EXPECT_EQ(f.At(25, 25), kRed);

    // A clipboard held by another program: nothing is cut.
    ixh_clipboard_set_available(0);
    SelectBox(20, 20, 30, 30);
    EXPECT_FALSE(host.Exec(kSelectCut, {"R"}));
    ixh_clipboard_set_available(1);
    EXPECT_EQ(Plain().At(25, 25), kRed);
}

TEST_F(SelectionActions, FillPictureTilesThroughTheSelection)
{
    const std::string bmp = TempFile("tile.bmp");
    WriteBmp(bmp, 3, 7, {kRed, kBlack}); // 6 × 7: red columns 0..2, black 3..5
    // A missing file fails. With nothing selected, an existing file succeeds and changes nothing.
    EXPECT_FALSE(host.Exec(kSelectFillPicture, {"R", TempFile("missing.bmp")}));
    ASSERT_TRUE(host.Exec(kSelectFillPicture, {"R", bmp})) << "no selection: nothing changes";
    EXPECT_EQ(host.Render("R").At(1, 1), kWhite);
    SelectBox(0, 0, 100, 40);
    ASSERT_TRUE(host.Exec(kSelectFillPicture, {"R", bmp}));
    const auto f = Plain();
    // The 6-wide tile repeats from x 0: 6 mod 6 = 0, 96 mod 6 = 0 and 98 mod 6 = 2 are red, while
    // 9 and 99 (mod 6 = 3) are black.
    for (const int x : {0, 2, 6, 96, 98}) EXPECT_EQ(f.At(x, 20), kRed) << x;
    for (const int x : {3, 5, 9, 99}) EXPECT_EQ(f.At(x, 20), kBlack) << x;
    EXPECT_EQ(f.At(50, 45), kWhite) << "below the selection";

    // A picture larger than the canvas picture is laid once from the corner.
    const std::string big = TempFile("big.bmp");
    // Black covers 0..79 and red 80..159. The tile is wider than the 100-wide picture, so the
    // colour change is at x 80.
    WriteBmp(big, 80, 90, {kBlack, kRed}); // 160 × 90
    SelectBox(0, 50, 100, 80);
    ASSERT_TRUE(host.Exec(kSelectFillPicture, {"R", big}));
    const auto g = Plain();
    EXPECT_EQ(g.At(79, 60), kBlack);
    EXPECT_EQ(g.At(80, 60), kRed);
}

TEST_F(SelectionActions, SetPictureStretchesIntoTheBoxLeavingItsCornerColourOut)
{
    const std::string bmp = TempFile("set.bmp");
    WriteBmp(bmp, 10, 10, {kBlack, kRed}); // 20 × 10, lower-left black is left out
    // Unlike the fill, setting a picture with nothing selected fails.
    EXPECT_FALSE(host.Exec(kSelectSetPicture, {"R", bmp})) << "no selection";
    EXPECT_EQ(host.Render("R").At(5, 5), kWhite);
    // A release at 61,41 selects 20..60 × 20..40. The 20 × 10 bitmap is stretched into a 40 × 20
    // box, so its black half lands at 20..39 and its red half at 40..59.
    SelectBox(20, 20, 61, 41); // bounds 20..60 × 20..40: a 40 × 20 box
    EXPECT_FALSE(host.Exec(kSelectSetPicture, {"R", TempFile("missing.bmp")}));
    ASSERT_TRUE(host.Exec(kSelectSetPicture, {"R", bmp}));
    const auto f = Plain();
    EXPECT_EQ(f.At(25, 25), kWhite) << "the black half is transparent";
    EXPECT_EQ(f.At(50, 30), kRed);
    EXPECT_EQ(f.At(59, 39), kRed);
    EXPECT_EQ(f.At(60, 30), kWhite) << "one pixel less than the selection";
}

TEST_F(SelectionActions, GripStyleAndOutlineColoursChangeTheLookOnly)
{
    SelectBox(20, 20, 60, 60);
    const auto plain = host.Render("R");
    // The fifth parameter reads "", "yes" as no change, "TRUE" as true and "false" as false. The
    // bounds and Plain() at the end show the selection itself is unchanged.
    ASSERT_TRUE(host.Exec(kCanvasSelectStyle, {"R", "9", "255,0,0", "0,255,0", ""}));
    EXPECT_EQ(host.Render("R"), plain) << "an empty fifth parameter changes nothing";
    ASSERT_TRUE(host.Exec(kCanvasSelectStyle, {"R", "9", "255,0,0", "0,255,0", "TRUE"}));
    const auto styled = host.Render("R");
    EXPECT_NE(styled, plain) << "TRUE reads as true: the grips take the new style";
    ASSERT_TRUE(host.Exec(kCanvasSelectStyle, {"R", "9", "255,0,0", "0,255,0", "false"}));
    const auto plainGrips = host.Render("R");
    EXPECT_NE(plainGrips, styled) << "without the extended grips";
    EXPECT_NE(plainGrips, plain);
    ASSERT_TRUE(host.Exec(kCanvasSelectStyle, {"R", "9", "255,0,0", "0,255,0", "yes"}));
    EXPECT_EQ(host.Render("R"), plainGrips) << "other text keeps the style";
    ASSERT_TRUE(host.Exec(kCanvasSelectStyle, {"R", "9", "255,0,0", "0,255,0", "TRUE"}));
    ASSERT_EQ(host.Render("R"), styled);
    ASSERT_TRUE(host.Exec(kSetRubberBandColor, {"R", "255,0,0", "0,255,0"}));
    const auto banded = host.Render("R");
    EXPECT_NE(banded, styled);
    EXPECT_EQ(Bounds(), "20,20,59,59");
    EXPECT_EQ(Plain().At(40, 40), kWhite);
}

// A modal driver that picks the first effect, enters 100 as contrast and confirms, as a user
// pressing OK would.
int PressOk(void*, ixh_form form)
{
    ixh_form_set(form, "EffectList", "itemindex", "0");
    ixh_form_set(form, "ContrastValue", "text", "100");
    return IXH_MODAL_OK;
}

TEST_F(SelectionActions, EffectsWindowAppliesTheConfirmedEffectInTheSelection)
{
    SelectBox(0, 0, 100, 80);
    ASSERT_TRUE(host.Exec(kSelectFloodFill, {"R", "150,100,120"}));
    SelectBox(0, 0, 50, 80);
    // With no driver the window is cancelled, yet the action returns true and the pixel keeps
    // 150,100,120.
    EXPECT_TRUE(host.Exec(kEffectsWindow, {"R"})) << "cancelled without a driver";
    EXPECT_EQ(Plain().At(10, 10), (Rgb{150, 100, 120}));
    ixh_set_modal_driver(&PressOk, nullptr);
    SelectBox(0, 0, 50, 80);
    EXPECT_TRUE(host.Exec(kEffectsWindow, {"R"}));
    // Removing the driver makes later modal windows cancel again.
    ixh_set_modal_driver(nullptr, nullptr);
    const auto f = Plain();
    // Full contrast turns 150,100,120 into pure red inside the selected left half. The right half
    // at x 70 keeps the old colour.
    EXPECT_EQ(f.At(10, 10), (Rgb{255, 0, 0})) << "full contrast";
    EXPECT_EQ(f.At(70, 10), (Rgb{150, 100, 120}));
}

} // namespace
