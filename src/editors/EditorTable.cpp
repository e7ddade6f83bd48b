/*
 * Joins the canvas-tool and processing-layer rows into one table kept for the program's life,
 * finds a row by action id and resolves a field's caption text.
 */
#include "editors/EditorSpec.h"

#include "editors/EditorRows.h"
#include "editors/EditorTexts.h"

#include <vector>

namespace ix::editors {

std::span<const EditorSpec> EditorSpecs()
{
    // Built on the first call only; being static, it keeps the returned span valid.
    static const std::vector<EditorSpec> all = [] {
        std::vector<EditorSpec> rows(CanvasToolEditorSpecs().begin(), CanvasToolEditorSpecs().end());
        rows.insert(rows.end(), ProcessingLayerEditorSpecs().begin(), ProcessingLayerEditorSpecs().end());
        return rows;
    }();
    return all;
}

const EditorSpec* FindEditorSpec(std::int32_t id)
{
    // Linear scan; a repeated id yields its first row.
    for (const EditorSpec& spec : EditorSpecs())
        if (spec.id == id) return &spec;
    return nullptr;
}

std::string_view DefaultCaption(const Field& field)
{
    if (!field.caption.empty()) return field.caption;
    std::string_view text = EditorText(field.key);
    if (field.kind == FieldKind::CanvasBare && text.ends_with(':')) text.remove_suffix(1);
    return text;
}

} // namespace ix::editors
