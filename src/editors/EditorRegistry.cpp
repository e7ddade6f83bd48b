#include "editors/EditorRegistry.h"

#include "editors/DialogClass.h"
#include "editors/EditorSession.h"
#include "editors/EditorSpec.h"
#include "editors/EditorTexts.h"

#include <exception>
#include <utility>

namespace ix::editors {

bool RunEditor(const EditorSpec& spec, EditorParams params)
{
    // The form lives for this call only; any error ends the edit with nothing written.
    try {
        std::unique_ptr<ParameterForm> form = MakeDialog(spec.dialog);
        EditorSession session(params, *form);
        for (std::size_t i = 0; i < spec.FieldCount(); ++i) session.Add(spec.fields[i]);
        session.HideAll(spec.hide);
        if (!spec.openFilter.empty()) session.SetOpenFilter(spec.openFilter);
        return session.Run(spec.id, spec.key, EditorText(spec.key));
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// The dispatcher keeps plain function pointers: one instantiation per row of the table.
template <std::size_t Index>
bool EditRow(EditorParams params)
{
    return RunEditor(EditorSpecs()[Index], params);
}

template <std::size_t... I>
std::vector<EditorRow> MakeRows(std::index_sequence<I...>)
{
    std::vector<EditorRow> rows;
    const std::span<const EditorSpec> specs = EditorSpecs();
    ((I < specs.size() ? rows.push_back({specs[I].id, &EditRow<I>}) : void()), ...);
    return rows;
}

} // namespace

std::span<const EditorRow> EditorRows()
{
    static const std::vector<EditorRow> rows = MakeRows(std::make_index_sequence<kEditorRowCapacity>{});
    return rows;
}

} // namespace ix::editors
