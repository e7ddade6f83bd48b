/*
 * Builds the transparent brush dialog as a canvas row and four rows 48 apart from 56 to 200. Three
 * of them pair a list at x 5 with a number at x 200, and the last holds a text field with its
 * pickers.
 */
#include "editors/EditFormCombo3.h"

namespace ix::editors {

TFormCombo3::TFormCombo3() : ParameterForm("TFormCombo3", 524, 382, 248)
{
    AddCanvasRow(8);
    auto& row2 = AddRow(56);
    AddCaption(row2, "Label1", 5);
    AddList(row2, "ComboBox1", 5, 132);
    AddCaption(row2, "Label2", 200);
    AddSpin(row2, "SpinEdit1", 200, 96, -9000, 90000, 0, 5);
    auto& row3 = AddRow(104);
    AddCaption(row3, "Label3", 5);
    AddList(row3, "ComboBox2", 5, 132);
    AddCaption(row3, "Label4", 200);
    AddSpin(row3, "SpinEdit2", 200, 96, -9000, 90000, 0, 5);
    auto& row4 = AddRow(152);
    AddCaption(row4, "Label5", 5);
    AddList(row4, "ComboBox3", 5, 132);
    // Only the third number and its caption start hidden; the first two pairs are visible.
    AddCaption(row4, "Label6", 200, false);
    AddSpin(row4, "SpinEdit3", 200, 96, -9000, 90000, 0, 5, false);
    auto& row5 = AddRow(200);
    auto& edit2 = AddTextField(row5, "LEdit2");
    // The variable picker at 399 is visible, while the colour picker at 367 starts hidden.
    AddVariablePicker(row5, "SpeedButton2", edit2, 399, true);
    AddColorPicker(row5, "SpeedButton1", edit2, 367, false);
}

} // namespace ix::editors
