// DrawnCursors: the framework's standard cursors that Windows has no system cursor for
// (MultiDrag, HSplit, VSplit, SQLWait, NoDrop), drawn here as 32 x 32 monochrome cursors
// of our own, so that each named cursor keeps its own shape.
#pragma once

#include <windows.h>

namespace ix::ui::win32 {

// A new cursor for the id (the caller destroys it), or nullptr when the id is not one of
// the drawn cursors or the system refuses to make it.
HCURSOR MakeDrawnCursor(int id);

} // namespace ix::ui::win32
