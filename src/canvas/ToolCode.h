// ToolCode: the tools of a canvas by the codes the drawing, selection and layer actions
// store in its "Tools" setting, and their one name table.
//
// A left press over the main view with a drawing tool starts a gesture whose mode text
// (kToolModes) the engine keeps while the button is down; a tool without a mode (the
// selection tools, whose gestures the image view runs itself, the transparency picker,
// CANCEL) starts none. Codes compare exactly (case-sensitive); any other text is no tool.
#pragma once

#include "text/NameTable.h"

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

inline constexpr std::array<std::string_view, kToolCodeCount> kToolCodeNames = {
    "PEN",
    "BRUSH",
    "ERASER",
    "PIXEL",
    "GET_COLOR_PIXEL",
    "LINE",
    "RECTANGLE",
    "CIRCLE",
    "FILL",
    "AERO",
    "BRUSH_BLUR",
    "BRUSH_FLOW",
    "BRUSH_SLEEK",
    "BRUSH_EYE",
    "BRUSH_GLOW",
    "BRUSH_DARK",
    "BRUSH_SATE",
    "BRUSH_GRADIENT",
    "BRUSHTRANSPARENT",
    "TRANSPARENT",
    "SELECT_RECTANGLE",
    "SELECT_LASSO",
    "SELECT_CIRCLE",
    "SELECT_POLYGON",
    "MAGIC_WAND",
    "CANCEL",
};

// The gesture mode a left press with the tool starts; empty when a press starts none.
inline constexpr std::array<std::string_view, kToolCodeCount> kToolModes = {
    "mousepen",
    "mousebrush",
    "mouseeraser",
    "mousepixel",
    "mousegetpixel",
    "mouseline",
    "mouserectangle",
    "mousecircle",
    "mousefill",
    "mouseaero",
    "mousebrushblur",
    "mousebrushflow",
    "mousebrushsleek",
    "mousebrusheye",
    "mousebrushglow",
    "mousebrushdark",
    "mousebrushsate",
    "mousebrushgradient",
    "mousebrushtransparent",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
};

constexpr std::optional<ToolCode> ToolCodeByName(std::string_view name)
{
    return text::ByName<ToolCode>(kToolCodeNames, name);
}

constexpr std::string_view ToolName(ToolCode code) { return kToolCodeNames[static_cast<std::size_t>(code)]; }
constexpr std::string_view ToolMode(ToolCode code) { return kToolModes[static_cast<std::size_t>(code)]; }

} // namespace ix::canvas
