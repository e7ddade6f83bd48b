#include "editors/EditViborPlus.h"

namespace ix::editors {

// Builds TFormPlus: a canvas row, a colour row at 56, a list row at 104 with a hidden spin, and a
// text row at 152 whose variable and subroutine pickers start hidden.
TFormPlus::TFormPlus() : ParameterForm("TFormPlus", 524, 336, 202)
{
    AddCanvasRow(8);
    AddColourRow(56, "LEdit2", "SpeedButton2", "SpeedButton1", false);
    auto& row3 = AddRow(104);
    AddCaption(row3, "Label1", 5);
    AddList(row3, "ComboBox1", 5, 164);
    AddCaption(row3, "Label2", 230, false);
    AddSpin(row3, "se2", 230, 101, 1, 99, 2, 2, false);
    auto& row4 = AddRow(152);
    auto& edit3 = AddTextField(row4, "LEdit3");
    AddVariablePicker(row4, "SpeedButton4", edit3, 399, false);
    AddSubroutinePicker(row4, "SpeedButton6", edit3, 367, false);
}

} // namespace ix::editors
