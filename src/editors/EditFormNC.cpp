#include "editors/EditFormNC.h"

namespace ix::editors {

TFormNumbColor::TFormNumbColor() : ParameterForm("TFormNumbColor", 524, 336, 202, kNumberFrameNames)
{
    AddCanvasRow(8);
    auto& row2 = AddRow(56);
    AddCaption(row2, "Label1", 5);
    AddSpin(row2, "SpinEdit1", 5, 101, 1, 99, 2, 2);
    AddCaption(row2, "Label2", 157, false);
    AddSpin(row2, "SpinEdit2", 157, 101, 1, 99, 2, 2, false);
    AddList(row2, "ComboBox1", 157, 108, false);
    auto& row3 = AddRow(104);
    auto& edit2 = AddTextField(row3, "LEdit2");
    AddVariablePicker(row3, "SpeedButton2", edit2, 399, false);
    AddColorPicker(row3, "SpeedButton1", edit2, 367, false);
    auto& row4 = AddRow(152);
    auto& edit3 = AddTextField(row4, "LEdit3");
    AddVariablePicker(row4, "SpeedButton3", edit3, 399, false);
    AddColorPicker(row4, "SpeedButton4", edit3, 367, false);
}

}  // namespace ix::editors
