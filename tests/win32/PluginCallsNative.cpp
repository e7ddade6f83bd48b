// The entry points called through the platform's one calling convention, on the 64-bit
// build that runs where 32-bit programs cannot (the register convention exists only on
// i386). The host callbacks are plain functions with the plug-in's declared types; the
// convention is the compiler's own, so the stack and register checks have nothing to find.
#if !defined(__i386__)

#include "ixcanvas/plugin.h"
#include "win32/HostAnswers.h"
#include "win32/PluginLibrary.h"
#include "win32/RegisterCall.h"

extern "C" {
std::int32_t ixStackImbalance = 0;
std::int32_t ixRegistersClobbered = 0;
std::int32_t ixHostCallbackCalls = 0;
}

namespace ixwin {
namespace {

void IX_HOSTCALL AddAction(std::int32_t id, const char* name, const char* hint,
                           IX_HOSTCALL_TAIL3(const std::uint8_t* types, std::int32_t typesHigh, std::int32_t count))
{
    ixtest::ixtestRecordAddAction(id, name, hint, types, typesHigh, count);
}
void IX_HOSTCALL SetVar(const char* name, const char* value) { ixtestRecordVariable(name, value); }
void IX_HOSTCALL ScriptProcessor(const char*) { ++ixHostCallbackCalls; }
IxBool IX_HOSTCALL InterfaceAccess(std::int32_t code, char** text)
{
    return static_cast<IxBool>(ixtestAnswerInterface(code, text));
}

template <typename Function>
Function EntryAs(const PluginLibrary& library, const char* name)
{
    return reinterpret_cast<Function>(const_cast<void*>(library.Entry(name)));
}

} // namespace

void PluginLibrary::InitPlugIn(std::int32_t hostWindow, char** title, char** publisher, char** hint) const
{
    EntryAs<IxInitPlugInFn>(*this, "qlInitPlugIn")(hostWindow, title, publisher, hint);
}

void PluginLibrary::RegisterPlugIn(ixtest::Registration& registration) const
{
    ixtest::CurrentRegistration() = &registration;
    EntryAs<IxRegisterPlugInFn>(*this, "qlRegisterPlugIn")(&AddAction, reinterpret_cast<void*>(0x2222),
                                                           reinterpret_cast<void*>(0x3333), &SetVar);
    ixtest::CurrentRegistration() = nullptr;
}

void PluginLibrary::RegisterCallbacks() const
{
    EntryAs<IxRegisterScriptProcessorFn>(*this, "qlRegisterScriptProcessor")(&ScriptProcessor);
    EntryAs<IxRegisterInterfaceAccessFn>(*this, "qlRegisterInterfaceAccess")(&InterfaceAccess);
}

bool PluginLibrary::ExecAction(std::int32_t id, char** params) const
{
    return EntryAs<IxExecActionFn>(*this, "qlExecAction")(id, params) != 0;
}

bool PluginLibrary::EditAction(std::int32_t id, char** params) const
{
    return EntryAs<IxEditActionFn>(*this, "qlEditAction")(id, params) != 0;
}

void PluginLibrary::Message(std::int32_t code) const
{
    EntryAs<IxMessageFn>(*this, "qlMessage")(code, static_cast<std::int32_t>(0xAAAAAAAA),
                                             static_cast<std::int32_t>(0xBBBBBBBB));
}

void PluginLibrary::About() const { EntryAs<IxAboutFn>(*this, "qlAbout")(); }

} // namespace ixwin

#endif
