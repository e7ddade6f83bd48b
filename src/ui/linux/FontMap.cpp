/*
 * Turns a requested face name and style bits into a DejaVu TrueType file name. The lowercased name
 * is sorted into one of four families by the words it contains, and the family then decides which
 * weight and slant suffix its files use.
 */
#include "ui/linux/FontMap.h"

#include "base/AsciiCase.h"
#include "ui/Types.h"

#include <algorithm>
#include <array>

namespace ix::ui::headless {
namespace {

enum class Family { Sans, Serif, Mono, Script };

bool ContainsAny(const std::string& s, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return s.find(w) != std::string::npos; });
}

Family FamilyOf(std::string_view name)
{
    const std::string n = base::AsciiLowered(name);
    // Order matters: script words are tested first and fixed-pitch words second, so "Comic Sans
    // MS" counts as script.
    if (ContainsAny(n, {"script", "corsiva", "comic", "brush", "hand", "kunstler", "vivaldi", "chancery", "mistral"}))
        return Family::Script;
    if (ContainsAny(n, {"courier", "mono", "consolas", "console", "fixedsys", "terminal"})) return Family::Mono;
    // A name containing "sans" never counts as serif, so "MS Sans Serif" stays sans.
    if (n.find("sans") == std::string::npos &&
        ContainsAny(n, {"times", "serif", "georgia", "garamond", "book antiqua", "palatino", "cambria", "roman"}))
        return Family::Serif;
    return Family::Sans;
}

} // namespace

std::string FontFileFor(std::string_view name, unsigned style)
{
    bool bold = (style & FontBold) != 0;
    bool italic = (style & FontItalic) != 0;
    std::string base;
    switch (FamilyOf(name)) {
    case Family::Sans: base = "DejaVuSans"; break;
    case Family::Serif: base = "DejaVuSerif"; break;
    case Family::Mono: base = "DejaVuSansMono"; break;
    case Family::Script:
        base = "DejaVuSerif";
        // Script names map to the serif face and are forced italic.
        italic = true;
        break;
    }
    const bool serif = base == "DejaVuSerif";
    // Serif files take -Italic, sans and mono files -Oblique. Bold italic "Arial", for example,
    // gives DejaVuSans-BoldOblique.ttf.
    std::string suffix;
    if (bold && italic)
        suffix = serif ? "-BoldItalic" : "-BoldOblique";
    else if (bold)
        suffix = "-Bold";
    else if (italic)
        suffix = serif ? "-Italic" : "-Oblique";
    return base + suffix + ".ttf";
}

std::string FontFolder() { return "/usr/share/fonts/truetype/dejavu"; }

} // namespace ix::ui::headless
