#include "base/Finding.h"

namespace ix::base {
namespace {

std::optional<Finding>& Slot()
{
    thread_local std::optional<Finding> slot;
    return slot;
}

// The 1-based number of the parameter that holds `value` exactly, else of one whose
// text the detail quotes (a file name in a file system's message); 0 when none does.
std::size_t ParameterOf(const std::vector<std::string>& params, const Finding& f)
{
    if (!f.value.empty()) {
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (params[i] == f.value) return i + 1;
        }
    }
    for (std::size_t i = 1; i < params.size(); ++i) {
        if (params[i].size() > 2 && f.detail.find(params[i]) != std::string::npos) return i + 1;
    }
    return 0;
}

// Built by appending: GCC 12's mingw build sees a false overlap in `"x" + std::string`.
std::string Quoted(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
}

// "parameter 2 ("abc")", or the value alone when no parameter holds it.
std::string Culprit(const std::vector<std::string>& params, const Finding& f)
{
    const std::size_t index = ParameterOf(params, f);
    if (index == 0) return f.value.empty() ? std::string() : Quoted(f.value);
    return "parameter " + std::to_string(index) + " " + Quoted(params[index - 1]);
}

std::string Tail(const std::string& culprit, std::string_view sentence)
{
    if (culprit.empty()) return std::string(sentence);
    return culprit + ": " + std::string(sentence);
}

} // namespace

bool IsNote(FindingKind kind) { return kind >= FindingKind::MissingFile; }

void RecordFinding(Finding finding)
{
    // A failure outranks a note made on the way to it.
    if (!Slot() || (IsNote(Slot()->kind) && !IsNote(finding.kind))) Slot() = std::move(finding);
}

void ClearFinding() { Slot().reset(); }

std::optional<Finding> TakeFinding()
{
    std::optional<Finding> taken = std::move(Slot());
    Slot().reset();
    return taken;
}

std::string ReasonSentence(std::string_view action, const std::vector<std::string>& params,
                           const std::optional<Finding>& finding)
{
    std::string line(action);
    line += " failed";
    if (!finding) return line + ".";
    const Finding& f = *finding;
    const std::string firstName = params.empty() ? std::string() : Quoted(params[0]);
    switch (f.kind) {
    case FindingKind::NoCanvas: return line + ": there is no canvas named " + firstName + ".";
    case FindingKind::NotRead: return line + ": " + Tail(Culprit(params, f), "cannot be read (" + f.detail + ").");
    case FindingKind::Refused: return line + ": " + Tail(Culprit(params, f), f.detail + ".");
    case FindingKind::LibraryError: return line + ": " + Tail(Culprit(params, f), "error: " + f.detail + ".");
    case FindingKind::MissingFile:
        return std::string(action) + " changed nothing: " + Tail(Culprit(params, f), "no such file.");
    case FindingKind::UnknownContent:
        return std::string(action) +
               " changed nothing: " + Tail(Culprit(params, f), "not a picture this build can read.");
    case FindingKind::UnknownKeyword:
        return std::string(action) + " changed nothing: " + Tail(Culprit(params, f), "not a known keyword.");
    case FindingKind::NoFormatForName:
        return std::string(action) +
               " wrote nothing: " + Tail(Culprit(params, f), "the extension names no format this build writes.");
    }
    return line + ".";
}

} // namespace ix::base
