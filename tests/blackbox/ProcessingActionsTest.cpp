// The processing actions, ids 77 to 92, through the entry points.
#include "blackbox/HostedCanvas.h"
#include "support/ActionIds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ixtest::HostedCanvas;
using ixtest::Rgb;
using ixtest::ScriptHost;
using namespace ix::test::action;

// `At` compares against these; `kGrey` and `kRed` are the "60,60,60" and "255,0,0" the pixel tool
// is given.
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGrey{60, 60, 60};

// Each test starts with canvas "R" holding a 40 x 40 picture made in `SetUp`, after the base
// `SetUp` has run; the helpers read results back through variables the plug-in sets.
class ProcessingActions : public HostedCanvas {
protected:
    ProcessingActions() : HostedCanvas(400, 400) {}
    void SetUp() override
    {
        HostedCanvas::SetUp();
        NewPicture("40", "40");
    }
    std::string Var(const std::string& name) { return host.Variable(name).value_or("<none>"); }
    // The action's success is not checked; the count comes back as text, and callers use `stoi`
    // where they compare ranges.
    std::string Colors()
    {
        host.Exec(kCanvasGetNumColor, {"R", "N"});
        return Var("N");
    }
    std::string Hidden()
    {
        host.Exec(kCanvasReadHiddenText, {"R", "T"});
        return Var("T");
    }
    // The fitted zoom: it follows the picture's larger side relative to the view.
    std::string FitZoom()
    {
        // Fitting first makes the zoom depend only on the picture's size, so comparing zooms
        // detects size changes: the 40 x 40 picture reflected to 40 x 80 has its larger side
        // doubled and its fitted zoom halved.
        host.Exec(kCanvasFit, {"R", "True"});
        host.Exec(kCanvasGetZoom, {"R", "Z"});
        return Var("Z");
    }
    // Pixels of `colour` set with the pixel tool, one click each.
    void Dots(const std::string& colour, std::vector<std::pair<int, int>> points)
    {
        ASSERT_TRUE(host.Exec(kCanvasPixel, {"R", colour}));
        for (const auto& [x, y] : points) {
            host.Down("R", x, y);
            host.Up("R", x, y);
        }
    }
    // Specks of one pixel, a 3 x 3 blot and a red dot on the white colour picture.
    void SpecksAndABlot()
    {
        // Three single grey specks, then nine clicks forming a grey blot at x 10 to 12 and y 20 to
        // 22, then one red dot at (30, 30): three colours with the white.
        Dots("60,60,60", {{5, 5}, {20, 30}, {33, 8}});
        std::vector<std::pair<int, int>> blot;
        for (int y = 20; y < 23; ++y)
            for (int x = 10; x < 13; ++x) blot.emplace_back(x, y);
        Dots("60,60,60", blot);
        Dots("255,0,0", {{30, 30}});
    }
    // Renders the whole canvas on every call.
    Rgb At(int x, int y) { return host.Render("R").At(x, y); }
};

TEST_F(ProcessingActions, EveryActionOnAMissingCanvasFails)
{
    // Every id from `kProcRemovePixel` to `kCanvasResample` inclusive gets a parameter list whose
    // first entry names no canvas; `kProcAddShadow` gets 6 entries, the others 4, all empty except
    // the name.
    for (int id = kProcRemovePixel; id <= kCanvasResample; ++id) {
        std::vector<std::string> params(id == kProcAddShadow ? 6 : id == kCanvasSetMask ? 4 : 4, "");
        params[0] = "Nope";
        EXPECT_FALSE(host.Exec(id, params)) << id;
    }
}

TEST_F(ProcessingActions, HiddenTextRoundTripAndFreshPicture)
{
    // A fresh picture carries no hidden text, and writing empty text clears it again.
    EXPECT_EQ(Hidden(), "");
    ASSERT_TRUE(host.Exec(kCanvasWriteHiddenText, {"R", "secret message"}));
    EXPECT_EQ(Hidden(), "secret message");
    ASSERT_TRUE(host.Exec(kCanvasWriteHiddenText, {"R", ""}));
    EXPECT_EQ(Hidden(), "");
}

