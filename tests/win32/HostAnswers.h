#pragma once
// What the test host answers and records beyond counting its callbacks: the window of a
// named object (the InterfaceAccess query with which the plug-in finds where to put a
// canvas) and the host variables the plug-in sets. Both callbacks of either calling
// convention end here.

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>

namespace ixwin {

struct HostAnswers {
    // Object name -> the window the host answers for it; unknown names are answered False.
    std::map<std::string, HWND> objectWindows;
    // Every host variable as last set.
    std::map<std::string, std::string> variables;
};

// The one test host of this process; a case that fills it clears it again (HostScope).
HostAnswers& TheHostAnswers();

// Clears the answers and records now and when it ends.
class HostScope {
public:
    HostScope() { TheHostAnswers() = {}; }
    ~HostScope() { TheHostAnswers() = {}; }
    HostScope(const HostScope&) = delete;
    HostScope& operator=(const HostScope&) = delete;
};

} // namespace ixwin

extern "C" {
// The host's side of InterfaceAccess: counts the call, and for an object-window query of a
// known object replaces the text with the window's handle and answers True.
std::int32_t ixtestAnswerInterface(std::int32_t code, char** text);
// The host's side of SetVar: counts the call and records the value.
void ixtestRecordVariable(const char* name, const char* value);
}
