/*
 * Converts between Windows-1251 and wide text, and reads a window's text, class name and component
 * name.
 */
#include "host/win32/WindowTexts.h"

#include "base/Cp1251.h"

namespace ix::host {

std::wstring Wide(const std::string& cp1251)
{
    const std::u16string u = base::Cp1251ToUtf16(cp1251);
    // Each UTF-16 unit is copied into one wchar_t, which is 16 bits on Windows.
    return std::wstring(u.begin(), u.end());
}

std::string Narrow(const std::wstring& wide) { return base::Utf16ToCp1251(std::u16string(wide.begin(), wide.end())); }

std::wstring WindowText(HWND w)
{
    const int n = GetWindowTextLengthW(w);
    // The reported length can exceed the real text, so the string is cut to the count actually
    // copied, or emptied on failure.
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(w, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

std::wstring ClassName(HWND w)
{
    wchar_t name[64] = {};
    GetClassNameW(w, name, 64);
    return name;
}

std::string ComponentName(HWND w)
{
    // The ixName property holds a global atom whose name is the component name; no property, or an
    // atom whose name cannot be read, gives an empty name.
    const auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropW(w, L"ixName")));
    wchar_t name[256] = {};
    if (atom == 0 || GlobalGetAtomNameW(atom, name, 256) == 0) return {};
    return Narrow(name);
}

} // namespace ix::host
