/*
 * Builds a canvas row and one row whose controls all start hidden. SpinEdit1 and ComboBox2 both
 * sit at x 185, so only one of them should be made visible at a time.
 */
#include "editors/EditFormCombo.h"

namespace ix::editors {

TFormCombo::TFormCombo() : ParameterForm("TFormCombo", 524, 336, 202)
{
    AddCanvasRow(42);
    auto& row2 = AddRow(113);
    AddCaption(row2, "Label1", 5, false);
    AddList(row2, "ComboBox1", 5, 142, false);
    AddCaption(row2, "Label2", 185, false);
    AddSpin(row2, "SpinEdit1", 185, 101, 0, 20000, 100, 5, false);
    AddList(row2, "ComboBox2", 185, 142, false);
}

} // namespace ix::editors
