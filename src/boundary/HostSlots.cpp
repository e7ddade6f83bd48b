/*
 * Host() returns a function-local static, built on first use, which the exports fill and these
 * wrappers read. The wrappers turn string views into the zero-terminated text and host strings
 * that the callbacks take.
 */
#include "boundary/HostSlots.h"

#include "boundary/HostString.h"

namespace ix::boundary {

HostSlots& Host()
{
    static HostSlots slots;
    return slots;
}

void SetHostVariable(std::string_view name, std::string_view value)
{
    if (!Host().setVar) return;
    // Copied because the host needs zero-terminated text, which a string_view does not promise.
    const std::string nameCopy(name);
    const std::string valueCopy(value);
    Host().setVar(nameCopy.c_str(), valueCopy.c_str());
}

void RunScriptLine(std::string_view line)
{
    if (!Host().scriptProcessor) return;
    const std::string copy(line);
    Host().scriptProcessor(copy.c_str());
}

void RunSubroutine(std::string_view name)
{
    // For the name Main, the line sent is GoSub "Main".
    std::string line = "GoSub \"";
    line += name;
    line += '"';
    RunScriptLine(line);
}

std::optional<InterfaceAnswer> AskInterface(InterfaceRequest request, std::string_view text)
{
    if (!Host().interfaceAccess) return std::nullopt;
    InterfaceAnswer answer;
    ScopedHostString variable(text);
    // The host may replace the string, so the answer reads whatever the variable holds afterwards.
    answer.answered = Host().interfaceAccess(static_cast<std::int32_t>(request), &variable.variable()) != 0;
    answer.text = variable.text();
    return answer;
}

} // namespace ix::boundary
