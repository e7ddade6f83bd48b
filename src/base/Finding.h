// Finding: why the action that is running failed, or why it succeeded without changing
// anything, kept as plain facts for the failure log. Actions and their frame only record
// facts here; the sentence an author reads is made in one place, `ReasonSentence`, from
// the row of its kind in `kFindingRows`, and the action reference describes each kind
// with the same row, so that what the log says and what the reference promises agree.
//
// The host calls one action at a time on its one thread; the record belongs to that
// thread and holds the first finding of the running action (the first is the cause, what
// follows is consequence). The dispatcher clears it before and takes it after each call.
#pragma once

#include "base/RowTable.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ix::base {

enum class FindingKind {
    // Failures: the action answers False.
    NoCanvas,     // no canvas of the name in parameter 1
    NotRead,      // a strict reading failed; detail says what was expected
    Refused,      // an operation refused its input (file, size, format, decoder); detail is its word
    LibraryError, // anything else thrown; detail is its message
    // Notes: the action answers True but changed nothing, or not what was asked.
    MissingFile,     // a file to load does not exist
    UnknownContent,  // a file holds nothing this build recognises
    UnknownKeyword,  // a keyword not in the action's list
    NoFormatForName, // a file name whose extension names no format written
    DefaultColour,   // a colour text not read; detail is the default used instead
    ColourKept,      // a colour text not read; what it was for keeps its colour
    ColourForTool,   // a colour text stored for a tool that will not be able to read it
    SkippedStep,     // a reading failed and the action skipped that step; detail says what was expected
};

// How the log and the reference word a kind. The sentence is "ACTION OUTCOME: CULPRIT:
// REASON.", where "{}" in the reason stands for the finding's detail, and in the
// reference for `detailInReference`.
struct FindingRow {
    FindingKind kind;
    std::string_view outcome;
    std::string_view reason;
    std::string_view detailInReference;
};

inline constexpr std::array<FindingRow, 12> kFindingRows = {{
    {FindingKind::NoCanvas, "failed", "there is no canvas named {}", "\"…\""},
    {FindingKind::NotRead, "failed", "cannot be read ({})", "what was wanted"},
    {FindingKind::Refused, "failed", "{}",
     "the words of what refused: a file that cannot be opened, read or written, a size past the memory ceiling, "
     "a decoder, a format this build does not write"},
    {FindingKind::LibraryError, "failed", "error: {}", "the message of a library or of the window system"},
    {FindingKind::MissingFile, "changed nothing", "no such file", ""},
    {FindingKind::UnknownContent, "changed nothing", "not a picture this build can read", ""},
    {FindingKind::UnknownKeyword, "ignored a keyword", "not one it knows", ""},
    {FindingKind::NoFormatForName, "wrote nothing", "the extension names no format this build writes", ""},
    {FindingKind::DefaultColour, "used a default", "not a colour (red,green,blue); {} instead", "the default"},
    {FindingKind::ColourKept, "kept the colour", "not a colour (red,green,blue)", ""},
    {FindingKind::ColourForTool, "stored a colour the tool cannot use", "not a colour (red,green,blue)", ""},
    {FindingKind::SkippedStep, "changed nothing", "cannot be read ({})", "what was wanted"},
}};
static_assert(InValueOrder(kFindingRows, &FindingRow::kind));

const FindingRow& RowOf(FindingKind kind);
bool IsNote(FindingKind kind);

// The reason of a row as the reference shows it: "{}" replaced by its detail there.
std::string ReasonInReference(const FindingRow& row);

struct Finding {
    FindingKind kind = FindingKind::LibraryError;
    std::string value;  // the text at fault, as given, when known
    std::string detail; // the refusing party's own words, when any
};

// Keeps `finding` unless the running action has recorded one already (a failure replaces
// a note).
void RecordFinding(Finding finding);
// Forgets what the last action left.
void ClearFinding();
// The running action's finding, cleared.
std::optional<Finding> TakeFinding();

// The short English sentence for a failed (`finding` empty: nothing known) or noted
// action: it names the action, the parameter holding the value at fault and the value.
std::string ReasonSentence(std::string_view action, const std::vector<std::string>& params,
                           const std::optional<Finding>& finding);

} // namespace ix::base
