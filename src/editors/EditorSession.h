#pragma once
// EditorSession: the procedure every action editor follows.
//
// An editor creates its dialog, then fills it parameter by parameter through a session
// (the field a parameter is shown in, its caption with localization key, items, range and
// reading rule), and finally calls Run: the form gets the action's name as its caption and
// in its name band, the description box gets the localized description, the form is shown
// modally, and on OK every parameter is replaced, in order, with its field's text. A field
// the author left alone gives back exactly the text it was given, also one it could not
// show (a list without that item, a number field given "%Zoom% * 2"): OK must not erase
// what a dialog cannot display. On any other result nothing is touched and Run gives false.
//
// Captions and descriptions are given in UTF-8 and reach the form in Windows-1251; a
// localization entry of the key replaces them. An empty key means the caption has none.
#include "editors/EditorRegistry.h"
#include "editors/EditorSpec.h"
#include "editors/ParameterForm.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ix::editors {

class EditorSession {
public:
    EditorSession(EditorParams params, ParameterForm& form);

    // Text of parameter `index` (0-based); a null host string or a missing one reads empty.
    std::string Parameter(std::size_t index) const;

    // Shows the next parameter in `field`: caption, pickers, items or range, the
    // parameter's text by the field's rule, and the move to its place in the row.
    void Add(const Field& field);

    void Show(std::string_view control);
    void Hide(std::string_view control);
    // Hides every control of a blank-separated list.
    void HideAll(std::string_view controls);

    void SetOpenFilter(std::string_view filter) { form_.openFilter = std::string(filter); }

    // Shows the dialog of action `id` and writes back on OK.
    bool Run(std::int32_t id, std::string_view descriptionKey, std::string_view descriptionUtf8);

private:
    void SetCaptionText(ui::Control& target, const Field& field);
    void AddText(const Field& field);
    void AddList(const Field& field);
    void AddNumber(const Field& field);
    // Marks list and number fields as changed by the author from now on.
    void WatchChanges();
    void StopWatching();
    std::string WrittenText(std::size_t index);

    EditorParams params_;
    ParameterForm& form_;
    std::vector<Field> fields_;
    std::vector<std::string> filled_; // each text field's text once filled
    std::vector<char> changed_;       // per field: the author changed the list or number
};

// The integer a digits-only text stands for, saturated at the int range; nothing for any
// other text (empty, a sign, blanks, a variable reference).
std::optional<int> DigitsValue(std::string_view text);

// Texts for the forms: UTF-8 source text in Windows-1251, optionally through the
// localization file.
std::string Text1251(std::string_view utf8);
std::string Localized(std::string_view key, std::string_view defaultUtf8);

// Calls `each` for every word of a blank-separated list.
template <class Each>
void ForEachWord(std::string_view words, Each each)
{
    while (!words.empty()) {
        const std::size_t blank = words.find(' ');
        const std::string_view word = words.substr(0, blank);
        if (!word.empty()) each(word);
        words = blank == std::string_view::npos ? std::string_view{} : words.substr(blank + 1);
    }
}

} // namespace ix::editors
