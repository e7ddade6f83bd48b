#pragma once
// The default texts of the editors' captions and descriptions, one row per localization
// key, written once: every editor that shows a key's text takes it from here, and the
// localization file replaces it by the same key.
#include <span>
#include <string_view>

namespace ix::editors {

struct KeyedText {
    std::string_view key;  // three digits and an asterisk
    std::string_view text; // the Russian default, UTF-8
};

std::span<const KeyedText> EditorTexts();
// The default text of `key`, or empty when the table has no such key.
std::string_view EditorText(std::string_view key);

} // namespace ix::editors
