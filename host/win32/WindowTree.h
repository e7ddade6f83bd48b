// WindowTree: what a host driving the plug-in's windows from outside needs of the thread's
// window tree: the top-level windows that wait for an answer, every window below one, a
// button click posted as the dialog manager would send it, and a plain window class for
// the host's own windows.
#pragma once

#include <windows.h>

#include <vector>

namespace ix::host {

// The calling thread's visible, enabled top-level windows other than `except` (a disabled
// one waits for a window it opened).
std::vector<HWND> AnswerableWindows(HWND except);
// Every window below `w`, children of children included.
std::vector<HWND> Descendants(HWND w);
// The click of button `id` of `dialog`, posted: it runs from the dialog's own loop.
void PostButtonClick(HWND dialog, int id);
// A window class of this program that paints `background` and does nothing else (a page
// or an object's rectangle); registering it twice is harmless.
void RegisterPlainClass(const wchar_t* name, HBRUSH background);

} // namespace ix::host
