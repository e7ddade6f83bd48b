// The DLL as a register-convention host sees it: its exports and imports, the texts of
// qlInitPlugIn, dispatch answers and qlMessage.

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "win32/Harness.h"
#include "win32/ImportHook.h"
#include "win32/ModuleImage.h"
#include "win32/PluginLibrary.h"
#include "win32/RegisterCall.h"

namespace {

using ixwin::HostString;
using ixwin::PluginLibrary;

// Both counters must still be zero after the call just made; a nonzero value is reported as a
// failure, but the case carries on.
void CheckCallWasClean()
{
    IX_CHECK_EQ(ixStackImbalance, 0);
    IX_CHECK_EQ(ixRegistersClobbered, 0);
}

// GlobalFree as the plug-in calls it, recording which blocks it freed.
std::vector<HGLOBAL>& FreedBlocks()
{
    // A function-local static, so the vector exists whenever the hook is called; each case clears
    // it before the call it watches.
    static std::vector<HGLOBAL> blocks;
    return blocks;
}
// Patched into the plug-in's import table only. It records the block, then forwards to the real
// GlobalFree so the memory is still released. The test's own GlobalFree calls do not pass through
// here.
HGLOBAL WINAPI RecordingGlobalFree(HGLOBAL block)
{
    FreedBlocks().push_back(block);
    return GlobalFree(block);
}

std::string Lower(std::string text)
{
    // Each char is cast to unsigned char first, because passing a negative char value to
    // std::tolower is undefined behaviour.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

IX_CASE(ExportsAreExactlyTheEightEntryPoints)
{
    PluginLibrary library;
    std::vector<std::string> names = ixwin::ExportNames(library.module());
    // Sorted so the comparison does not depend on export-table order. Exact equality means an
    // extra or a missing export fails the check.
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = {"qlAbout",          "qlEditAction",
                                               "qlExecAction",     "qlInitPlugIn",
                                               "qlMessage",        "qlRegisterInterfaceAccess",
                                               "qlRegisterPlugIn", "qlRegisterScriptProcessor"};
    IX_CHECK(names == expected);
    for (const std::string& name : names) std::printf("export %s\n", name.c_str());
}

IX_CASE(ImportsOnlyWindowsOwnLibraries)
{
    PluginLibrary library;
    wchar_t system[MAX_PATH];
    // Each imported DLL must exist in the system directory, not only avoid the "lib" prefix.
    GetSystemDirectoryW(system, MAX_PATH);
    for (const std::string& name : ixwin::ImportedLibraries(library.module())) {
        std::printf("import %s\n", name.c_str());
        const std::string lower = Lower(name);
        // rfind with position 0 is a prefix test, and the name is lowercased first, so
        // "LIBfoo.dll" is caught too.
        IX_CHECK(lower.rfind("lib", 0) != 0); // libstdc++, libgcc, libwinpthread
        // The name is widened byte by byte, which keeps ASCII names unchanged.
        const std::wstring path = std::wstring(system) + L"\\" + std::wstring(name.begin(), name.end());
        IX_CHECK(GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES);
    }
}

IX_CASE(InitSetsTheTextsAndFreesTheOldBlocks)
{
    PluginLibrary library;
    const ixwin::ImportHook hook(library.module(), "KERNEL32.dll", "GlobalFree",
                                 reinterpret_cast<void*>(&RecordingGlobalFree));
    IX_CHECK(hook.installed());
    // Cleared after the hook is in place, so only frees made by InitPlugIn are counted. The hook
    // restores the original entry when it leaves scope at the end of the case.
    FreedBlocks().clear();
    char* title = HostString("old title");
    char* publisher = HostString("old publisher");
    // hint starts as null, and the expected list below holds only the two old blocks, so the null
    // is never passed to GlobalFree.
    char* hint = nullptr;
    char* const oldTitle = title;
    char* const oldPublisher = publisher;
    library.InitPlugIn(0x1234, &title, &publisher, &hint);
    CheckCallWasClean();
    IX_CHECK(title && publisher && hint);
    IX_CHECK_EQ(std::string(title), std::string("ixCanvas 2.0"));
    IX_CHECK_EQ(std::string(publisher), std::string("The ixCanvas developers"));
    IX_CHECK_EQ(std::string(hint), std::string("Drawing in Quillary projects"));
    // The new texts are fixed global blocks, and the old ones are gone.
    IX_CHECK(GlobalSize(title) >= 13);
    // 13 and 29 are the lengths of "ixCanvas 2.0" (12) and the hint text (28), each plus its
    // terminator.
    IX_CHECK(GlobalSize(hint) >= 29);
    IX_CHECK(title != oldTitle && publisher != oldPublisher);
    // Vector equality checks both the order (title freed before publisher) and that nothing else
    // was freed.
    IX_CHECK(FreedBlocks() == (std::vector<HGLOBAL>{oldTitle, oldPublisher}));
    GlobalFree(title);
    GlobalFree(publisher);
    GlobalFree(hint);
}

IX_CASE(IdsOutOfRangeAnswerFalseAndTouchNothing)
{
    PluginLibrary library;
    library.RegisterCallbacks();
    char* params[7];
    for (char*& p : params) p = HostString("untouched");
    char* before[7];
    // Pointers are copied so a replaced block is detected even if its new text matched the old
    // one.
    std::copy(params, params + 7, before);
    // Tests 0, 112, -1, INT32_MIN (spelled via 0x80000000u) and INT32_MAX with both entry points.
    for (std::int32_t id : {0, 112, -1, static_cast<std::int32_t>(0x80000000u), 0x7FFFFFFF}) {
        IX_CHECK(!library.ExecAction(id, params));
        CheckCallWasClean();
        IX_CHECK(!library.EditAction(id, params));
        CheckCallWasClean();
    }
    for (int i = 0; i < 7; ++i) {
        IX_CHECK(params[i] == before[i]);
        IX_CHECK_EQ(std::string(params[i]), std::string("untouched"));
        GlobalFree(params[i]);
    }
    // Neither entry point reached the host for any of these ids.
    IX_CHECK_EQ(ixHostCallbackCalls, 0);
}

IX_CASE(NullParameterElementIsEmptyText)
{
    PluginLibrary library;
    library.RegisterCallbacks();
    // A one-element array holding null: the call must answer false and leave the null in place.
    char* params[1] = {nullptr};
    IX_CHECK(!library.ExecAction(1, params));
    CheckCallWasClean();
    IX_CHECK(params[0] == nullptr);
}

IX_CASE(CloseAllTwiceAndOtherMessagesDoNothing)
{
    PluginLibrary library;
    library.RegisterCallbacks();
    // The same code is sent twice in a row; the second call must be just as clean as the first.
    library.Message(2);
    CheckCallWasClean();
    library.Message(2);
    CheckCallWasClean();
    // The counters are checked once, after all four codes.
    for (std::int32_t code : {0, 1, 3, -2}) library.Message(code);
    CheckCallWasClean();
    IX_CHECK_EQ(ixHostCallbackCalls, 0);
}
