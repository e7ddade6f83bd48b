#include "editors/EditFormDublColor.h"

namespace ix::editors {

TFormDublColor::TFormDublColor() : ParameterForm("TFormDublColor", 524, 382, 248)
{
    AddCanvasRow(8);
    auto& row2 = AddRow(56);
    AddCaption(row2, "Label1", 5);
    AddSpin(row2, "SpinEdit1", 5, 92, 1, 99, 2, 2);
    auto& row3 = AddRow(104);
    auto& edit2 = AddTextField(row3, "LEdit2");
    AddVariablePicker(row3, "SpeedButton1", edit2, 399, true);
    AddColorPicker(row3, "SpeedButton2", edit2, 367, true);
    auto& row4 = AddRow(152);
    auto& edit3 = AddTextField(row4, "LEdit3");
    AddVariablePicker(row4, "SpeedButton3", edit3, 399, true);
    AddColorPicker(row4, "SpeedButton4", edit3, 367, true);
    auto& row5 = AddRow(200);
    AddCaption(row5, "Label2", 5);
    AddList(row5, "ComboBox1", 5, 142);
}

}  // namespace ix::editors
