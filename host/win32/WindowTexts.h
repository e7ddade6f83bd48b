// WindowTexts: what the host reads off a window by itself: its text, class name and the
// component name ("ixName" property) the plug-in's controls carry, in Windows-1251 or
// UTF-16 as the caller needs.
#pragma once

#include <windows.h>

#include <string>

namespace ix::host {

std::wstring Wide(const std::string& cp1251);
std::string Narrow(const std::wstring& wide);
std::wstring WindowText(HWND w);
std::wstring ClassName(HWND w);
// The component name of a control of the plug-in's forms (Windows-1251); empty for none.
std::string ComponentName(HWND w);

} // namespace ix::host
