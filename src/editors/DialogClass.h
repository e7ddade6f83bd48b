#pragma once
// The seventeen parameter dialog classes, by name, and making one for an edit.
#include <memory>
#include <string_view>

namespace ix::editors {

class ParameterForm;

enum class DialogClass {
    One,           // TFormOne
    Plus,          // TFormPlus
    Box10,         // TForm10
    Dubl,          // TDublForm
    Combo,         // TFormCombo
    Free,          // TFormFree
    Number,        // TFormNumber
    Figa,          // TFormFiga
    ComboPlus,     // TFormComboPlus
    NumbColor,     // TFormNumbColor
    Fo,            // TFormFo
    Seven,         // TFormSeven
    DublColor,     // TFormDublColor
    ComboSpinPlus, // TFormComboSpinPlus
    ComboSpin4,    // TFormComboSpin4
    Mini,          // TFormMini
    Combo3,        // TFormCombo3
};

inline constexpr int kDialogClassCount = 17;

std::string_view DialogClassName(DialogClass dialog);
// A new, hidden instance of the class in its resource state.
std::unique_ptr<ParameterForm> MakeDialog(DialogClass dialog);

} // namespace ix::editors
