/*
 * Lays out the miniature size and resample dialog in three rows placed at 8, 70 and 132. They hold
 * the canvas field, a list with a hidden number at x 200, and three numbers at x 5, 130 and 255,
 * the last two of which start hidden.
 */
#include "editors/ComboSpin.h"

namespace ix::editors {

TFormComboSpin4::TFormComboSpin4() : ParameterForm("TFormComboSpin4", 524, 336, 202)
{
    AddCanvasRow(8);
    auto& row2 = AddRow(70);
    AddCaption(row2, "Label4", 5);
    AddList(row2, "ComboBox1", 5, 132);
    AddCaption(row2, "Label5", 200, false);
    AddSpin(row2, "SpinEdit4", 200, 96, -9000, 90000, 0, 5, false);
    auto& row3 = AddRow(132, 50);
    AddCaption(row3, "Label1", 5);
    AddSpin(row3, "SpinEdit1", 5, 84, -9000, 90000, 0, 5);
    AddCaption(row3, "Label2", 130, false);
    AddSpin(row3, "SpinEdit2", 130, 80, -9000, 90000, 0, 5, false);
    AddCaption(row3, "Label3", 255, false);
    AddSpin(row3, "SpinEdit3", 255, 80, -9000, 90000, 0, 5, false);
}

} // namespace ix::editors