TEST_F(ProcessingActions, EncryptDecryptRestoresThePicture)
{
    ASSERT_TRUE(host.Exec(kCanvasWriteHiddenText, {"R", "kept"}));
    ASSERT_TRUE(host.Exec(kProcEncrypt, {"R", "pw"}));
    // The hidden text no longer reads back once the picture is encrypted.
    EXPECT_NE(Hidden(), "kept");
    // The flat white picture is noise now: nearly each of its 1600 pixels a colour of its
    // own, not a pattern repeating with the cipher's blocks.
    EXPECT_GT(std::stoi(Colors()), 1590);
    // Decrypting with "other" and then encrypting with "other" cancel out, leaving the "pw"
    // encryption for the final decrypt to undo.
    ASSERT_TRUE(host.Exec(kProcDecrypt, {"R", "other"}));
    ASSERT_TRUE(host.Exec(kProcEncrypt, {"R", "other"}));
    ASSERT_TRUE(host.Exec(kProcDecrypt, {"R", "pw"}));
    EXPECT_EQ(Hidden(), "kept");
    ASSERT_TRUE(host.Exec(kProcEncrypt, {"R", ""})) << "an empty password does nothing";
    EXPECT_EQ(Hidden(), "kept");
}

TEST_F(ProcessingActions, ColourCountAndConversion)
{
    EXPECT_EQ(Colors(), "1");
    // The parameters are radius 3, offsets 4 and 4, opacity 100 and black.
    ASSERT_TRUE(host.Exec(kProcAddShadow, {"R", "3", "4", "4", "100", "0,0,0"}));
    EXPECT_EQ(Colors(), "2") << "the picture's white and the shadow's black (its opacity varies)";
    // The encryption noise gives conversion to 5000 colours more than 4 to keep, so conversion to
    // 4 really reduces the count; an empty count means black and white.
    ASSERT_TRUE(host.Exec(kProcEncrypt, {"R", "noise"}));
    ASSERT_TRUE(host.Exec(kCanvasConvertTo, {"R", "5000"}));
    const std::string many = Colors();
    ASSERT_TRUE(host.Exec(kCanvasConvertTo, {"R", "4"}));
    EXPECT_LE(std::stoi(Colors()), 4);
    EXPECT_GT(std::stoi(many), 4);
    ASSERT_TRUE(host.Exec(kCanvasConvertTo, {"R", ""}));
    EXPECT_EQ(Colors(), "2") << "black and white";
    ASSERT_TRUE(host.Exec(kProcRemoveNoise, {"R", "TRUE", ""}));
    ASSERT_TRUE(host.Exec(kProcRemovePixel, {"R", "0", "3"}));
    EXPECT_EQ(Colors(), "2");
}

TEST_F(ProcessingActions, StrictReadingsFailOthersFallBack)
{
    // A non-numeric group size or colour fails, an unknown noise word succeeds without change, and
    // out-of-range or empty reflections succeed while "abc" fails; the final zoom proves no size
    // changed.
    EXPECT_FALSE(host.Exec(kProcRemovePixel, {"R", "0", "many"}));
    EXPECT_FALSE(host.Exec(kProcRemovePixel, {"R", "black", "3"}));
    EXPECT_TRUE(host.Exec(kProcRemoveNoise, {"R", "maybe", "1"}));
    EXPECT_EQ(Colors(), "1") << "an unknown word changes nothing";
    const std::string zoom = FitZoom();
    EXPECT_TRUE(host.Exec(kProcReflection, {"R", "-5"}));
    EXPECT_TRUE(host.Exec(kProcReflection, {"R", "250"}));
    EXPECT_TRUE(host.Exec(kProcReflection, {"R", ""}));
    EXPECT_FALSE(host.Exec(kProcReflection, {"R", "abc"}));
    EXPECT_TRUE(host.Exec(kProcFlip, {"R", "horizontal"}));
    EXPECT_TRUE(host.Exec(kProcAddShadow, {"R", "3", "1", "1", "100", ""})) << "no colour: no shadow, success";
    EXPECT_TRUE(host.Exec(kProcAddShadow, {"R", "wide", "1", "1", "100", "0,0,0"}));
    EXPECT_EQ(FitZoom(), zoom) << "none of these changed the picture";
}

