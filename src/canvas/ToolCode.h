// ToolCode: the tools of a canvas by the codes the drawing, selection and layer actions
// store in its "Tools" setting, and their one name table.
//
// A left press over the main view with a drawing tool starts a gesture whose mode text
// (the rows' `mode`) the engine keeps while the button is down; a tool without a mode (the
// selection tools, whose gestures the image view runs itself, the transparency picker,
// CANCEL) starts none. Codes compare exactly (case-sensitive); any other text is no tool.
#pragma once

#include "base/NameTable.h"
#include "base/RowTable.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace ix::canvas {

enum class ToolCode {
    Pen,
    Brush,
    Eraser,
    Pixel,
    GetColorPixel,
    Line,
    Rectangle,
    Circle,
    Fill,
    Aero,
    BrushBlur,
    BrushFlow,
    BrushSleek,
    BrushEye,
    BrushGlow,
    BrushDark,
    BrushSate,
    BrushGradient,
    BrushTransparent,
    Transparent,
    SelectRectangle,
    SelectLasso,
    SelectCircle,
    SelectPolygon,
    MagicWand,
    Cancel,
};

inline constexpr std::size_t kToolCodeCount = 26;

// One row per tool: its code, the name the settings store, and the gesture mode a left
// press with it starts (empty when a press starts none).
struct ToolRow {
    ToolCode code;
    std::string_view name;
    std::string_view mode;
};

inline constexpr std::array<ToolRow, kToolCodeCount> kToolRows = {{
    {ToolCode::Pen, "PEN", "mousepen"},
    {ToolCode::Brush, "BRUSH", "mousebrush"},
    {ToolCode::Eraser, "ERASER", "mouseeraser"},
    {ToolCode::Pixel, "PIXEL", "mousepixel"},
    {ToolCode::GetColorPixel, "GET_COLOR_PIXEL", "mousegetpixel"},
    {ToolCode::Line, "LINE", "mouseline"},
    {ToolCode::Rectangle, "RECTANGLE", "mouserectangle"},
    {ToolCode::Circle, "CIRCLE", "mousecircle"},
    {ToolCode::Fill, "FILL", "mousefill"},
    {ToolCode::Aero, "AERO", "mouseaero"},
    {ToolCode::BrushBlur, "BRUSH_BLUR", "mousebrushblur"},
    {ToolCode::BrushFlow, "BRUSH_FLOW", "mousebrushflow"},
    {ToolCode::BrushSleek, "BRUSH_SLEEK", "mousebrushsleek"},
    {ToolCode::BrushEye, "BRUSH_EYE", "mousebrusheye"},
    {ToolCode::BrushGlow, "BRUSH_GLOW", "mousebrushglow"},
    {ToolCode::BrushDark, "BRUSH_DARK", "mousebrushdark"},
    {ToolCode::BrushSate, "BRUSH_SATE", "mousebrushsate"},
    {ToolCode::BrushGradient, "BRUSH_GRADIENT", "mousebrushgradient"},
    {ToolCode::BrushTransparent, "BRUSHTRANSPARENT", "mousebrushtransparent"},
    {ToolCode::Transparent, "TRANSPARENT", ""},
    {ToolCode::SelectRectangle, "SELECT_RECTANGLE", ""},
    {ToolCode::SelectLasso, "SELECT_LASSO", ""},
    {ToolCode::SelectCircle, "SELECT_CIRCLE", ""},
    {ToolCode::SelectPolygon, "SELECT_POLYGON", ""},
    {ToolCode::MagicWand, "MAGIC_WAND", ""},
    {ToolCode::Cancel, "CANCEL", ""},
}};
static_assert(base::InValueOrder(kToolRows, &ToolRow::code), "kToolRows lists the tools in the order of ToolCode");

inline constexpr std::array<std::string_view, kToolCodeCount> kToolCodeNames = base::NamesOf(kToolRows);

constexpr std::optional<ToolCode> ToolCodeByName(std::string_view name)
{
    return base::ByName<ToolCode>(kToolCodeNames, name);
}

constexpr std::string_view ToolName(ToolCode code) { return kToolRows[static_cast<std::size_t>(code)].name; }
constexpr std::string_view ToolMode(ToolCode code) { return kToolRows[static_cast<std::size_t>(code)].mode; }

} // namespace ix::canvas
