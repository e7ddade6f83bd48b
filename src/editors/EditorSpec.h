#pragma once
// EditorSpec: one action's editor as data.
//
// Every editor follows the same procedure (EditorSession); what differs is the dialog
// class, the description and, parameter by parameter, the field that shows it: its
// control, caption key, pickers, items or number range and reading rule, and where it
// moves in its row. A row of the editor table says exactly that, so a new editor is one
// row, and the action reference (docs/actions.md) is generated from the same rows.
#include "editors/ChoiceLists.h"
#include "editors/DialogClass.h"
#include "editors/NumberSpec.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace ix::editors {

enum class FieldKind : std::uint8_t {
    None,       // no parameter (ends a row's field list)
    Canvas,     // LEdit1 with the object picker, caption "001*"
    CanvasBare, // the same with the caption's trailing colon left off
    Text,       // a labelled edit with its pickers
    List,       // a pick-only list under a caption label
    Number,     // a spin edit under a caption label
};

struct Field {
    FieldKind kind = FieldKind::None;
    std::string_view control; // LEdit2, ComboBox1, SpinEdit1, se2
    std::string_view label;   // the caption label of a list or number field
    std::string_view key;     // localization key of the caption; empty: the caption has none
    std::string_view caption; // default caption when it is not the key's table text
    std::string_view pickers; // buttons shown beside a text field, blank-separated
    Choices items{};
    NumberSpec number{};
    int x = -1;                      // moves the field and its caption label to x in their row
    bool lowerCaseTrueFalse = false; // "true" and "false" also select "True" and "False"

    constexpr Field() = default;
    constexpr Field(FieldKind k, std::string_view controlName, std::string_view labelName, std::string_view keyText,
                    std::string_view pickerNames, Choices choices = {}, NumberSpec spec = {})
        : kind(k), control(controlName), label(labelName), key(keyText), pickers(pickerNames), items(choices),
          number(spec)
    {
    }

    // Builders, so that a table row reads like the dialog it describes.
    constexpr Field At(int left) const
    {
        Field f = *this;
        f.x = left;
        return f;
    }
    constexpr Field Captioned(std::string_view text) const
    {
        Field f = *this;
        f.caption = text;
        return f;
    }
    constexpr Field AcceptingLowerCase() const
    {
        Field f = *this;
        f.lowerCaseTrueFalse = true;
        return f;
    }
};

constexpr Field CanvasField() { return {FieldKind::Canvas, "LEdit1", {}, "001*", "Kn1"}; }
constexpr Field CanvasBare() { return {FieldKind::CanvasBare, "LEdit1", {}, "001*", "Kn1"}; }
constexpr Field TextField(std::string_view edit, std::string_view key, std::string_view pickers)
{
    return {FieldKind::Text, edit, {}, key, pickers};
}
constexpr Field ListField(std::string_view list, std::string_view label, std::string_view key, Choices items)
{
    return {FieldKind::List, list, label, key, {}, items};
}
constexpr Field NumberField(std::string_view spin, std::string_view label, std::string_view key, NumberSpec spec)
{
    return {FieldKind::Number, spin, label, key, {}, {}, spec};
}

inline constexpr std::size_t kMaxFields = 7;

struct EditorSpec {
    std::int32_t id = 0;
    DialogClass dialog = DialogClass::One;
    std::string_view key; // the description's key, the action's hint key
    std::array<Field, kMaxFields> fields{};
    std::string_view hide;       // controls hidden after the fields are shown, blank-separated
    std::string_view openFilter; // replaces the open-picture picker's filter when not empty

    constexpr EditorSpec(std::int32_t actionId, DialogClass dialogClass, std::string_view descriptionKey,
                         std::initializer_list<Field> parameterFields, std::string_view hidden = {},
                         std::string_view filter = {})
        : id(actionId), dialog(dialogClass), key(descriptionKey), hide(hidden), openFilter(filter)
    {
        std::size_t i = 0;
        for (const Field& f : parameterFields)
            if (i < fields.size()) fields[i++] = f;
    }

    std::size_t FieldCount() const
    {
        std::size_t n = 0;
        while (n < fields.size() && fields[n].kind != FieldKind::None) ++n;
        return n;
    }
};

// The table of every editor, in id order.
std::span<const EditorSpec> EditorSpecs();
// The row of action `id`, or null.
const EditorSpec* FindEditorSpec(std::int32_t id);

// The caption a field shows before localization: its own default, or the key's table text
// (without the trailing colon for a bare canvas field).
std::string_view DefaultCaption(const Field& field);

} // namespace ix::editors
