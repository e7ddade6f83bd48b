// The eight entry points the host calls. Each runs its work inside a catch-all, so that
// nothing thrown in the plug-in ever unwinds into the host.

#include <ixcanvas/plugin.h>

#include <cstdint>

#include "base/Guarded.h"
#include "boundary/HostSlots.h"
#include "boundary/HostString.h"
#include "boundary/Localization.h"
#include "boundary/Maker.h"
#include "canvas/CanvasList.h"
#include "gfx/Parallel.h"
#include "plugin/AboutBox.h"
#include "plugin/Dispatch.h"
#include "plugin/Export.h"
#include "plugin/MessageBox.h"
#include "plugin/Registration.h"

namespace {

using namespace ix;

// This is the only message code that qlMessage acts on; every other code is ignored.
constexpr std::int32_t kCloseAllCanvases = 2;

// The host's boolean is 1 for true and 0 for false.
IxBool AsHostBool(bool value) { return value ? 1 : 0; }

} // namespace

// The window value is always stored. Each out-string is filled only if the host passed a non-null
// pointer for it.
IX_EXPORT void IX_HOSTCALL qlInitPlugIn(std::int32_t hostWindow, char** title, char** publisher, char** hint)
{
    base::Guarded([&] {
        boundary::Host().hostWindow = hostWindow;
        if (title) boundary::SetHostString(*title, "ixCanvas 2.0");
        if (publisher) boundary::SetHostString(*publisher, boundary::kMakerCredit);
        if (hint) boundary::SetHostString(*hint, "Drawing in Quillary projects");
    });
}

IX_EXPORT void IX_HOSTCALL qlRegisterPlugIn(IxAddActionProc addAction, void* value2, void* value3, IxSetVarProc setVar)
{
    base::Guarded([&] {
        // The warning is shown before the slots are filled, and registration goes on whatever the
        // check found.
        if (boundary::CheckLocalizationHeader() == boundary::HeaderCheck::Modified) {
            plugin::ShowMessage(boundary::kLocalizationWarning);
        }
        boundary::HostSlots& host = boundary::Host();
        host.addAction = addAction;
        host.registerValue2 = value2;
        host.registerValue3 = value3;
        host.setVar = setVar;
        // RegisterCatalogue returns at once for a null addAction, but that null is still stored in
        // the slots above.
        plugin::RegisterCatalogue(addAction);
    });
}

IX_EXPORT void IX_HOSTCALL qlRegisterScriptProcessor(IxScriptProcessor proc)
{
    // Both of these only store a pointer, so they run without the catch-all wrapper.
    boundary::Host().scriptProcessor = proc;
}

IX_EXPORT void IX_HOSTCALL qlRegisterInterfaceAccess(IxInterfaceAccess proc)
{
    boundary::Host().interfaceAccess = proc;
}

IX_EXPORT IxBool IX_HOSTCALL qlExecAction(std::int32_t id, char** params)
{
    // The first argument is what the host gets if the work throws. An unknown id or an action
    // without an execute function also answers 0.
    return base::Guarded(IxBool{0}, [&] { return AsHostBool(plugin::DispatchTable::Instance().Execute(id, params)); });
}

IX_EXPORT IxBool IX_HOSTCALL qlEditAction(std::int32_t id, char** params)
{
    // Edit answers 0 when params is null as well, because an editor writes back into that array.
    return base::Guarded(IxBool{0}, [&] { return AsHostBool(plugin::DispatchTable::Instance().Edit(id, params)); });
}

IX_EXPORT void IX_HOSTCALL qlMessage(std::int32_t code, std::int32_t, std::int32_t)
{
    base::Guarded([&] {
        // Canvases are closed first, then the worker threads are stopped.
        if (code != kCloseAllCanvases) return;
        canvas::CloseAllCanvases();
        // The host may unload the plug-in next: no worker thread may be left in it.
        gfx::StopWorkers();
    });
}

IX_EXPORT void IX_HOSTCALL qlAbout()
{
    base::Guarded([] { plugin::ShowAboutBox(); });
}

// The definitions above must keep the types the ABI header gives hosts.
[[maybe_unused]] static constexpr IxInitPlugInFn kCheckInit = &qlInitPlugIn;
[[maybe_unused]] static constexpr IxRegisterPlugInFn kCheckRegister = &qlRegisterPlugIn;
[[maybe_unused]] static constexpr IxRegisterScriptProcessorFn kCheckScript = &qlRegisterScriptProcessor;
[[maybe_unused]] static constexpr IxRegisterInterfaceAccessFn kCheckAccess = &qlRegisterInterfaceAccess;
[[maybe_unused]] static constexpr IxExecActionFn kCheckExec = &qlExecAction;
[[maybe_unused]] static constexpr IxEditActionFn kCheckEdit = &qlEditAction;
[[maybe_unused]] static constexpr IxMessageFn kCheckMessage = &qlMessage;
[[maybe_unused]] static constexpr IxAboutFn kCheckAbout = &qlAbout;
