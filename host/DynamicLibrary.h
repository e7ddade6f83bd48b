// DynamicLibrary: the plug-in file loaded into the host's process (dlopen on Linux,
// LoadLibraryW on Windows) and the addresses of its exported names.
//
// Limits: the library stays loaded until the object is destroyed; nothing of the
// plug-in may be called after that.
#pragma once

#include <memory>
#include <string>

namespace ix::host {

class DynamicLibrary {
public:
    // Throws ScriptError (line 0) with the system's reason when the file cannot be loaded.
    // `path` is Windows-1251.
    static std::unique_ptr<DynamicLibrary> Open(const std::string& path);
    virtual ~DynamicLibrary() = default;
    // The address of an exported name, null when the library has none.
    virtual void* Symbol(const char* name) const = 0;

    // Whether the file at `path` (Windows-1251) is still mapped into this process: after
    // the last object for it is destroyed it must not be, or the plug-in's code and
    // static objects outlive the host's hold on them.
    static bool IsMapped(const std::string& path);
};

} // namespace ix::host
