#include "editors/EditFormSeven.h"

namespace ix::editors {
namespace {

// The bottom panel spans both columns and is taller than the others.
constexpr BottomLayout kSevenBottom{90, 616, 185, 610, 120, 598, 114, 455, 538, 153, 215, 152, 147};

} // namespace

TFormSeven::TFormSeven() : ParameterForm("TFormSeven", 710, 336, 152, {}, kSevenBottom)
{
    // Each row narrows its field and draws its button nearer, as the rows go down.
    struct Place {
        int top, fieldWidth, buttonLeft;
    };
    constexpr Place kPlaces[] = {{8, 230, 264}, {56, 188, 224}, {104, 140, 176}};
    constexpr const char* kEdits[] = {"LEdit1", "LEdit2", "LEdit3", "LEdit4", "LEdit5", "LEdit6"};
    constexpr const char* kButtons[] = {"SpeedButton1", "SpeedButton2", "SpeedButton3",
                                        "SpeedButton4", "SpeedButton5", "SpeedButton6"};
    for (int column = 0; column < 2; ++column) {
        for (int i = 0; i < 3; ++i) {
            const int n = column * 3 + i;
            const int left = column == 1 ? 400 : (i == 0 ? 91 : 90);
            auto& row = AddRow(kPlaces[i].top, kRowHeight, left, 300);
            auto& edit = AddTextField(row, kEdits[n], kPlaces[i].fieldWidth);
            AddVariablePicker(row, kButtons[n], edit, kPlaces[i].buttonLeft, true);
        }
    }
}

} // namespace ix::editors