TEST_F(ProcessingActions, ReflectionDoublesTheHeight)
{
    // The 40 x 40 picture becomes 40 x 80, so the fitted zoom halves, within 2 %.
    const double before = std::stod(FitZoom());
    ASSERT_TRUE(host.Exec(kProcReflection, {"R", "0"}));
    EXPECT_NEAR(std::stod(FitZoom()), before / 2, before * 0.02);
}

TEST_F(ProcessingActions, ResampleSizesAndNames)
{
    // Sizes read as percentages: "Nearest" at 50, 50 turns 40 x 40 into 20 x 20 and doubles the
    // zoom, while a lower-case method name succeeds and changes nothing.
    ASSERT_TRUE(host.Exec(kCanvasResample, {"R", "Bicubic", "", ""}));
    const double at100 = std::stod(FitZoom());
    ASSERT_TRUE(host.Exec(kCanvasResample, {"R", "bicubic", "50", "50"}));
    EXPECT_NEAR(std::stod(FitZoom()), at100, at100 * 0.01) << "lower-case name: nothing";
    ASSERT_TRUE(host.Exec(kCanvasResample, {"R", "Nearest", "50", "50"}));
    EXPECT_NEAR(std::stod(FitZoom()), at100 * 2, at100 * 0.02);
    // A zero size and a huge size are refused, and a huge shadow radius adds nothing yet succeeds;
    // the zoom stays doubled.
    EXPECT_FALSE(host.Exec(kCanvasResample, {"R", "Nearest", "0", "50"}));
    EXPECT_FALSE(host.Exec(kCanvasResample, {"R", "Nearest", "1000000", "1000000"}));
    EXPECT_TRUE(host.Exec(kProcAddShadow, {"R", "1000000000", "0", "0", "100", "0,0,0"})) << "no shadow, no failure";
    EXPECT_NEAR(std::stod(FitZoom()), at100 * 2, at100 * 0.02) << "refused sizes leave the picture";
}

TEST_F(ProcessingActions, EdgePenOnFlatPictureIsWhite)
{
    // A flat picture has no edges, so both pen and detection leave one colour; a white shadow
    // offset by 5, 5 adds a rim that detection turns into a second colour.
    ASSERT_TRUE(host.Exec(kCanvasEdgePen, {"R"}));
    EXPECT_EQ(Colors(), "1");
    ASSERT_TRUE(host.Exec(kCanvasEdgeDetect, {"R"}));
    EXPECT_EQ(Colors(), "1") << "no edges: all black";
    ASSERT_TRUE(host.Exec(kProcAddShadow, {"R", "0", "5", "5", "100", "255,255,255"}));
    ASSERT_TRUE(host.Exec(kCanvasEdgeDetect, {"R"}));
    EXPECT_EQ(Colors(), "2") << "the shadow's rim is found";
}

} // namespace

