#include "win32/HostAnswers.h"

#include "ixcanvas/plugin.h"
#include "win32/PluginLibrary.h"
#include "win32/RegisterCall.h"

namespace ixwin {

HostAnswers& TheHostAnswers()
{
    static HostAnswers answers;
    return answers;
}

} // namespace ixwin

extern "C" std::int32_t ixtestAnswerInterface(std::int32_t code, char** text)
{
    ++ixHostCallbackCalls;
    if (code != IX_IA_OBJECT_WINDOW || text == nullptr || *text == nullptr) return 0;
    const auto& windows = ixwin::TheHostAnswers().objectWindows;
    const auto found = windows.find(*text);
    if (found == windows.end()) return 0;
    // The variable is a host string: the host frees the old block and puts a new one in.
    GlobalFree(*text);
    *text = ixwin::HostString(std::to_string(reinterpret_cast<std::intptr_t>(found->second)));
    return 1;
}

extern "C" void ixtestRecordVariable(const char* name, const char* value)
{
    ++ixHostCallbackCalls;
    if (name) ixwin::TheHostAnswers().variables[name] = value ? value : "";
}
