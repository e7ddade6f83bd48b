#include "host/ControlList.h"
#include "host/ScriptError.h"
#include "host/Words.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace ix::host {
namespace {

// A page of the effects dialog after "Wave" was chosen: the Contrast page's field is
// still in the tree but hidden.
ControlList WavePage()
{
    // Fields in order: name, kind, place as left, top, width and height, shown, enabled, text,
    // value and items.
    ListedControl list{"EffectList", ControlKind::Combo,  {8, 8, 150, 21}, true, true, "Wave",
                       "6",          {"Contrast", "Wave"}};
    ListedControl amplitude{"Amplitude", ControlKind::Spin, {170, 30, 60, 21}, true, true, "10", "10", {}};
    // ContrastValue has Amplitude's place but is hidden, so both Shown and See have to leave it
    // out.
    ListedControl contrast{"ContrastValue", ControlKind::Spin, {170, 30, 60, 21}, false, true, "0", "0", {}};
    ListedControl caption{"AmplitudeLabel", ControlKind::Label, {170, 12, 70, 13}, true, true, "Amplitude", "", {}};
    // A visible control without a name: no Shown result ever asks for it, though the listing still
    // has a line for it.
    ListedControl unnamed{"", ControlKind::Label, {0, 0, 10, 10}, true, true, "x", "", {}};
    return {list, amplitude, contrast, caption, unnamed};
}

FormStep Step(FormStep::Kind kind, std::vector<std::string> args)
{
    FormStep s;
    s.kind = kind;
    s.line = 7;
    s.args = std::move(args);
    return s;
}

TEST(ControlList, ShownHoldsOnlyForExactlyTheVisibleNamedControls)
{
    const ControlList list = WavePage();
    // An empty result means the check holds; a string describes what failed.
    EXPECT_FALSE(CheckShown(list, {"EffectList", "Amplitude", "AmplitudeLabel"}));
    EXPECT_FALSE(CheckShown(list, {"AmplitudeLabel", "EffectList", "Amplitude"})); // any order
    struct Case {
        std::vector<std::string> names;
        const char* failure;
    };
    // An extra visible control gives "shown besides", and a name that is hidden or not there gives
    // "not shown". With nothing expected, every visible named control is listed in list order.
    const Case cases[] = {
        {{"EffectList", "Amplitude"}, "shown besides: AmplitudeLabel"},
        {{"EffectList", "Amplitude", "AmplitudeLabel", "ContrastValue"}, "not shown: ContrastValue"},
        {{"EffectList", "Amplitude", "AmplitudeLabel", "Phase"}, "not shown: Phase"},
        {{}, "shown besides: EffectList Amplitude AmplitudeLabel"},
    };
    // value_or turns success into "holds" so that it can be compared with the expected text.
    for (const Case& c : cases) EXPECT_EQ(CheckShown(list, c.names).value_or("holds"), c.failure);
}

TEST(ControlList, SeeChecksVisibilityKindPlaceAndText)
{
    const ControlList list = WavePage();
    // The kind matches whatever its case, and the fourth word, the shown text, is optional.
    EXPECT_FALSE(CheckSee(list, {"Amplitude", "spin", "170,30,60,21"}, 1));
    EXPECT_FALSE(CheckSee(list, {"EffectList", "COMBO", "8,8,150,21", "Wave"}, 1));
    struct Case {
        std::vector<std::string> args;
        const char* failure;
    };
    const Case cases[] = {
        {{"Phase", "spin", "0,0,1,1"}, "the dialog has no control Phase"},
        {{"ContrastValue", "spin", "170,30,60,21"}, "ContrastValue is not shown"},
        {{"Amplitude", "edit", "170,30,60,21"}, "Amplitude is a spin, expected a edit"},
        {{"Amplitude", "spin", "170,30,61,21"}, "Amplitude is at 170,30,60,21, expected 170,30,61,21"},
        {{"Amplitude", "spin", "171,30,60,21"}, "Amplitude is at 170,30,60,21, expected 171,30,60,21"},
        {{"EffectList", "combo", "8,8,150,21", "Contrast"}, "EffectList shows \"Wave\", expected \"Contrast\""},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckSee(list, c.args, 1).value_or("holds"), c.failure);
    // A place with three or five numbers, a negative size or letters is a ScriptError, not a
    // failed check; negative positions pass, as ReadPlace below shows.
    for (const char* place : {"1,2,3", "1,2,3,-4", "a,b,c,d", "1,2,3,4,5"})
        EXPECT_THROW(CheckSee(list, {"Amplitude", "spin", place}, 1), ScriptError) << place;
    // An unknown kind is also a ScriptError.
    EXPECT_THROW(CheckSee(list, {"Amplitude", "slider", "170,30,60,21"}, 1), ScriptError);
}

TEST(ControlList, ListingIsOneTabSeparatedLineAControl)
{
    ControlList list = WavePage();
    // Each tab, CR and LF becomes a space, which gives "Two lines  of text" with two spaces where
    // CR LF stood.
    list[3].text = "Two\tlines\r\nof text"; // breaks and tabs would split the line
    const std::string text = ListingText(list);
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "# name\tkind\tplace\tshown\tenabled\ttext\tvalue\titems");
    std::getline(lines, line);
    EXPECT_EQ(line, "EffectList\tcombo\t8,8,150,21\tshown\tenabled\tWave\t6\tContrast|Wave");
    std::getline(lines, line);
    // Skips the Amplitude line.
    std::getline(lines, line);
    // A hidden control is still listed, marked hidden; an empty items field leaves a trailing tab.
    EXPECT_EQ(line, "ContrastValue\tspin\t170,30,60,21\thidden\tenabled\t0\t0\t");
    std::getline(lines, line);
    EXPECT_EQ(line, "AmplitudeLabel\tlabel\t170,12,70,13\tshown\tenabled\tTwo lines  of text\t\t");
    int count = 0;
    for (char c : text) count += c == '\n';
    // The header plus five controls, the unnamed one included, gives six lines, each ending in a
    // newline.
    EXPECT_EQ(count, 6);
}

