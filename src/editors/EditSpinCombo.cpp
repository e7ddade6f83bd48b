/*
 * Builds TFormComboPlus: a canvas row, a colour row, then a list and two hidden spins, each spin
 * under its own caption at the same left edge (5, 153, 297).
 */
#include "editors/EditSpinCombo.h"

namespace ix::editors {

TFormComboPlus::TFormComboPlus() : ParameterForm("TFormComboPlus", 524, 336, 202)
{
    AddCanvasRow(8);
    AddColourRow(70, "LEdit2", "SpeedButton2", "SpeedButton1", false);
    auto& row3 = AddRow(132);
    AddCaption(row3, "Label1", 5);
    AddList(row3, "ComboBox1", 5, 100);
    AddCaption(row3, "Label2", 153, false);
    AddSpin(row3, "SpinEdit1", 153, 80, -9000, 90000, 0, 5, false);
    AddCaption(row3, "Label3", 297, false);
    AddSpin(row3, "SpinEdit2", 297, 80, -9000, 90000, 0, 5, false);
}

} // namespace ix::editors
