/*
 * Loads a plug-in library on Windows: the Windows-1251 path is widened to UTF-16 for LoadLibraryW,
 * and the loaded module is held by a WindowsLibrary that frees it when destroyed.
 */
#include "host/DynamicLibrary.h"

#include "base/Cp1251.h"
#include "host/ScriptError.h"

#include <windows.h>

namespace ix::host {
namespace {

class WindowsLibrary : public DynamicLibrary {
public:
    explicit WindowsLibrary(HMODULE module) : module_(module) {}
    ~WindowsLibrary() override { FreeLibrary(module_); }
    // GetProcAddress yields null for a name the module does not export.
    void* Symbol(const char* name) const override { return reinterpret_cast<void*>(GetProcAddress(module_, name)); }

private:
    HMODULE module_;
};

} // namespace

std::unique_ptr<DynamicLibrary> DynamicLibrary::Open(const std::string& path)
{
    std::u16string wide = base::Cp1251ToUtf16(path);
    HMODULE module = LoadLibraryW(reinterpret_cast<const wchar_t*>(wide.c_str()));
    if (!module) {
        // The system error code in the message is read right after the failed load.
        throw ScriptError(0, "cannot load the plug-in (system error " + std::to_string(GetLastError()) + ")");
    }
    return std::make_unique<WindowsLibrary>(module);
}

} // namespace ix::host
