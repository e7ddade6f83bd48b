// RowTable: tables written as one row per value of an enumeration, the value first.
//
// A table that says more than the name of each value (a tool's gesture mode, a blend
// operation's kernel, a dialog class's maker) keeps everything about one value in one
// row. The rows stand in the enumeration's order, so that a row is found by its value's
// number; InValueOrder checks that order where the table is written (in a static_assert),
// and NamesOf gives ByName (NameTable.h) the rows' names.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace ix::base {

// Whether row i of `rows` holds value i, for every row.
template <class Row, class Enum, std::size_t N>
constexpr bool InValueOrder(const std::array<Row, N>& rows, Enum Row::*value)
{
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(rows[i].*value) != i) return false;
    return true;
}

// The `name` of every row, in the rows' order.
template <class Row, std::size_t N>
constexpr std::array<std::string_view, N> NamesOf(const std::array<Row, N>& rows)
{
    std::array<std::string_view, N> names{};
    for (std::size_t i = 0; i < N; ++i) names[i] = rows[i].name;
    return names;
}

} // namespace ix::base
