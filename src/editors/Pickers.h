#pragma once
// The picker buttons of the parameter dialogs: each fills one text field from the host or
// from a system dialog.
//
// Object and variable pickers send the field's text to the host's InterfaceAccess and take
// the answer only when the host says True; without a registered InterfaceAccess they do
// nothing. The subroutine list only shows what the host answers and never changes the
// field. Colour and file pickers take the system dialog's answer when confirmed and bring
// the dialog form back to the top in every case; a system dialog that cannot be shown
// leaves the field as a cancel does. Nothing is validated: a file picker takes the name of
// a file that does not exist yet, which a publication may make later.
#include "gfx/Color.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/LabeledEdit.h"

#include <span>
#include <string>
#include <string_view>

namespace ix::editors {

void PickObject(ui::LabeledEdit& field);
void PickVariable(ui::LabeledEdit& field);
void ShowSubroutineList(ui::LabeledEdit& field);
// What a form's colour dialog keeps while the form lives: the colour it opens on (the
// last one chosen, black at first) and the custom colours the author made.
struct ColorDialogState {
    gfx::Color color = gfx::colors::Black;
    ui::CustomColors customColors = ui::kWhiteCustomColors;
};

void PickColor(ui::Form& form, ColorDialogState& dialog, ui::LabeledEdit& field);
void PickOpenPicture(ui::Form& form, ui::LabeledEdit& field, const std::string& filter);
void PickSavePicture(ui::Form& form, ui::LabeledEdit& field);

// The save filter list shared with the run-time save dialog, and the extension each filter
// index (1-based) appends; an index outside the list appends nothing.
const std::string& SaveFilter();
std::string_view SaveExtension(int filterIndex);

} // namespace ix::editors
