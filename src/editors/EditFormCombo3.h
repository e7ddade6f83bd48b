#pragma once
// TFormCombo3: the transparent brush dialog, 382 high: three rows of a list and a number, and a
// colour field.
#include "editors/ParameterForm.h"

namespace ix::editors {

class TFormCombo3 : public ParameterForm {
public:
    TFormCombo3();
};

} // namespace ix::editors
