// The entry points called through the host's register convention, written out in
// assembly (RegisterCall.cpp), on the i386 build.
#if defined(__i386__)

#include "win32/PluginLibrary.h"
#include "win32/RegisterCall.h"

namespace ixwin {

void PluginLibrary::InitPlugIn(std::int32_t hostWindow, char** title, char** publisher, char** hint) const
{
    const std::uint32_t stack[] = {Arg(hint)};
    IxRegisterCall(Entry("qlInitPlugIn"), static_cast<std::uint32_t>(hostWindow), Arg(title), Arg(publisher), stack, 1);
}

void PluginLibrary::RegisterPlugIn(ixtest::Registration& registration) const
{
    ixtest::CurrentRegistration() = &registration;
    const std::uint32_t stack[] = {Arg(reinterpret_cast<const void*>(&IxSetVarThunk))};
    IxRegisterCall(Entry("qlRegisterPlugIn"), Arg(reinterpret_cast<const void*>(&IxAddActionThunk)), 0x2222, 0x3333,
                   stack, 1);
    ixtest::CurrentRegistration() = nullptr;
}

void PluginLibrary::RegisterCallbacks() const
{
    IxRegisterCall(Entry("qlRegisterScriptProcessor"), Arg(reinterpret_cast<const void*>(&IxScriptProcessorThunk)), 0,
                   0, nullptr, 0);
    IxRegisterCall(Entry("qlRegisterInterfaceAccess"), Arg(reinterpret_cast<const void*>(&IxInterfaceAccessThunk)), 0,
                   0, nullptr, 0);
}

bool PluginLibrary::ExecAction(std::int32_t id, char** params) const
{
    // Only AL carries the Boolean: fill the rest of EAX's input with garbage on purpose.
    return (IxRegisterCall(Entry("qlExecAction"), static_cast<std::uint32_t>(id), Arg(params), 0xEEEEEEEE, nullptr, 0) &
            0xFF) != 0;
}

bool PluginLibrary::EditAction(std::int32_t id, char** params) const
{
    return (IxRegisterCall(Entry("qlEditAction"), static_cast<std::uint32_t>(id), Arg(params), 0xEEEEEEEE, nullptr, 0) &
            0xFF) != 0;
}

void PluginLibrary::Message(std::int32_t code) const
{
    IxRegisterCall(Entry("qlMessage"), static_cast<std::uint32_t>(code), 0xAAAAAAAA, 0xBBBBBBBB, nullptr, 0);
}

void PluginLibrary::About() const { IxRegisterCall(Entry("qlAbout"), 0, 0, 0, nullptr, 0); }

} // namespace ixwin

#endif
