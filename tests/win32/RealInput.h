#pragma once
// Input as a user gives it, through the system's input queue (SendInput): the pointer
// moved to a point of a window, buttons pressed and released where it is, the wheel, and
// keys. The pointer and `Key` calls pump the thread's messages afterwards, so that every
// step reaches the window before the next is queued and the system has no moves to merge.
// The Queue calls and `PressKey`/`TypeText` only queue: they serve drivers that run inside
// a modal loop, which pumps by itself (pumping there would run the driver re-entrantly).

#include <windows.h>

#include <string>
#include <vector>

namespace ixwin {

// Moves the pointer to the client point (x, y) of `w`, optionally with button changes
// (MOUSEEVENTF_LEFTDOWN ...) and a wheel turn (`wheel`, 120 a notch, with
// MOUSEEVENTF_WHEEL in `flags`) at that point.
void MouseAt(HWND w, int x, int y, DWORD flags = 0, int wheel = 0);
// A button pressed or released where the pointer is, without moving it.
void MouseButton(DWORD flags);
// A left click at a client point of `w`.
void ClickAt(HWND w, int x, int y);
// A left-button drag through `points` (client points of `w`): pressed at the first,
// moved through the rest and released at the last.
void DragThrough(HWND w, const std::vector<POINT>& points);
// A key pressed (`up` false) or released.
void Key(WORD key, bool up);
// A left click at a client point of `w`, queued.
void QueueClickAt(HWND w, int x, int y);
// A key pressed and released, queued.
void PressKey(WORD key);
// Characters typed as Unicode key strokes, queued.
void TypeText(const std::wstring& text);

} // namespace ixwin
