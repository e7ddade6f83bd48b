// The table of the notes each action can leave: every row is played here against its
// action, so that the action reference (written from the table) promises no note the
// code does not leave; the dispatcher drops a note the table does not list.
#include "actions/ActionReasons.h"

#include "CanvasFixture.h"

#include "actions/ActionRegistry.h"
#include "base/Finding.h"
#include "boundary/Catalogue.h"
#include "gfx/codecs/PictureFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace ix::actions::test {
namespace {

namespace fs = std::filesystem;
using base::FindingKind;

// Scans ExecuteRows for the id and returns null when no row has it; Play calls the result without
// a check, so every id in kNoteCases needs an execute row.
ExecuteFunction ExecuteOf(std::int32_t id)
{
    for (const ExecuteRow& row : ExecuteRows())
        if (row.id == id) return row.execute;
    return nullptr;
}

// Gives the catalogue's parameter count for the id, or 0 when the catalogue has no row, in which
// case Play pads nothing.
std::size_t ParameterCountOf(std::int32_t id)
{
    for (const boundary::CatalogueRow& row : boundary::CatalogueRows())
        if (row.id == id) return static_cast<std::size_t>(row.ParameterCount());
    return 0;
}

// One play of a note row: the action's other parameters hold values it reads well, the
// row's parameter the value at fault ("@" stands for it).
struct NoteCase {
    // The action id, as it appears in ExecuteRows and NoteRows.
    std::int32_t id;
    FindingKind kind;
    // Counts from 1, and parameter 1 is the canvas name that Play adds. So "@" sits at
    // params[parameter - 2]: for {26, DefaultColour, 3, {"2", "@", ...}} that is index 1.
    int parameter;
    std::vector<std::string> params; // from parameter 2 on
};

// Each test gets a per-process folder holding a text file that is no picture and an 8×8 grey BMP,
// plus a 40×30 canvas picture for the actions to work on.
class ActionReasons : public CanvasFixture {
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        // The process id in the name keeps test processes that run side by side from sharing, or
        // removing, each other's folder.
        folder_ = fs::temp_directory_path() / ("ixreasons-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        // An existing file that holds no picture; Bad hands it out for UnknownContent.
        std::ofstream(folder_ / "words.txt") << "just some words";
        // The saved BMP is what "%mask" becomes in With; if the save fails, ASSERT ends this
        // test's setup here.
        ASSERT_TRUE(gfx::codecs::SaveByFileName((folder_ / "mask.bmp").string(),
                                                gfx::Picture({8, 8}, gfx::Color::FromRgb(128, 128, 128))));
        SetPicture({40, 30}, gfx::Color::FromRgb(90, 140, 230));
    }
    void TearDown() override
    {
        std::error_code error;
        // The error_code overload reports a failed removal in `error` instead of throwing, so
        // CanvasFixture::TearDown below still runs.
        fs::remove_all(folder_, error);
        CanvasFixture::TearDown();
    }

    // Maps each note kind to a value that should make an action leave it: a path that does not
    // exist, a file that is not a picture, a word no action knows, or a name whose extension has
    // no format.
    std::string Bad(FindingKind kind) const
    {
        switch (kind) {
        case FindingKind::MissingFile: return (folder_ / "missing.png").string();
        case FindingKind::UnknownContent: return (folder_ / "words.txt").string();
        case FindingKind::UnknownKeyword: return "NoSuchWord";
        case FindingKind::NoFormatForName: return (folder_ / "out.xyz").string();
        // Covers every colour kind and SkippedStep. For action 83, "blue" takes the place of the
        // number "4" or of the colour; the pen test below shows that "blue" is read as no colour.
        default: return "blue";
        }
    }

    // Plays `params` (parameter 1 added) on the canvas; the action's result.
    static bool Play(std::int32_t id, std::vector<std::string> params)
    {
        // Parameter 1 is always the canvas "Pic", so the cases list only parameters from 2 on.
        params.insert(params.begin(), "Pic");
        // Pads with empty strings up to the catalogue's count and never shortens. For example,
        // {"Pic", "@"} against a count of 4 becomes {"Pic", "@", "", ""}.
        params.resize(std::max(params.size(), ParameterCountOf(id)));
        // Clears any earlier note, so the TakeFinding after a play sees only what this play left.
        base::ClearFinding();
        return ExecuteOf(id)(params);
    }

    // The case's parameters with `value` at fault and the mask file ("%mask") in place.
    std::vector<std::string> With(const NoteCase& c, const std::string& value) const
    {
        std::vector<std::string> params = c.params;
        // Replaces every element equal to "@"; each case holds one. With(c, "") makes the
        // parameter at fault empty.
        std::replace(params.begin(), params.end(), std::string("@"), value);
        // Only the case for action 91 uses "%mask", so that the action gets a real picture file
        // and its note comes from parameter 3.
        std::replace(params.begin(), params.end(), std::string("%mask"), (folder_ / "mask.bmp").string());
        return params;
    }

