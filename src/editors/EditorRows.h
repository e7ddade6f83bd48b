#pragma once
// The rows of the editor table in two halves, ids 1 to 63 (canvas, view, drawing tools and
// selections) and 64 to 111 (miniatures, clipboard, processing, dialogs, layers, files).
// Short names keep the rows readable.
#include "editors/EditorSpec.h"

#include <span>

namespace ix::editors {

std::span<const EditorSpec> CanvasToolEditorSpecs();
std::span<const EditorSpec> ProcessingLayerEditorSpecs();

namespace rows {

using enum DialogClass;
inline constexpr Field C = CanvasField();
inline constexpr Field CB = CanvasBare();
constexpr Field T(std::string_view edit, std::string_view key, std::string_view pickers)
{
    return TextField(edit, key, pickers);
}
constexpr Field L(std::string_view list, std::string_view label, std::string_view key, Choices items)
{
    return ListField(list, label, key, items);
}
constexpr Field N(std::string_view spin, std::string_view label, std::string_view key, NumberSpec spec)
{
    return NumberField(spin, label, key, spec);
}
inline constexpr NumberRule P = NumberRule::P;

} // namespace rows
} // namespace ix::editors
