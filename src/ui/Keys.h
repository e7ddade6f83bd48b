// Keys: the keys a dialog answers without a native dialog manager (the headless window
// system and drivers): Tab and Shift+Tab move the focus through the focusable controls
// in tree order (the order the rows were built), Enter presses the focused button or else
// the default button, Esc the cancel button, and the up and down arrows step the focused
// spin edit by one. On Windows the dialog manager does the same for the native controls.
#pragma once

namespace ix::ui {

enum class Key { Tab, BackTab, Enter, Escape, Up, Down };

class Control;
// Edits, lists, spin edits and buttons that are showing and enabled take the focus.
bool TakesFocus(const Control& c);

} // namespace ix::ui
