#pragma once
// TFormFiga: the rectangle and ellipse dialog, 428 high: canvas, line width, line colour, line
// and fill style lists, fill colour; everything visible.
#include "editors/ParameterForm.h"

namespace ix::editors {

class TFormFiga : public ParameterForm {
public:
    TFormFiga();
};

} // namespace ix::editors
