// Helpers of the editor tests: the host's parameter array of one edit and reading a
// dialog's controls from a modal driver.
#pragma once

#include <ixcanvas/headless.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace ixtest {

inline std::string Get(ixh_form form, const char* control, const char* property)
{
    char buffer[2048] = {};
    if (ixh_form_get(form, control, property, buffer, sizeof buffer) < 0) return "<none>";
    return buffer;
}

inline char* NewHostString(const std::string& text)
{
    char* block = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(block, text.c_str(), text.size() + 1);
    return block;
}

// The host's parameter array of one edit, malloc'd as the headless host strings are, with
// one more string behind the given ones that no editor may touch.
struct Params {
    explicit Params(const std::vector<std::string>& texts)
    {
        for (const std::string& t : texts) strings.push_back(NewHostString(t));
        strings.push_back(NewHostString("sentinel"));
        before = strings;
    }
    ~Params()
    {
        for (char* s : strings) std::free(s);
    }
    Params(const Params&) = delete;
    Params& operator=(const Params&) = delete;
    std::string operator[](std::size_t i) const { return strings[i] ? strings[i] : "<null>"; }
    std::vector<char*> strings;
    std::vector<char*> before; // the blocks as the host made them
};

using Driver = std::function<int(ixh_form)>;
inline int RunDriver(void* context, ixh_form form) { return (*static_cast<Driver*>(context))(form); }

} // namespace ixtest
