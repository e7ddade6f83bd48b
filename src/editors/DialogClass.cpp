/*
 * Maps each DialogClass to its class name and a factory. kClasses holds one row per enumerator in
 * enum order, so both lookups index it directly by the enumerator's value. MakeDialog builds the
 * form through the row's factory and finishes its layout before handing it out.
 */
#include "editors/DialogClass.h"

#include "editors/ComboSpin.h"
#include "editors/EditDuibl.h"
#include "editors/EditFormCombo.h"
#include "editors/EditFormCombo3.h"
#include "editors/EditFormDublColor.h"
#include "editors/EditFormFiga.h"
#include "editors/EditFormFo.h"
#include "editors/EditFormMiniCombo.h"
#include "editors/EditFormNC.h"
#include "editors/EditFormNumber.h"
#include "editors/EditFormOne.h"
#include "editors/EditFormSeven.h"
#include "editors/EditFree.h"
#include "editors/EditSpinCombo.h"
#include "editors/EditViborBox.h"
#include "editors/EditViborPlus.h"
#include "editors/SpinComboPlus.h"

#include "base/RowTable.h"

#include <array>

namespace ix::editors {
namespace {

// One table row: the enumerator it stands for, the name DialogClassName returns, and the function
// that creates the form.
struct ClassRow {
    DialogClass dialog;
    std::string_view name;
    std::unique_ptr<ParameterForm> (*make)();
};

// One instantiation per form class gives each row a plain function pointer returning the base
// type, so the table can be constexpr.
template <class T>
std::unique_ptr<ParameterForm> Make()
{
    return std::make_unique<T>();
}

constexpr std::array<ClassRow, kDialogClassCount> kClasses = {{
    {DialogClass::One, "TFormOne", &Make<TFormOne>},
    {DialogClass::Plus, "TFormPlus", &Make<TFormPlus>},
    {DialogClass::Box10, "TForm10", &Make<TForm10>},
    {DialogClass::Dubl, "TDublForm", &Make<TDublForm>},
    {DialogClass::Combo, "TFormCombo", &Make<TFormCombo>},
    {DialogClass::Free, "TFormFree", &Make<TFormFree>},
    {DialogClass::Number, "TFormNumber", &Make<TFormNumber>},
    {DialogClass::Figa, "TFormFiga", &Make<TFormFiga>},
    {DialogClass::ComboPlus, "TFormComboPlus", &Make<TFormComboPlus>},
    {DialogClass::NumbColor, "TFormNumbColor", &Make<TFormNumbColor>},
    {DialogClass::Fo, "TFormFo", &Make<TFormFo>},
    {DialogClass::Seven, "TFormSeven", &Make<TFormSeven>},
    {DialogClass::DublColor, "TFormDublColor", &Make<TFormDublColor>},
    {DialogClass::ComboSpinPlus, "TFormComboSpinPlus", &Make<TFormComboSpinPlus>},
    {DialogClass::ComboSpin4, "TFormComboSpin4", &Make<TFormComboSpin4>},
    {DialogClass::Mini, "TFormMini", &Make<TFormMini>},
    {DialogClass::Combo3, "TFormCombo3", &Make<TFormCombo3>},
}};
// The indexing in both functions depends on this check; a new enumerator needs its row at the same
// position.
static_assert(base::InValueOrder(kClasses, &ClassRow::dialog),
              "kClasses lists the classes in the order of DialogClass");

} // namespace

// dialog must be one of the enumerators, since its value indexes the table directly.
std::string_view DialogClassName(DialogClass dialog) { return kClasses[static_cast<std::size_t>(dialog)].name; }

std::unique_ptr<ParameterForm> MakeDialog(DialogClass dialog)
{
    std::unique_ptr<ParameterForm> form = kClasses[static_cast<std::size_t>(dialog)].make();
    // Runs once the derived constructor has added all its rows, which the base constructor itself
    // could not see.
    form->FinishLayout();
    return form;
}

} // namespace ix::editors
