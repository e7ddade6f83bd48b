#include "base/Finding.h"

namespace ix::base {
namespace {

// The finding the current action has left so far, per thread: the host calls on one thread,
// and a worker never records one.
std::optional<Finding>& PendingFinding()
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

// `reason` with its "{}" replaced by `detail`.
std::string Filled(std::string_view reason, std::string_view detail)
{
    const std::size_t at = reason.find("{}");
    if (at == std::string_view::npos) return std::string(reason);
    std::string filled(reason.substr(0, at));
    filled.append(detail);
    filled.append(reason.substr(at + 2));
    return filled;
}

} // namespace

const FindingRow& RowOf(FindingKind kind) { return kFindingRows[static_cast<std::size_t>(kind)]; }

bool IsNote(FindingKind kind) { return kind >= FindingKind::MissingFile; }

std::string ReasonInReference(const FindingRow& row) { return Filled(row.reason, row.detailInReference); }

void RecordFinding(Finding finding)
{
    // A failure outranks a note made on the way to it.
    if (!PendingFinding() || (IsNote(PendingFinding()->kind) && !IsNote(finding.kind)))
        PendingFinding() = std::move(finding);
}

void ClearFinding() { PendingFinding().reset(); }

std::optional<Finding> TakeFinding()
{
    std::optional<Finding> taken = std::move(PendingFinding());
    PendingFinding().reset();
    return taken;
}

std::string ReasonSentence(std::string_view action, const std::vector<std::string>& params,
                           const std::optional<Finding>& finding)
{
    std::string line(action);
    if (!finding) return line + " failed.";
    const Finding& f = *finding;
    const FindingRow& row = RowOf(f.kind);
    line += ' ';
    line += row.outcome;
    line += ": ";
    // The missing canvas is named by parameter 1 in the reason itself.
    if (f.kind == FindingKind::NoCanvas)
        line += Filled(row.reason, params.empty() ? std::string() : Quoted(params[0]));
    else
        line += Tail(Culprit(params, f), Filled(row.reason, f.detail));
    return line + ".";
}

} // namespace ix::base