TEST(ControlList, StepsReportFailuresWithTheirLine)
{
    const ControlList list = WavePage();
    std::vector<std::string> failures;
    // The valid See step adds nothing, so Shown, the malformed place and the unwritable path give
    // three failures.
    PlayListStep(Step(FormStep::Kind::Shown, {"EffectList"}), list, failures);
    PlayListStep(Step(FormStep::Kind::See, {"Amplitude", "spin", "170,30,60,21"}), list, failures);
    // The ScriptError from "1,2" is caught and stored with its line instead of being thrown.
    PlayListStep(Step(FormStep::Kind::See, {"Amplitude", "spin", "1,2"}), list, failures);
    PlayListStep(Step(FormStep::Kind::Controls, {"/nonexistent-folder/list.txt"}), list, failures);
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_EQ(failures[0], "line 7: shown besides: Amplitude AmplitudeLabel");
    // rfind at position 0 tests only the prefix, since the message goes on after it.
    EXPECT_EQ(failures[1].rfind("line 7: `1,2` is not a place", 0), 0u) << failures[1];
    EXPECT_EQ(failures[2], "line 7: cannot write /nonexistent-folder/list.txt");

    const std::string path = ::testing::TempDir() + "controls.txt";
    failures.clear();
    PlayListStep(Step(FormStep::Kind::Controls, {path}), list, failures);
    EXPECT_TRUE(failures.empty());
    std::ifstream in(path);
    std::stringstream written;
    written << in.rdbuf();
    // The file holds exactly the listing text.
    EXPECT_EQ(written.str(), ListingText(list));
    // The file is removed so that a later run starts without it.
    std::remove(path.c_str());
}

TEST(Words, ReadsPlaces)
{
    // A negative left and a zero height are both accepted.
    const Bounds b = ReadPlace("-3,4,50,0", 1);
    EXPECT_EQ(b.left, -3);
    EXPECT_EQ(b.top, 4);
    EXPECT_EQ(b.width, 50);
    EXPECT_EQ(b.height, 0);
}

} // namespace
} // namespace ix::host
