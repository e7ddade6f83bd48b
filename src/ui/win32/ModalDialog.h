// ModalDialog: a toolkit form run modally in a real dialog window.
//
// The form's edits, spin edits, drop-down lists, buttons and plain labels become native
// controls at the places, sizes, fonts and colours of the form model; speed buttons and
// links become owner-drawn buttons that show what our renderer painted for them. Each
// kind has its adapter in controls/ (NativeControl.h), picked by one table. Everything
// else (panels, shapes, gradients, pictures) is drawn by our renderer into the dialog's
// background (DialogBackdrop) and gets its mouse input through the form's router.
//
// The native controls and the model are kept in step both ways: what the user types or
// picks goes into the model at once, and after every handler that ran (a button, a list
// change, a click on the background) whatever the handler changed in the model (texts,
// items, visibility, enabled state, bounds) is carried back to the native controls and
// the background is rendered again.
//
// The dialog is owned by the thread's active window, which is disabled while the loop
// runs. The loop ends when the form gets a modal result (a button with one, Enter on the
// default button, the close box: Cancel); on OK every field is read back into the model
// once more. A WM_QUIT seen by the loop ends it with Cancel and is posted again for the
// host's own loop.
#pragma once

#include "ui/Types.h"

#include <string>

namespace ix::ui {
class Form;
}

namespace ix::ui::win32 {

class CursorSet;
class GdiText;

ModalResult RunModalDialog(Form& form, GdiText& text, CursorSet& cursors);
// The class name of our dialog windows (drivers and tests find them by it).
const std::wstring& ModalDialogClassName();

} // namespace ix::ui::win32
