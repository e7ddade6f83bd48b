#pragma once
// TFormNumbColor: a number (with a second number or a list beside it) and two colour fields; its
// bottom panel and buttons carry the number dialog's names.
#include "editors/ParameterForm.h"

namespace ix::editors {

class TFormNumbColor : public ParameterForm {
public:
    TFormNumbColor();
};

} // namespace ix::editors
