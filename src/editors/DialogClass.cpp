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

#include <array>

namespace ix::editors {
namespace {

struct ClassRow {
    std::string_view name;
    std::unique_ptr<ParameterForm> (*make)();
};

template <class T>
std::unique_ptr<ParameterForm> Make()
{
    return std::make_unique<T>();
}

// In the order of DialogClass.
constexpr std::array<ClassRow, kDialogClassCount> kClasses = {{
    {"TFormOne", &Make<TFormOne>},
    {"TFormPlus", &Make<TFormPlus>},
    {"TForm10", &Make<TForm10>},
    {"TDublForm", &Make<TDublForm>},
    {"TFormCombo", &Make<TFormCombo>},
    {"TFormFree", &Make<TFormFree>},
    {"TFormNumber", &Make<TFormNumber>},
    {"TFormFiga", &Make<TFormFiga>},
    {"TFormComboPlus", &Make<TFormComboPlus>},
    {"TFormNumbColor", &Make<TFormNumbColor>},
    {"TFormFo", &Make<TFormFo>},
    {"TFormSeven", &Make<TFormSeven>},
    {"TFormDublColor", &Make<TFormDublColor>},
    {"TFormComboSpinPlus", &Make<TFormComboSpinPlus>},
    {"TFormComboSpin4", &Make<TFormComboSpin4>},
    {"TFormMini", &Make<TFormMini>},
    {"TFormCombo3", &Make<TFormCombo3>},
}};

} // namespace

std::string_view DialogClassName(DialogClass dialog) { return kClasses[static_cast<std::size_t>(dialog)].name; }

std::unique_ptr<ParameterForm> MakeDialog(DialogClass dialog)
{
    std::unique_ptr<ParameterForm> form = kClasses[static_cast<std::size_t>(dialog)].make();
    form->FinishLayout();
    return form;
}

} // namespace ix::editors
