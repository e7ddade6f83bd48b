#pragma once
// TFormMini: the miniature dialog: a list of miniatures (a hidden number beside it) and a text
// field with variable and subroutine pickers.
#include "editors/ParameterForm.h"

namespace ix::editors {

class TFormMini : public ParameterForm {
public:
    TFormMini();
};

} // namespace ix::editors
