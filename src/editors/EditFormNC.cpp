/*
 * Passes kNumberFrameNames to the base for the bottom panel and buttons. SpinEdit2 and ComboBox1
 * share x 157 and both start hidden, as do both colour rows' pickers.
 */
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
    AddColourRow(104, "LEdit2", "SpeedButton2", "SpeedButton1", false);
    AddColourRow(152, "LEdit3", "SpeedButton3", "SpeedButton4", false);
}

} // namespace ix::editors
