// Finding: why the action that is running failed, or why it succeeded without changing
// anything, kept as plain facts for the failure log. Actions and their frame only record
// facts here; the sentence an author reads is made in one place, `ReasonSentence`.
//
// The host calls one action at a time on its one thread; the record belongs to that
// thread and holds the first finding of the running action (the first is the cause, what
// follows is consequence). The dispatcher clears it before and takes it after each call.
#pragma once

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
    // Notes: the action answers True but changed nothing.
    MissingFile,     // a file to load does not exist
    UnknownContent,  // a file holds nothing this build recognises
    UnknownKeyword,  // a keyword not in the action's list
    NoFormatForName, // a file name whose extension names no format written
};

struct Finding {
    FindingKind kind = FindingKind::LibraryError;
    std::string value;  // the text at fault, as given, when known
    std::string detail; // the refusing party's own words, when any
};

bool IsNote(FindingKind kind);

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
