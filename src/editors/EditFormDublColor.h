#pragma once
// TFormDublColor: a number, two colour fields and a list, 382 high; everything visible.
#include "editors/ParameterForm.h"

namespace ix::editors {

class TFormDublColor : public ParameterForm {
public:
    TFormDublColor();
};

} // namespace ix::editors
