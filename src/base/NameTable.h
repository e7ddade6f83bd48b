// NameTable: the one lookup of a script keyword in a constant table.
//
// Two table shapes occur: a list of names in the order of an enumeration's values (the
// value is the name's index: blend operations, pen and brush styles, gradient, background
// and wallpaper styles, resampling filters, tool codes) and a list of name-value pairs
// (cursor names). Names compare exactly (case-sensitive), as scripts give them.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace ix::base {

// The enumeration value whose name sits at the same index as `name`, or nothing.
template <class Enum, std::size_t N>
constexpr std::optional<Enum> ByName(const std::array<std::string_view, N>& names, std::string_view name)
{
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<Enum>(i);
    return std::nullopt;
}

// The value paired with `name`, or nothing.
template <class Value, std::size_t N>
constexpr std::optional<Value> ByName(const std::array<std::pair<std::string_view, Value>, N>& table,
                                      std::string_view name)
{
    for (const auto& [key, value] : table)
        if (key == name) return value;
    return std::nullopt;
}

} // namespace ix::base
