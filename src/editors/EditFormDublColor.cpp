/*
 * Builds five rows at 8, 56, 104, 152 and 200: the canvas, a number, two colour rows whose pickers
 * are visible, and a captioned list at x 5.
 */
#include "editors/EditFormDublColor.h"

namespace ix::editors {

TFormDublColor::TFormDublColor() : ParameterForm("TFormDublColor", 524, 382, 248)
{
    AddCanvasRow(8);
    auto& row2 = AddRow(56);
    AddCaption(row2, "Label1", 5);
    AddSpin(row2, "SpinEdit1", 5, 92, 1, 99, 2, 2);
    AddColourRow(104, "LEdit2", "SpeedButton1", "SpeedButton2", true);
    AddColourRow(152, "LEdit3", "SpeedButton3", "SpeedButton4", true);
    auto& row5 = AddRow(200);
    AddCaption(row5, "Label2", 5);
    AddList(row5, "ComboBox1", 5, 142);
}

} // namespace ix::editors