    fs::path folder_;
};

// Rows must follow NoteRows in the same order, because the first test compares (id, kind,
// parameter) element by element. Where a case leaves an earlier parameter empty, as in {6, ...,
// {"", "@"}}, the note comes from the parameter at fault alone.
const std::vector<NoteCase> kNoteCases = {
    {4, FindingKind::UnknownKeyword, 2, {"@"}},
    {5, FindingKind::DefaultColour, 2, {"@", "Chessboard"}},
    {5, FindingKind::UnknownKeyword, 3, {"0,0,0", "@"}},
    {6, FindingKind::MissingFile, 2, {"@", "Tile"}},
    {6, FindingKind::UnknownKeyword, 3, {"", "@"}},
    {7, FindingKind::DefaultColour, 2, {"@", "True", ""}},
    {7, FindingKind::UnknownKeyword, 3, {"0,0,0", "@", ""}},
    {8, FindingKind::DefaultColour, 2, {"@", "True", ""}},
    {8, FindingKind::UnknownKeyword, 3, {"0,0,0", "@", ""}},
    {9, FindingKind::ColourKept, 2, {"@", "False"}},
    {9, FindingKind::UnknownKeyword, 3, {"0,0,0", "@"}},
    {10, FindingKind::ColourKept, 2, {"@", "False"}},
    {10, FindingKind::UnknownKeyword, 3, {"0,0,0", "@"}},
    {12, FindingKind::UnknownKeyword, 2, {"@"}},
    {14, FindingKind::UnknownKeyword, 2, {"@"}},
    {17, FindingKind::UnknownKeyword, 2, {"@"}},
    {18, FindingKind::UnknownKeyword, 2, {"@", "300"}},
    {19, FindingKind::ColourKept, 2, {"@"}},
    {21, FindingKind::DefaultColour, 2, {"@"}},
    {22, FindingKind::DefaultColour, 2, {"@", "4"}},
    {23, FindingKind::ColourForTool, 2, {"@"}},
    {25, FindingKind::DefaultColour, 2, {"@", "Dash", "2"}},
    {25, FindingKind::UnknownKeyword, 3, {"0,0,0", "@", "2"}},
    {26, FindingKind::DefaultColour, 3, {"2", "@", "Solid", "Solid", "255,220,0"}},
    {26, FindingKind::UnknownKeyword, 4, {"2", "0,0,0", "@", "Solid", "255,220,0"}},
    {26, FindingKind::UnknownKeyword, 5, {"2", "0,0,0", "Solid", "@", "255,220,0"}},
    {26, FindingKind::DefaultColour, 6, {"2", "0,0,0", "Solid", "Solid", "@"}},
    {27, FindingKind::DefaultColour, 3, {"2", "@", "Solid", "Solid", "255,220,0"}},
    {27, FindingKind::UnknownKeyword, 4, {"2", "0,0,0", "@", "Solid", "255,220,0"}},
    {27, FindingKind::UnknownKeyword, 5, {"2", "0,0,0", "Solid", "@", "255,220,0"}},
    {27, FindingKind::DefaultColour, 6, {"2", "0,0,0", "Solid", "Solid", "@"}},
    {28, FindingKind::DefaultColour, 2, {"@", "Solid"}},
    {28, FindingKind::UnknownKeyword, 3, {"0,0,0", "@"}},
    {29, FindingKind::ColourForTool, 2, {"@", "10", "5"}},
    {37, FindingKind::DefaultColour, 3, {"14", "@", "255,0,255", "RadialC"}},
    {37, FindingKind::DefaultColour, 4, {"14", "255,255,0", "@", "RadialC"}},
    {37, FindingKind::UnknownKeyword, 5, {"14", "255,255,0", "255,0,255", "@"}},
    {38, FindingKind::ColourForTool, 7, {"Circle", "16", "True", "160", "Normal", "@"}},
    {42, FindingKind::UnknownKeyword, 2, {"@"}},
    {49, FindingKind::DefaultColour, 2, {"@"}},
    {53, FindingKind::DefaultColour, 3, {"128", "@", "255,255,255"}},
    {53, FindingKind::DefaultColour, 4, {"128", "0,0,0", "@"}},
    {61, FindingKind::DefaultColour, 3, {"5", "@", "255,255,255", "True"}},
    {61, FindingKind::DefaultColour, 4, {"5", "0,0,0", "@", "True"}},
    {61, FindingKind::UnknownKeyword, 5, {"5", "0,0,0", "255,255,255", "@"}},
    {62, FindingKind::DefaultColour, 2, {"@", "255,255,255"}},
    {62, FindingKind::DefaultColour, 3, {"0,0,0", "@"}},
    {64, FindingKind::UnknownKeyword, 2, {"@"}},
    {65, FindingKind::UnknownKeyword, 2, {"@"}},
    {66, FindingKind::UnknownKeyword, 2, {"@", "80", "60"}},
    {67, FindingKind::UnknownKeyword, 2, {"@", "True"}},
    {67, FindingKind::UnknownKeyword, 3, {"Miniature1", "@"}},
    {68, FindingKind::UnknownKeyword, 2, {"@", "label"}},
    {69, FindingKind::UnknownKeyword, 2, {"@", "Sub1"}},
    {70, FindingKind::UnknownKeyword, 2, {"@", ""}},
    {70, FindingKind::MissingFile, 3, {"Miniature1", "@"}},
    {70, FindingKind::UnknownContent, 3, {"Miniature1", "@"}},
    {78, FindingKind::UnknownKeyword, 2, {"@", "1"}},
    {81, FindingKind::UnknownKeyword, 2, {"@"}},
    {83, FindingKind::SkippedStep, 2, {"@", "6", "6", "80", "0,0,0"}},
    {83, FindingKind::SkippedStep, 6, {"4", "6", "6", "80", "@"}},
    {91, FindingKind::UnknownKeyword, 3, {"0", "@", "%mask"}},
    {92, FindingKind::UnknownKeyword, 2, {"@", "32", "24"}},
    {99, FindingKind::UnknownKeyword, 2, {"@"}},
    {101, FindingKind::UnknownKeyword, 2, {"@"}},
    {106, FindingKind::UnknownKeyword, 2, {"@"}},
    {108, FindingKind::MissingFile, 2, {"@"}},
    {108, FindingKind::UnknownContent, 2, {"@"}},
    {109, FindingKind::MissingFile, 2, {"@"}},
    {109, FindingKind::UnknownContent, 2, {"@"}},
    {110, FindingKind::NoFormatForName, 2, {"@"}},
    {111, FindingKind::NoFormatForName, 2, {"@"}},
};

TEST_F(ActionReasons, EveryListedNoteIsPlayedHere)
{
    // Compares vectors of tuples, so a missing, extra or reordered row fails the same way.
    std::vector<std::tuple<std::int32_t, FindingKind, int>> listed, played;
    for (const NoteRow& row : NoteRows()) listed.emplace_back(row.id, row.kind, row.parameter);
    for (const NoteCase& c : kNoteCases) played.emplace_back(c.id, c.kind, c.parameter);
    EXPECT_EQ(listed, played);
}

TEST_F(ActionReasons, EveryListedNoteIsLeftOnItsParameterAndTheActionSucceeds)
{
    for (const NoteCase& c : kNoteCases) {
        // The same value goes into the parameters and is expected back verbatim as finding->value.
        const std::string bad = Bad(c.kind);
        std::vector<std::string> params = With(c, bad);
        // A note is not a failure: the action still returns true.
        EXPECT_TRUE(Play(c.id, params)) << c.id;
        const std::optional<base::Finding> finding = base::TakeFinding();
        ASSERT_TRUE(finding.has_value()) << c.id << " parameter " << c.parameter;
        EXPECT_EQ(finding->kind, c.kind) << c.id;
        EXPECT_EQ(finding->value, bad) << c.id;
        // `params` is the caller's copy, and Play added "Pic" only to its own copy. Adding it here
        // makes ReasonSentence count parameters the way the action saw them.
        params.insert(params.begin(), "Pic");
        const std::string sentence = base::ReasonSentence("ixAction", params, finding);
        // The sentence must quote the parameter by number and value; for {21, DefaultColour, 2} it
        // contains: parameter 2 "blue".
        EXPECT_NE(sentence.find("parameter " + std::to_string(c.parameter) + " \"" + bad + "\""), std::string::npos)
            << sentence;
    }
}

// A colour the action reads well, or none given, is nothing to note; nor is a keyword
// left empty.
TEST_F(ActionReasons, AGoodOrEmptyColourOrAnEmptyKeywordLeavesNoNote)
{
    for (const NoteCase& c : kNoteCases) {
        // Kinds other than colours and keywords (files, formats, skipped steps) get no good
        // values, so the inner loop skips them.
        std::vector<const char*> good;
        if (c.kind == FindingKind::DefaultColour || c.kind == FindingKind::ColourKept ||
            c.kind == FindingKind::ColourForTool)
            good = {"10,20,30", " 1 , 2 , 3 ", ""};
        else if (c.kind == FindingKind::UnknownKeyword)
            good = {""};
        for (const char* text : good) {
            // Only the parameter at fault changes; the case's other parameters stay the good ones
            // from the table.
            EXPECT_TRUE(Play(c.id, With(c, text))) << c.id;
            EXPECT_FALSE(base::TakeFinding().has_value())
                << c.id << " parameter " << c.parameter << " \"" << text << "\"";
        }
    }
}

// Keywords the action knows, in the cases the table above leaves out, are nothing to note;
// "DashDotDot", a pen style, is none of the line's.
TEST_F(ActionReasons, KnownKeywordsLeaveNoNote)
{
    // Pairs an action id with parameters from 2 on, each holding a keyword the action reads.
    const std::vector<std::pair<std::int32_t, std::vector<std::string>>> known = {
        {4, {"TRUE"}},          {6, {"", "Stretch"}},
        {18, {"Width", "300"}}, {42, {"Global"}},
        {42, {"Exclusive"}},    {64, {"Miniature5"}},
        {81, {"Vertical"}},     {99, {"Up"}},
        {106, {"Luminosity"}},  {25, {"0,0,0", "DashDot", "1"}},
    };
    for (const auto& [id, params] : known) {
        EXPECT_TRUE(Play(id, params)) << id;
        EXPECT_FALSE(base::TakeFinding().has_value()) << id << " " << params[0];
    }
    // "DashDotDot" for action 25 must leave UnknownKeyword, and the pen style is checked to be
    // Solid afterwards.
    EXPECT_TRUE(Play(25, {"0,0,0", "DashDotDot", "1"}));
    const std::optional<base::Finding> finding = base::TakeFinding();
    ASSERT_TRUE(finding.has_value());
    EXPECT_EQ(finding->kind, FindingKind::UnknownKeyword);
    EXPECT_EQ(canvas->Surface().pen.style, gfx::PenStyle::Solid);
}

TEST_F(ActionReasons, ABadColourStillGivesTheDefault)
{
    // Setting blue first makes the next check meaningful: after "blue" the pen must be black, the
    // default, not the blue that was kept.
    ASSERT_TRUE(Play(21, {"0,0,255"}));
    ASSERT_TRUE(Play(21, {"blue"}));
    EXPECT_EQ(canvas->Surface().pen.color, gfx::colors::Black);
    const std::optional<base::Finding> finding = base::TakeFinding();
    ASSERT_TRUE(finding.has_value());
    // Checks the whole sentence: the kind's wording, the quoted parameter and the value used
    // instead.
    EXPECT_EQ(base::ReasonSentence("ixCanvasPen", {"Pic", "blue"}, finding),
              "ixCanvasPen used a default: parameter 2 \"blue\": not a colour (red,green,blue); 0,0,0 instead.");
}

TEST_F(ActionReasons, AShadowWithABadColourIsSkippedAndNamesTheColour)
{
    // The size before and after is the test's sign that the shadow step did not run.
    const gfx::Size before = Current().Dimensions();
    // The semicolons leave "0;0;0" as a single item, so the colour cannot be read and the step is
    // skipped.
    ASSERT_TRUE(Play(83, {"4", "6", "6", "80", "0;0;0"}));
    EXPECT_EQ(Current().Dimensions(), before);
    const std::optional<base::Finding> finding = base::TakeFinding();
    ASSERT_TRUE(finding.has_value());
    EXPECT_EQ(base::ReasonSentence("ixProcAddShadow", {"Pic", "4", "6", "6", "80", "0;0;0"}, finding),
              "ixProcAddShadow changed nothing: parameter 6 \"0;0;0\": cannot be read (colour needs three items).");
}

TEST(ActionReasonsTable, ANoteNotListedForTheActionIsDropped)
{
    const base::Finding keyword{FindingKind::UnknownKeyword, "NoSuchWord", {}};
    // Listed keeps a finding only when the action's table lists its kind for that action.
    EXPECT_TRUE(Listed(14, keyword).has_value());  // ixCanvasSetCursor lists it
    EXPECT_FALSE(Listed(21, keyword).has_value()); // ixCanvasPen does not
    // With no finding, nothing is returned.
    EXPECT_FALSE(Listed(21, std::nullopt).has_value());
    // A failure is never dropped.
    const base::Finding refused{FindingKind::Refused, {}, "cannot open x"};
    // Refused passes whatever the action's table lists.
    EXPECT_TRUE(Listed(21, refused).has_value());
}

TEST(ActionReasonsTable, OwnFalseWhenForTheActionsOutsideTheCanvasFrame)
{
    // FalseWhen gives the sentence for an action returning false.
    EXPECT_EQ(FalseWhen(2), "no canvas has that name.");
    // Ids 1 and 21 give different sentences, while ids 93 and 95 share one.
    EXPECT_NE(FalseWhen(1), FalseWhen(21));
    EXPECT_EQ(FalseWhen(93), FalseWhen(95));
    // Action 21's sentence names parameter 1, the canvas name.
    EXPECT_NE(FalseWhen(21).find("parameter 1"), std::string_view::npos);
}

} // namespace
} // namespace ix::actions::test
