/*
 * Opens a file for binary writing by widening the Windows-1251 path to UTF-16 for _wfopen.
 */
#include "host/OutputFile.h"

#include "base/Cp1251.h"

namespace ix::host {

OutputFile OpenOutputFile(const std::string& path)
{
    const std::u16string wide = base::Cp1251ToUtf16(path);
    return OutputFile(_wfopen(reinterpret_cast<const wchar_t*>(wide.c_str()), L"wb"));
}

} // namespace ix::host
