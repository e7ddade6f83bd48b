#include "editors/EditFormFiga.h"

namespace ix::editors {

TFormFiga::TFormFiga() : ParameterForm("TFormFiga", 524, 428, 296)
{
    AddCanvasRow(8);
    auto& row2 = AddRow(56);
    AddCaption(row2, "Label1", 5);
    AddSpin(row2, "SpinEdit1", 5, 101, 1, 99, 2, 2);
    auto& row3 = AddRow(104);
    auto& edit2 = AddTextField(row3, "LEdit2");
    AddVariablePicker(row3, "SpeedButton1", edit2, 399, true);
    AddColorPicker(row3, "SpeedButton2", edit2, 367, true);
    auto& row4 = AddRow(152);
    AddCaption(row4, "Label2", 5);
    AddList(row4, "ComboBox1", 5, 142);
    auto& row5 = AddRow(200);
    AddCaption(row5, "Label3", 5);
    AddList(row5, "ComboBox2", 5, 142);
    auto& row6 = AddRow(248);
    auto& edit3 = AddTextField(row6, "LEdit3");
    AddVariablePicker(row6, "SpeedButton3", edit3, 399, true);
    AddColorPicker(row6, "SpeedButton4", edit3, 367, true);
}

}  // namespace ix::editors
