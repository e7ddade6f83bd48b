/*
 * Builds a canvas row and one row of three numbers at x 5, 155 and 313, which all share the same
 * arguments apart from their place and visibility.
 */
#include "editors/EditFormNumber.h"

namespace ix::editors {

TFormNumber::TFormNumber() : ParameterForm("TFormNumber", 524, 336, 202, kNumberFrameNames)
{
    AddCanvasRow(42);
    auto& row2 = AddRow(113, 50);
    AddCaption(row2, "Label1", 5);
    AddSpin(row2, "SpinEdit1", 5, 101, 1, 99, 2, 2);
    AddCaption(row2, "Label2", 155, false);
    AddSpin(row2, "SpinEdit2", 155, 101, 1, 99, 2, 2, false);
    AddCaption(row2, "Label3", 313, false);
    AddSpin(row2, "SpinEdit3", 313, 101, 1, 99, 2, 2, false);
}

} // namespace ix::editors
