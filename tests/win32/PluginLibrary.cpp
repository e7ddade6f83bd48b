#include "win32/PluginLibrary.h"

#include <cstring>
#include <stdexcept>

namespace ixwin {

std::wstring ProgramFolder()
{
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
    std::wstring path(buffer, length);
    return path.substr(0, path.find_last_of(L"\\/"));
}

PluginLibrary::PluginLibrary(const std::wstring& path) : module_(LoadLibraryW(path.c_str()))
{
    if (!module_) throw std::runtime_error("cannot load the plug-in");
}

PluginLibrary::~PluginLibrary() { FreeLibrary(module_); }

const void* PluginLibrary::Entry(const char* name) const
{
    const void* entry = reinterpret_cast<const void*>(GetProcAddress(module_, name));
    if (!entry) throw std::runtime_error(std::string("missing entry point ") + name);
    return entry;
}

char* HostString(const std::string& text)
{
    char* block = static_cast<char*>(GlobalAlloc(GMEM_FIXED, text.size() + 1));
    std::memcpy(block, text.c_str(), text.size() + 1);
    return block;
}

} // namespace ixwin
