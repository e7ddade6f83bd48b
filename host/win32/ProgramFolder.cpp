/*
 * Gives the running executable's folder in Windows-1251, plus the Windows plug-in file name and
 * path separator.
 */
#include "host/HostMain.h"

#include "base/Cp1251.h"

#include <windows.h>

#include <iterator>
#include <string>

namespace ix::host {

std::string ProgramFolder()
{
    wchar_t buffer[MAX_PATH * 4];
    DWORD n = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
    // Zero means failure, and a count that fills the buffer means the path was cut short; both
    // give ".".
    if (n == 0 || n >= std::size(buffer)) return ".";
    std::u16string path(reinterpret_cast<const char16_t*>(buffer), n);
    std::size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string::npos ? "." : base::Utf16ToCp1251(path.substr(0, slash));
}

const char* DefaultPluginName() { return "ixCanvas.qlp"; }
char PathSeparator() { return '\\'; }

} // namespace ix::host
