/*
 * Converts between the script's UTF-8 and the CP1251 text used inside the host, compares and
 * orders names ignoring ASCII case, and parses integers. Name comparison and ordering both fold
 * only ASCII letters.
 */
#include "host/Text.h"

#include "base/Cp1251.h"

#include <algorithm>
#include <charconv>

namespace ix::host {

std::optional<std::string> ScriptTextToCp1251(std::string_view utf8)
{
    // The conversion turns every character it cannot hold into '?': a round trip that does
    // not give the text back shows such a character.
    std::string cp1251 = base::Utf8ToCp1251(utf8);
    // Returns nothing when the text held a character that CP1251 cannot encode.
    if (base::Cp1251ToUtf8(cp1251) != utf8) return std::nullopt;
    return cp1251;
}

std::string ToUtf8(std::string_view cp1251) { return base::Cp1251ToUtf8(cp1251); }

// Only a to z change, so CP1251 letters above 127 keep their case and SameName ignores case only
// for ASCII.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string AsciiUpper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = AsciiUpper(c);
    return out;
}

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

bool NameLess::operator()(std::string_view a, std::string_view b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Compares as unsigned bytes so that characters above 127 sort after ASCII.
        return static_cast<unsigned char>(AsciiUpper(x)) < static_cast<unsigned char>(AsciiUpper(y));
    });
}

std::optional<long long> ParseInteger(std::string_view text)
{
    // A single leading '+' is accepted, so "+7" reads as 7.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An empty text, trailing characters ("12x") and out-of-range values all give nothing.
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

} // namespace ix::host
