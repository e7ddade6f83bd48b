/*
 * Builds the controls of the shadow and mask dialog: a canvas row, then rows of captions, spin
 * edits and a list, and a last row whose one text field LEdit2 is filled by one of three picker
 * buttons.
 */
#include "editors/SpinComboPlus.h"

namespace ix::editors {

TFormComboSpinPlus::TFormComboSpinPlus() : ParameterForm("TFormComboSpinPlus", 524, 336, 202)
{
    // The resource's open-picture dialog has no filter; the mask editor sets one.
    AddCanvasRow(8);
    auto& row2 = AddRow(56);
    AddCaption(row2, "Label1", 5);
    AddSpin(row2, "SpinEdit1", 5, 84, -9000, 90000, 0, 5);
    AddCaption(row2, "Label2", 130, false);
    AddSpin(row2, "SpinEdit2", 130, 80, -9000, 90000, 0, 5, false);
    AddCaption(row2, "Label3", 255, false);
    AddSpin(row2, "SpinEdit3", 255, 80, -9000, 90000, 0, 5, false);
    auto& row3 = AddRow(104);
    AddCaption(row3, "Label4", 5);
    AddList(row3, "ComboBox1", 5, 132);
    AddCaption(row3, "Label5", 200, false);
    AddSpin(row3, "SpinEdit4", 200, 96, -9000, 90000, 0, 5, false);
    auto& row4 = AddRow(152);
    auto& edit2 = AddTextField(row4, "LEdit2");
    // All three pickers write into edit2. The colour and open-picture buttons share position 367,
    // and only the variable picker passes true.
    AddVariablePicker(row4, "SpeedButton2", edit2, 399, true);
    AddColorPicker(row4, "SpeedButton1", edit2, 367, false);
    AddOpenPicturePicker(row4, "SpeedButton3", edit2, 367, false);
}

} // namespace ix::editors
