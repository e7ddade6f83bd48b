#pragma once
// TFormComboSpinPlus: the shadow and mask dialog: up to three numbers, a list with a fourth
// number beside it, and a colour or file field.
#include "editors/ParameterForm.h"

namespace ix::editors {

class TFormComboSpinPlus : public ParameterForm {
public:
    TFormComboSpinPlus();
};

} // namespace ix::editors
