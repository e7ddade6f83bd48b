// AsciiCase: case folding of the ASCII letters A to Z only, the way keywords, file name
// extensions, localization keys and host rectangle names are compared.
//
// Nothing else is folded: Windows-1251 letters such as Cyrillic ones match only in
// identical case, and no locale is consulted.
#pragma once

#include <string>
#include <string_view>

namespace ix::base {

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A copy of the text with A to Z made lower case.
inline std::string AsciiLowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

// Whether the texts have the same length and the same bytes once A to Z are folded.
constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

} // namespace ix::base
