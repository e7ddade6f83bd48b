#include "editors/EditSpinCombo.h"

namespace ix::editors {

TFormComboPlus::TFormComboPlus() : ParameterForm("TFormComboPlus", 524, 336, 202)
{
    AddCanvasRow(8);
    auto& row2 = AddRow(70);
    auto& edit2 = AddTextField(row2, "LEdit2");
    AddVariablePicker(row2, "SpeedButton2", edit2, 399, false);
    AddColorPicker(row2, "SpeedButton1", edit2, 367, false);
    auto& row3 = AddRow(132);
    AddCaption(row3, "Label1", 5);
    AddList(row3, "ComboBox1", 5, 100);
    AddCaption(row3, "Label2", 153, false);
    AddSpin(row3, "SpinEdit1", 153, 80, -9000, 90000, 0, 5, false);
    AddCaption(row3, "Label3", 297, false);
    AddSpin(row3, "SpinEdit2", 297, 80, -9000, 90000, 0, 5, false);
}

}  // namespace ix::editors
