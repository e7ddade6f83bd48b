#pragma once
// TFormSeven: the open-dialog action's dialog, 710 wide: six variable fields in two columns, no
// canvas, and a bottom panel of its own size and places.
#include "editors/ParameterForm.h"

namespace ix::editors {

class TFormSeven : public ParameterForm {
public:
    TFormSeven();
};

} // namespace ix::editors
