/*
 * Every UTF-16 argument, the program's own path included, is turned into Windows-1251 and handed
 * to HostMain.
 */
#include "host/HostMain.h"

#include "base/Cp1251.h"

#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv)
{
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(ix::base::Utf16ToCp1251(reinterpret_cast<const char16_t*>(argv[i])));
    return ix::host::HostMain(args);
}