namespace {

TEST_F(ProcessingActions, FlipMirrorsADrawnPicture)
{
    // Red at (3, 5) and grey at (30, 2); the loop shows that the lower-case, upper-case and empty
    // directions leave the render unchanged.
    Dots("255,0,0", {{3, 5}});
    Dots("60,60,60", {{30, 2}});
    const auto before = host.Render("R");
    for (const char* other : {"horizontal", "VERTICAL", ""}) {
        ASSERT_TRUE(host.Exec(kProcFlip, {"R", other}));
        EXPECT_EQ(host.Render("R"), before) << other;
    }
    // Horizontal maps x to 39 - x: red 3 goes to 36 and grey 30 to 9.
    ASSERT_TRUE(host.Exec(kProcFlip, {"R", "Horizontal"}));
    EXPECT_EQ(At(36, 5), kRed) << "each row reversed";
    EXPECT_EQ(At(9, 2), kGrey);
    EXPECT_EQ(At(3, 5), kWhite);
    // Vertical maps y to 39 - y: red 5 goes to 34 and grey 2 to 37.
    ASSERT_TRUE(host.Exec(kProcFlip, {"R", "Vertical"}));
    EXPECT_EQ(At(36, 34), kRed) << "the row order reversed";
    EXPECT_EQ(At(9, 37), kGrey);
    ASSERT_TRUE(host.Exec(kProcFlip, {"R", "Vertical"}));
    ASSERT_TRUE(host.Exec(kProcFlip, {"R", "Horizontal"}));
    EXPECT_EQ(host.Render("R"), before) << "each twice restores the picture";
}

// The cleaners on a colour picture: it becomes black and white, the specks go and the
// blot, larger than a speck, stays.
TEST_F(ProcessingActions, CleanersTakeSpecksOffAColourPicture)
{
    // Pairs an action with its parameters; each case re-creates the canvas and its picture so
    // neither cleaner sees the other's output.
    struct Case {
        Id id;
        std::vector<std::string> params;
    };
    const Case cases[] = {{kProcRemovePixel, {"R", "0", "3"}}, {kProcRemoveNoise, {"R", "False", "1"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(host.Exec(kCanvasCreate, {"R"})); // a fresh colour canvas
        ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"R", "40", "40", ""}));
        SpecksAndABlot();
        ASSERT_EQ(Colors(), "3");
        ASSERT_TRUE(host.Exec(c.id, c.params));
        EXPECT_EQ(Colors(), "2") << "black and white";
        // The three specks and the red dot are single pixels and must vanish to white; the blot's
        // nine pixels exceed group size 3, so its middle stays black.
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{5, 5}, {20, 30}, {33, 8}, {30, 30}})
            EXPECT_EQ(At(x, y), kWhite) << x << "," << y;
        EXPECT_EQ(At(11, 21), kBlack) << "the blot's middle";
    }
}

TEST_F(ProcessingActions, PixelRemovalWithGroupSizeZeroChangesNothing)
{
    // Group sizes 0 and -2 succeed, but the picture stays in colour and its render is unchanged.
    SpecksAndABlot();
    const auto before = host.Render("R");
    for (const char* size : {"0", "-2"}) {
        ASSERT_TRUE(host.Exec(kProcRemovePixel, {"R", "0", size})) << size;
        EXPECT_EQ(Colors(), "3") << size << ": still in colour";
        EXPECT_EQ(host.Render("R"), before) << size;
    }
}

TEST_F(ProcessingActions, ShadowRadiusOutOfRangeAddsNoShadowAndSucceeds)
{
    const std::string zoom = FitZoom();
    // Radii below 0 (comma or point) and above 1000 are all refused quietly: success, no growth,
    // no new colour.
    for (const char* radius : {"-1", "-0,5", "-0.5", "1000.5", "1001"}) {
        EXPECT_TRUE(host.Exec(kProcAddShadow, {"R", radius, "4", "4", "100", "0,0,0"})) << radius;
        EXPECT_EQ(FitZoom(), zoom) << radius << ": the picture did not grow";
        EXPECT_EQ(Colors(), "1") << radius;
    }
    // Radius 0 is accepted, and the 4-pixel offsets grow the picture, so the zoom changes.
    EXPECT_TRUE(host.Exec(kProcAddShadow, {"R", "0", "4", "4", "100", "0,0,0"})) << "the smallest radius";
    EXPECT_NE(FitZoom(), zoom);
}

} // namespace
