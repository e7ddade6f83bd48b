#pragma once
// TFormComboPlus: the airbrush dialog: canvas, a colour field, and a row with a list and two
// numbers (the pickers and numbers start hidden).
#include "editors/ParameterForm.h"

namespace ix::editors {

class TFormComboPlus : public ParameterForm {
public:
    TFormComboPlus();
};

} // namespace ix::editors
