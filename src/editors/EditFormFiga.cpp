/*
 * Builds six rows 48 apart, from 8 to 248. They are the canvas, the line width number, the line
 * colour row, two captioned lists, and last the fill colour row, whose pickers are SpeedButton3
 * and SpeedButton4.
 */
#include "editors/EditFormFiga.h"

namespace ix::editors {

TFormFiga::TFormFiga() : ParameterForm("TFormFiga", 524, 428, 296)
{
    AddCanvasRow(8);
    auto& row2 = AddRow(56);
    AddCaption(row2, "Label1", 5);
    AddSpin(row2, "SpinEdit1", 5, 101, 1, 99, 2, 2);
    AddColourRow(104, "LEdit2", "SpeedButton1", "SpeedButton2", true);
    auto& row4 = AddRow(152);
    AddCaption(row4, "Label2", 5);
    AddList(row4, "ComboBox1", 5, 142);
    auto& row5 = AddRow(200);
    AddCaption(row5, "Label3", 5);
    AddList(row5, "ComboBox2", 5, 142);
    AddColourRow(248, "LEdit3", "SpeedButton3", "SpeedButton4", true);
}

} // namespace ix::editors
