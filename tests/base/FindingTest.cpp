// The sentences of the failure log, one per kind of finding, built from the kinds' rows.
#include "base/Finding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ix::base {
namespace {

// One expected sentence: the finding, the parameters the action was called with, and the full text
// ReasonSentence must build from them.
struct SentenceCase {
    Finding finding;
    std::vector<std::string> params;
    const char* sentence;
};

TEST(ReasonSentence, NamesTheActionTheParameterAndTheValueForEveryKind)
{
    // The parameter number is the 1-based position of the parameter equal to the finding's value:
    // "two" is third in {"I", "7", "two"}, so "parameter 3"; a Refused finding with no value finds
    // parameter 2 through the file name "/x/out.png" quoted in its detail.
    const std::vector<SentenceCase> cases = {
        {{FindingKind::NoCanvas, "Imgae1", {}},
         {"Imgae1", "200"},
         "ixAct failed: there is no canvas named \"Imgae1\"."},
        {{FindingKind::NotRead, "two", "not an integer"},
         {"I", "7", "two"},
         "ixAct failed: parameter 3 \"two\": cannot be read (not an integer)."},
        // A refusal that quotes a file name is laid on the parameter holding it.
        {{FindingKind::Refused, {}, "cannot create /x/out.png: No such file or directory"},
         {"I", "/x/out.png"},
         "ixAct failed: parameter 2 \"/x/out.png\": cannot create /x/out.png: No such file or directory."},
        {{FindingKind::LibraryError, {}, "boom"}, {"I"}, "ixAct failed: error: boom."},
        {{FindingKind::MissingFile, "a.png", {}},
         {"I", "a.png"},
         "ixAct changed nothing: parameter 2 \"a.png\": no such file."},
        {{FindingKind::UnknownContent, "w.txt", {}},
         {"I", "w.txt"},
         "ixAct changed nothing: parameter 2 \"w.txt\": not a picture this build can read."},
        {{FindingKind::UnknownKeyword, "Stripes", {}},
         {"I", "0,0,0", "Stripes"},
         "ixAct ignored a keyword: parameter 3 \"Stripes\": not one it knows."},
        {{FindingKind::NoFormatForName, "o.xyz", {}},
         {"I", "o.xyz"},
         "ixAct wrote nothing: parameter 2 \"o.xyz\": the extension names no format this build writes."},
        {{FindingKind::DefaultColour, "blue", "255,255,255"},
         {"I", "5", "0,0,0", "blue"},
         "ixAct used a default: parameter 4 \"blue\": not a colour (red,green,blue); 255,255,255 instead."},
        {{FindingKind::ColourKept, "blue", {}},
         {"I", "blue"},
         "ixAct kept the colour: parameter 2 \"blue\": not a colour (red,green,blue)."},
        {{FindingKind::ColourForTool, "1;2;3", {}},
         {"I", "1;2;3"},
         "ixAct stored a colour the tool cannot use: parameter 2 \"1;2;3\": not a colour (red,green,blue)."},
        {{FindingKind::SkippedStep, "four", "not a number"},
         {"I", "four", "6"},
         "ixAct changed nothing: parameter 2 \"four\": cannot be read (not a number)."},
        // A value no parameter holds is quoted alone.
        {{FindingKind::ColourKept, "red", {}},
         {"I", "x"},
         "ixAct kept the colour: \"red\": not a colour (red,green,blue)."},
    };
    // Each sentence starts with the action name and a verb phrase chosen by the kind, such as
    // "failed" or "changed nothing".
    for (const SentenceCase& c : cases) EXPECT_EQ(ReasonSentence("ixAct", c.params, c.finding), c.sentence);
    // Without a finding only the action name and "failed" remain.
    EXPECT_EQ(ReasonSentence("ixAct", {"I"}, std::nullopt), "ixAct failed.");
}

TEST(FindingRows, NotesFollowFailuresAndTheReferenceFillsTheDetail)
{
    for (const FindingRow& row : kFindingRows) {
        // Notes are exactly the kinds from MissingFile onward in the enum's order, so a new kind's
        // place in FindingKind decides whether it counts as a note.
        EXPECT_EQ(IsNote(row.kind), row.kind >= FindingKind::MissingFile);
        // A reason that takes a detail says in the reference what stands there.
        EXPECT_EQ(row.reason.find("{}") != std::string_view::npos, !row.detailInReference.empty()) << row.reason;
        // The reference text must have every "{}" filled.
        EXPECT_EQ(ReasonInReference(row).find("{}"), std::string::npos);
    }
    // In a sentence the finding's detail fills "{}" (255,255,255 above); in the reference the
    // row's detailInReference text does.
    EXPECT_EQ(ReasonInReference(RowOf(FindingKind::DefaultColour)),
              "not a colour (red,green,blue); the default instead");
}

TEST(RecordFinding, TheFirstCountsButAFailureOutranksANote)
{
    // Cleared first, since a finding left from earlier code would otherwise decide which one
    // counts.
    ClearFinding();
    RecordFinding({FindingKind::DefaultColour, "blue", "0,0,0"});
    RecordFinding({FindingKind::UnknownKeyword, "X", {}});
    // The first note stays against the later UnknownKeyword note, and taking it leaves nothing
    // recorded.
    ASSERT_EQ(TakeFinding()->kind, FindingKind::DefaultColour);
    EXPECT_FALSE(TakeFinding().has_value());

    RecordFinding({FindingKind::DefaultColour, "blue", "0,0,0"});
    RecordFinding({FindingKind::Refused, {}, "no"});
    RecordFinding({FindingKind::LibraryError, {}, "later"});
    // Refused replaces the earlier note, but the later LibraryError does not replace Refused.
    EXPECT_EQ(TakeFinding()->kind, FindingKind::Refused);
}

} // namespace
} // namespace ix::base
