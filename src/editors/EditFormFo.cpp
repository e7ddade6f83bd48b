/*
 * After the canvas row, the loop adds four rows at 56, 104, 152 and 200, names their fields LEdit2
 * to LEdit5, and takes each picker's name from the array at the same index.
 */
#include "editors/EditFormFo.h"

namespace ix::editors {

TFormFo::TFormFo() : ParameterForm("TFormFo", 524, 382, 248)
{
    AddCanvasRow(8);
    const char* const pickers[] = {"SpeedButton2", "SpeedButton4", "SpeedButton6", "SpeedButton9"};
    for (int i = 0; i < 4; ++i) {
        auto& row = AddRow(56 + 48 * i);
        auto& edit = AddTextField(row, "LEdit" + std::to_string(i + 2));
        AddVariablePicker(row, pickers[i], edit, 399, true);
    }
}

} // namespace ix::editors
