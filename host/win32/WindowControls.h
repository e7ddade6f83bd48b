// WindowControls: the controls of an open dialog as the real window tree has them.
//
// Each child window of the dialog is one entry: an EDIT with an up-down buddy is a spin
// edit (its place takes in the arrows), a COMBOBOX a list with its rows, a BUTTON a
// button (owner-drawn: one we draw ourselves), a STATIC a label. Names come from the
// window property "ixName" the plug-in's controls carry. Nothing here asks the plug-in:
// this is what the window system would show a user.
#pragma once

#include "host/ControlList.h"

#include <windows.h>

namespace ix::host {

ControlList ListDialogControls(HWND dialog);

} // namespace ix::host
