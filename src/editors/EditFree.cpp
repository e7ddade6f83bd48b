/*
 * Builds the TFormFree dialog: a canvas row, a colour row, and a third text field whose hidden
 * pickers the rows reveal by name; SpeedButton9 and SpeedButton5 share left 367.
 */
#include "editors/EditFree.h"

namespace ix::editors {

TFormFree::TFormFree() : ParameterForm("TFormFree", 524, 336, 202)
{
    AddCanvasRow(8);
    AddColourRow(70, "LEdit2", "SpeedButton2", "SpeedButton1", false);
    auto& row3 = AddRow(132);
    auto& edit3 = AddTextField(row3, "LEdit3");
    AddVariablePicker(row3, "SpeedButton4", edit3, 399, false);
    AddColorPicker(row3, "SpeedButton9", edit3, 367, false);
    AddSubroutinePicker(row3, "SpeedButton5", edit3, 367, false);
}

} // namespace ix::editors
