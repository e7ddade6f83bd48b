/*
 * Builds three rows at 8, 70 and 132. The number beside the list is named se2, and the variable
 * picker at 399 and the subroutine picker at 367 both start hidden.
 */
#include "editors/EditFormMiniCombo.h"

namespace ix::editors {

TFormMini::TFormMini() : ParameterForm("TFormMini", 524, 336, 202)
{
    AddCanvasRow(8);
    auto& row2 = AddRow(70);
    AddCaption(row2, "Label1", 5);
    AddList(row2, "ComboBox1", 5, 142);
    AddCaption(row2, "Label2", 185, false);
    AddSpin(row2, "se2", 185, 101, 1, 99, 2, 2, false);
    auto& row3 = AddRow(132);
    auto& edit3 = AddTextField(row3, "LEdit3");
    AddVariablePicker(row3, "SpeedButton4", edit3, 399, false);
    AddSubroutinePicker(row3, "SpeedButton6", edit3, 367, false);
}

} // namespace ix::editors
