#include "host/DynamicLibrary.h"

#include "host/ScriptError.h"
#include "host/Text.h"

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace ix::host {
namespace {

class SharedObject : public DynamicLibrary {
public:
    explicit SharedObject(void* handle) : handle_(handle) {}
    ~SharedObject() override { dlclose(handle_); }
    void* Symbol(const char* name) const override { return dlsym(handle_, name); }

private:
    void* handle_;
};

} // namespace

std::unique_ptr<DynamicLibrary> DynamicLibrary::Open(const std::string& path)
{
    // RTLD_LOCAL: the plug-in's symbols stay its own, as in a process that loads several.
    void* handle = dlopen(ToUtf8(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        throw ScriptError(0, "cannot load the plug-in: " + std::string(reason ? reason : "unknown reason"));
    }
    return std::make_unique<SharedObject>(handle);
}

bool DynamicLibrary::IsMapped(const std::string& path)
{
    // Each line of the process's map ends with the file a range comes from, after five
    // fields; the loader maps the file by the name it resolved, so both are made canonical.
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::canonical(ToUtf8(path), ec);
    if (ec) return false;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const std::size_t at = line.find('/');
        if (at == std::string::npos) continue;
        const std::filesystem::path mapped = std::filesystem::weakly_canonical(line.substr(at), ec);
        if (!ec && mapped == file) return true;
    }
    return false;
}

} // namespace ix::host
