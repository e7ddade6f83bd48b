// GfxError: the one exception the image platform throws for input-driven failure
// (absurd sizes, allocation failure, malformed files, bad indexes). The action guard
// turns it into the action's False result; it never reaches the host. `value` is the
// text at fault as the script gave it, when the thrower knows it, so that the failure
// log can name the parameter that held it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace ix::gfx {

class GfxError : public std::runtime_error {
public:
    explicit GfxError(const std::string& what, std::string_view value = {}) : std::runtime_error(what), value_(value) {}
    const std::string& value() const { return value_; }

private:
    std::string value_;
};

} // namespace ix::gfx
