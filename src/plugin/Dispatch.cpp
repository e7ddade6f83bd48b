#include "plugin/Dispatch.h"

#include "actions/ActionReasons.h"
#include "base/Finding.h"
#include "boundary/FailureLog.h"
#include "boundary/HostString.h"

namespace ix::plugin {

DispatchTable::DispatchTable(const std::vector<boundary::CatalogueRow>& catalogue,
                             std::span<const actions::ExecuteRow> executeRows,
                             std::span<const editors::EditorRow> editorRows)
{
    std::array<bool, boundary::kActionCount + 1> known{};
    for (const boundary::CatalogueRow& entry : catalogue) {
        if (entry.id < 1 || entry.id > boundary::kActionCount) continue;
        rows_[static_cast<std::size_t>(entry.id)].parameterCount = entry.ParameterCount();
        names_[static_cast<std::size_t>(entry.id)] = entry.name;
        known[static_cast<std::size_t>(entry.id)] = true;
    }
    for (const actions::ExecuteRow& entry : executeRows) {
        if (entry.id < 1 || entry.id > boundary::kActionCount || !known[static_cast<std::size_t>(entry.id)]) continue;
        DispatchRow& target = rows_[static_cast<std::size_t>(entry.id)];
        if (!target.execute) target.execute = entry.execute;
    }
    for (const editors::EditorRow& entry : editorRows) {
        if (entry.id < 1 || entry.id > boundary::kActionCount || !known[static_cast<std::size_t>(entry.id)]) continue;
        DispatchRow& target = rows_[static_cast<std::size_t>(entry.id)];
        if (!target.edit) target.edit = entry.edit;
    }
}

const DispatchTable& DispatchTable::Instance()
{
    static const DispatchTable table(boundary::CatalogueRows(), actions::ExecuteRows(), editors::EditorRows());
    return table;
}

const DispatchRow* DispatchTable::Row(std::int32_t id) const
{
    const auto index = static_cast<std::uint32_t>(id);
    if (index == 0 || index > static_cast<std::uint32_t>(boundary::kActionCount)) return nullptr;
    return &rows_[index];
}

bool DispatchTable::Execute(std::int32_t id, char** params) const
{
    const DispatchRow* target = Row(id);
    if (!target || !target->execute) return false;
    actions::ActionParams copies;
    copies.reserve(static_cast<std::size_t>(target->parameterCount));
    for (int i = 0; i < target->parameterCount; ++i) {
        copies.push_back(params ? boundary::HostStringText(params[i]) : std::string());
    }
    base::ClearFinding();
    const bool done = target->execute(copies);
    // Only the notes the action reference lists for this action reach the log, so that the
    // reference describes every note an author can read there.
    const std::optional<base::Finding> finding = actions::Listed(id, base::TakeFinding());
    // The author asked for no log: nothing more happens, whatever the result.
    if (done && !(finding && base::IsNote(finding->kind))) return done;
    if (!boundary::FailureLogWanted()) return done;
    const std::string& name = names_[static_cast<std::size_t>(id)];
    // A note left by an action that then failed for an unrecorded cause explains nothing.
    const std::optional<base::Finding> cause =
        done || (finding && !base::IsNote(finding->kind)) ? finding : std::nullopt;
    const std::string reason = base::ReasonSentence(name, copies, cause);
    boundary::AppendToFailureLog(boundary::FailureLogPath(),
                                 boundary::FailureLogLine(boundary::LogTime(), name, copies, done, reason));
    return done;
}

bool DispatchTable::Edit(std::int32_t id, char** params) const
{
    const DispatchRow* target = Row(id);
    // Without the host's array there is nothing an editor could write back.
    if (!target || !target->edit || !params) return false;
    return target->edit(editors::EditorParams(params, static_cast<std::size_t>(target->parameterCount)));
}

} // namespace ix::plugin
