/*
 * Builds TForm10: a canvas row, a text row with hidden variable, colour and open-picture pickers,
 * and a list row with a hidden se2 spin beside it.
 */
#include "editors/EditViborBox.h"

namespace ix::editors {

TForm10::TForm10() : ParameterForm("TForm10", 524, 336, 202)
{
    // The filter is written as description|pattern pairs; RunEditor replaces it only when a row
    // names a filter of its own, and no Box10 row does.
    openFilter = "All (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|JPEG Image File (*.jpg)|*.jpg|"
                 "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp";
    AddCanvasRow(8);
    auto& row2 = AddRow(70);
    auto& edit2 = AddTextField(row2, "LEdit2");
    AddVariablePicker(row2, "SpeedButton2", edit2, 399, false);
    AddColorPicker(row2, "SpeedButton1", edit2, 367, false);
    // Shares left 367 with SpeedButton1, so a row shows one of the two.
    AddOpenPicturePicker(row2, "SpeedButton4", edit2, 367, false);
    auto& row3 = AddRow(132);
    AddCaption(row3, "Label1", 5);
    AddList(row3, "ComboBox1", 5, 164);
    AddCaption(row3, "Label2", 230, false);
    AddSpin(row3, "se2", 230, 101, 1, 99, 2, 2, false);
}

} // namespace ix::editors
