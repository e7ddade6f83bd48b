// BlendOp: the 38 layer blend operations, numbered 0 to 37 as scripts and files know
// them, and their names, one row per operation. The formulas live in Blend.h;
// docs/blend-operations.md writes them down.
#pragma once

#include "base/NameTable.h"
#include "base/RowTable.h"

#include <array>
#include <optional>
#include <string_view>

namespace ix::gfx {

enum class BlendOp : int {
    Normal,
    Add,
    Sub,
    Div,
    Mul,
    Or,
    And,
    Xor,
    Max,
    Min,
    Average,
    Screen,
    Negation,
    Exclusion,
    Overlay,
    HardLight,
    SoftLight,
    XFader,
    ColorEdge,
    ColorBurn,
    InverseColorDodge,
    InverseColorBurn,
    SoftDodge,
    SoftBurn,
    Reflect,
    Glow,
    Freeze,
    Eat,
    Subtractive,
    Interpolation,
    Stamp,
    Red,
    Green,
    Blue,
    Hue,
    Saturation,
    Color,
    Luminosity,
};

inline constexpr int kBlendOpCount = 38;

// One row per operation: the operation and the name scripts and the editors' lists know
// it by.
struct BlendOpRow {
    BlendOp op;
    std::string_view name;
};

inline constexpr std::array<BlendOpRow, kBlendOpCount> kBlendOpRows = {{
    {BlendOp::Normal, "Normal"},
    {BlendOp::Add, "Add"},
    {BlendOp::Sub, "Sub"},
    {BlendOp::Div, "Div"},
    {BlendOp::Mul, "Mul"},
    {BlendOp::Or, "OR"},
    {BlendOp::And, "AND"},
    {BlendOp::Xor, "XOR"},
    {BlendOp::Max, "MAX"},
    {BlendOp::Min, "MIN"},
    {BlendOp::Average, "Average"},
    {BlendOp::Screen, "Screen"},
    {BlendOp::Negation, "Negation"},
    {BlendOp::Exclusion, "Exclusion"},
    {BlendOp::Overlay, "Overlay"},
    {BlendOp::HardLight, "HardLight"},
    {BlendOp::SoftLight, "SoftLight"},
    {BlendOp::XFader, "XFader"},
    {BlendOp::ColorEdge, "ColorEdge"},
    {BlendOp::ColorBurn, "ColorBurn"},
    {BlendOp::InverseColorDodge, "InverseColorDodge"},
    {BlendOp::InverseColorBurn, "InverseColorBurn"},
    {BlendOp::SoftDodge, "SoftDodge"},
    {BlendOp::SoftBurn, "SoftBurn"},
    {BlendOp::Reflect, "Reflect"},
    {BlendOp::Glow, "Glow"},
    {BlendOp::Freeze, "Freeze"},
    {BlendOp::Eat, "Eat"},
    {BlendOp::Subtractive, "Subtractive"},
    {BlendOp::Interpolation, "Interpolation"},
    {BlendOp::Stamp, "Stamp"},
    {BlendOp::Red, "Red"},
    {BlendOp::Green, "Green"},
    {BlendOp::Blue, "Blue"},
    {BlendOp::Hue, "Hue"},
    {BlendOp::Saturation, "Saturation"},
    {BlendOp::Color, "Color"},
    {BlendOp::Luminosity, "Luminosity"},
}};
static_assert(base::InValueOrder(kBlendOpRows, &BlendOpRow::op),
              "kBlendOpRows lists the operations in the order of BlendOp");

inline constexpr std::array<std::string_view, kBlendOpCount> kBlendOpNames = base::NamesOf(kBlendOpRows);

// The operation of that exact (case-sensitive) name, or nothing.
constexpr std::optional<BlendOp> BlendOpByName(std::string_view name)
{
    return base::ByName<BlendOp>(kBlendOpNames, name);
}

// Any stored number made into a valid operation: out-of-range numbers are Normal.
constexpr BlendOp BlendOpFromNumber(int n)
{
    return n >= 0 && n < kBlendOpCount ? static_cast<BlendOp>(n) : BlendOp::Normal;
}

} // namespace ix::gfx
