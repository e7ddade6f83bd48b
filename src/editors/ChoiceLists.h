/*
 * Holds the fixed choice texts that the editors offer. Each list is a constexpr array of
 * string_view that can be viewed as Choices, a span over its items. The blend names alone come
 * from the layer operations' own table instead of a list here.
 */
#pragma once
// The lists of choices that the editors offer, items in the order the author sees them.
#include "gfx/BlendOp.h"

#include <span>
#include <string_view>

namespace ix::editors {

using Choices = std::span<const std::string_view>;

// The same pair in two orders, so a list can start with either value.
inline constexpr std::string_view kFalseTrue[] = {"False", "True"};
inline constexpr std::string_view kTrueFalse[] = {"True", "False"};
// In alphabetical order, ignoring case.
inline constexpr std::string_view kBackgroundStyles[] = {
    "BDiagonal", "Chessboard", "Cropped",    "CropShadow", "Cross",      "DiagCross", "Diagonals",
    "FDiagonal", "Gradient",   "Horizontal", "PhotoLike",  "SoftShadow", "Solid",     "Vertical"};
// Pixel comes first, and the rest follow in alphabetical order ignoring case.
inline constexpr std::string_view kCursorNames[] = {
    "Pixel",     "AppStart", "Arrow",    "Cross",     "Default", "HandPoint", "Help",
    "HourGlass", "HSplit",   "IBeam",    "MultiDrag", "No",      "NoDrop",    "SizeAll",
    "SizeNESW",  "SizeNS",   "SizeNWSE", "SizeWE",    "SQLWait", "UpArrow",   "VSplit"};
inline constexpr std::string_view kLineStyles[] = {"Solid", "Dash", "Dot", "DashDot", "DashDotDot"};
inline constexpr std::string_view kFillStyles[] = {"Solid",     "Clear",     "Horizontal", "Vertical",
                                                   "FDiagonal", "BDiagonal", "Cross",      "DiagCross"};
// Alphabetical ignoring case, apart from ArrowD, which comes last after ReflectedV.
inline constexpr std::string_view kGradientStyles[] = {
    "ArrowL",     "ArrowR",     "ArrowU",     "Butterfly", "Custom",     "DiagonalLB", "DiagonalLF",
    "DiagonalRB", "DiagonalRF", "Diamond",    "LinearH",   "LinearV",    "RadialB",    "RadialBL",
    "RadialBR",   "RadialC",    "RadialL",    "RadialR",   "RadialRect", "RadialT",    "RadialTL",
    "RadialTR",   "ReflectedH", "ReflectedV", "ArrowD"};
// The blend names are the layer operations' own table, so the two can never disagree.
inline constexpr Choices kBlendNames{gfx::kBlendOpNames};
// Not alphabetical: None comes first and the two Project filters come last.
inline constexpr std::string_view kResampleFilters[] = {"None",     "Hermite",    "Bell",      "BSpline",  "Lanczos3",
                                                        "Mitchell", "Nearest",    "Bilinear",  "Bicubic",  "Triangle",
                                                        "Linear",   "FastLinear", "ProjectBW", "ProjectWB"};
// Five names that differ only in their last digit.
inline constexpr std::string_view kMiniatureNames[] = {"Miniature1", "Miniature2", "Miniature3", "Miniature4",
                                                       "Miniature5"};
inline constexpr std::string_view kWallpaperStyles[] = {"Normal", "Stretch", "Tile"};
inline constexpr std::string_view kMagicWandStyles[] = {"Inclusive", "Exclusive", "Global"};
inline constexpr std::string_view kSizeKinds[] = {"Client", "Width", "Height"};
inline constexpr std::string_view kBrushShapes[] = {"Rectangle", "Circle"};
// The choices are the digit texts themselves, not colour names.
inline constexpr std::string_view kTextColours[] = {"0", "1"};
inline constexpr std::string_view kFlipDirections[] = {"Horizontal", "Vertical"};
inline constexpr std::string_view kLayerMoves[] = {"Up", "Down"};

} // namespace ix::editors
