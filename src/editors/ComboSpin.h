#pragma once
// TFormComboSpin4: the miniature size and resample dialog: a list (with a hidden number beside
// it) and a row of up to three numbers.
#include "editors/ParameterForm.h"

namespace ix::editors {

class TFormComboSpin4 : public ParameterForm {
public:
    TFormComboSpin4();
};

} // namespace ix::editors
