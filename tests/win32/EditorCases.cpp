// The design-time editors under Windows, as a host calls them: qlEditAction through the
// register convention opens the real dialog of the action; a thread-timer driver types
// into its native fields, chooses list items, presses a picker and OK or Cancel, and the
// case checks the parameter strings the plug-in wrote back (or left alone).

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "win32/Harness.h"
#include "win32/PluginLibrary.h"
#include "win32/RealInput.h"
#include "win32/RegisterCall.h"
#include "win32/ToolkitDriver.h"

namespace {

using ixwin::PluginLibrary;

struct CaptionSearch {
    std::wstring caption;
    HWND found = nullptr;
};

BOOL CALLBACK MatchCaption(HWND h, LPARAM l)
{
    auto* s = reinterpret_cast<CaptionSearch*>(l);
    wchar_t text[128] = {};
    GetWindowTextW(h, text, 128);
    if (IsWindowVisible(h) && s->caption == text) {
        s->found = h;
        return FALSE;
    }
    return TRUE;
}

// The visible top-level window of this thread captioned `caption` (an editor's dialog
// carries the action's name), or null.
HWND DialogCaptioned(const std::wstring& caption)
{
    CaptionSearch search{caption, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), &MatchCaption, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring TextOf(HWND h)
{
    wchar_t text[256] = {};
    if (h) GetWindowTextW(h, text, 256);
    return text;
}

void ChooseItem(HWND dialog, HWND combo, int index)
{
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// The parameters of one edit as host strings, with the blocks as they were made.
struct Params {
    explicit Params(const std::vector<std::string>& texts)
    {
        for (const std::string& t : texts) strings.push_back(ixwin::HostString(t));
        strings.push_back(ixwin::HostString("sentinel"));
        before = strings;
    }
    ~Params()
    {
        for (char* s : strings) GlobalFree(s);
    }
    Params(const Params&) = delete;
    Params& operator=(const Params&) = delete;
    std::string operator[](std::size_t i) const { return strings[i] ? strings[i] : "<null>"; }
    std::vector<char*> strings;
    std::vector<char*> before;
};

// Runs one edit of action `id` named `name`; `drive` gets the dialog once it shows and
// returns true when it has ended it.
bool Edit(const PluginLibrary& library, std::int32_t id, const wchar_t* name, Params& params,
          std::function<bool(HWND)> drive, bool* seen)
{
    ixwin::TimerDriver driver([&] {
        HWND dialog = DialogCaptioned(name);
        if (!dialog) return false;
        *seen = true;
        return drive(dialog);
    });
    return library.EditAction(id, params.strings.data());
}

void CheckCleanCall()
{
    IX_CHECK_EQ(ixStackImbalance, 0);
    IX_CHECK_EQ(ixRegistersClobbered, 0);
}

} // namespace

IX_CASE(EditorsTypedFieldsPickerAndOkWriteTheParametersBack)
{
    PluginLibrary library;
    library.RegisterCallbacks();
    ixwin::HostPage page(50, 50);

    // The pen (TDublForm): a colour typed into LEdit2, the variable picker pressed (this host
    // answers False, so the field keeps the typed text), then OK.
    {
        Params params({"Rect1", "1,2,3"});
        bool seen = false;
        int stage = 0;
        std::int32_t callsBefore = 0;
        std::int32_t callsAfterPicker = -1;
        std::wstring shown;
        const bool ok = Edit(
            library, 21, L"ixCanvasPen", params,
            [&](HWND dialog) {
                if (stage == 0) {
                    shown = TextOf(ixwin::NamedChild(dialog, L"LEdit2"));
                    SetWindowTextW(ixwin::NamedChild(dialog, L"LEdit2"), L"0,0,255");
                    callsBefore = ixHostCallbackCalls;
                    PostMessageW(ixwin::NamedChild(dialog, L"SpeedButton2"), BM_CLICK, 0, 0);
                    stage = 1;
                    return false;
                }
                callsAfterPicker = ixHostCallbackCalls;
                SendMessageW(ixwin::NamedChild(dialog, L"ButtonOK50"), BM_CLICK, 0, 0);
                return true;
            },
            &seen);
        CheckCleanCall();
        IX_CHECK(seen);
        IX_CHECK(ok);
        IX_CHECK(shown == L"1,2,3");
        IX_CHECK_EQ(callsAfterPicker, callsBefore + 1); // the picker asked the host once
        IX_CHECK_EQ(params[0], std::string("Rect1"));
        IX_CHECK_EQ(params[1], std::string("0,0,255"));
        IX_CHECK(params.strings[0] != params.before[0] && params.strings[1] != params.before[1]);
        IX_CHECK(params.strings[2] == params.before[2]);
    }

    // The line (TForm10): a list item chosen and a number typed below its range.
    {
        Params params({"Rect1", "0,0,0", "Solid", "3"});
        bool seen = false;
        const bool ok = Edit(
            library, 25, L"ixCanvasLine", params,
            [&](HWND dialog) {
                ChooseItem(dialog, ixwin::NamedChild(dialog, L"ComboBox1"), 2);
                SetWindowTextW(ixwin::NamedChild(dialog, L"se2"), L"0");
                SendMessageW(ixwin::NamedChild(dialog, L"ButtonOK50"), BM_CLICK, 0, 0);
                return true;
            },
            &seen);
        CheckCleanCall();
        IX_CHECK(seen && ok);
        IX_CHECK_EQ(params[2], std::string("Dot"));
        IX_CHECK_EQ(params[3], std::string("1"));
    }

    // The open dialog action (TFormSeven, two columns): all six texts come back.
    {
        Params params({"Var", "", "", "", "", ""});
        bool seen = false;
        const bool ok = Edit(
            library, 94, L"ixCanvasOpenDialog", params,
            [&](HWND dialog) {
                SetWindowTextW(ixwin::NamedChild(dialog, L"LEdit6"), L"Title");
                SendMessageW(ixwin::NamedChild(dialog, L"ButtonOK50"), BM_CLICK, 0, 0);
                return true;
            },
            &seen);
        CheckCleanCall();
        IX_CHECK(seen && ok);
        IX_CHECK_EQ(params[0], std::string("Var"));
        IX_CHECK_EQ(params[5], std::string("Title"));
        for (std::size_t i = 0; i < 6; ++i) IX_CHECK(params.strings[i] != params.before[i]);
    }
}

IX_CASE(EditorsCancelLeavesTheParametersUntouched)
{
    PluginLibrary library;
    library.RegisterCallbacks();
    ixwin::HostPage page(50, 50);
    struct Row {
        std::int32_t id;
        const wchar_t* name;
        std::vector<std::string> params;
    };
    const std::vector<Row> rows = {
        {66, L"ixCanvasMiniatureSize", {"R", "Miniature3", "200", "120"}},
        {38, L"ixCanvasBrushTParent", {"R", "Circle", "10", "True", "255", "Normal", "1,1,1"}},
        {53, L"ixSelectGradTparent", {"R", "12", "1,1,1", "2,2,2"}},
    };
    for (const Row& row : rows) {
        Params params(row.params);
        bool seen = false;
        const bool ok = Edit(
            library, row.id, row.name, params,
            [&](HWND dialog) {
                SetWindowTextW(ixwin::NamedChild(dialog, L"LEdit1"), L"Changed");
                HWND cancel = ixwin::NamedChild(dialog, L"ButtonCancel50");
                if (!cancel) cancel = ixwin::NamedChild(dialog, L"btnCancel");
                SendMessageW(cancel, BM_CLICK, 0, 0);
                return true;
            },
            &seen);
        CheckCleanCall();
        IX_CHECK(seen);
        IX_CHECK(!ok);
        IX_CHECK(params.strings == params.before);
        for (std::size_t i = 0; i < row.params.size(); ++i) IX_CHECK_EQ(params[i], row.params[i]);
    }
}

IX_CASE(EditorsAnswerTheKeyboardThroughTheDialogManager)
{
    PluginLibrary library;
    library.RegisterCallbacks();
    ixwin::HostPage page(50, 50);
    Params params({"R", "5", "1"});
    bool seen = false;
    int stage = 0;
    HWND focusAfterTab = nullptr, secondField = nullptr;
    const bool ok = Edit(
        library, 30, L"ixCanvasBrushSmear", params,
        [&](HWND dialog) {
            HWND first = ixwin::NamedChild(dialog, L"LEdit1");
            if (stage == 0) {
                SetFocus(first);
                PostMessageW(first, WM_KEYDOWN, VK_TAB, 0);
                stage = 1;
                return false;
            }
            if (stage == 1) {
                focusAfterTab = GetFocus();
                secondField = ixwin::NamedChild(dialog, L"SpinEdit1");
                SetWindowTextW(secondField, L"42");
                PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
                stage = 2;
                return false;
            }
            return false; // Enter ends the dialog; the driver stops with it
        },
        &seen);
    CheckCleanCall();
    IX_CHECK(seen);
    IX_CHECK(focusAfterTab != nullptr && focusAfterTab == secondField);
    IX_CHECK(ok);
    IX_CHECK_EQ(params[1], std::string("42"));
}

namespace {

// The up-down arrows whose buddy is `field`, or null.
HWND ArrowsOf(HWND dialog, HWND field)
{
    for (HWND arrows : ixwin::ChildrenOfClass(dialog, UPDOWN_CLASSW))
        if (reinterpret_cast<HWND>(SendMessageW(arrows, UDM_GETBUDDY, 0, 0)) == field) return arrows;
    return nullptr;
}

} // namespace

// An editor used as a user uses it, by real input only: the line's style list dropped by
// a click and its third row clicked, the width field clicked, emptied and typed into,
// its up arrow clicked once, and Enter pressed; then a second edit ended by Cancel.
IX_CASE(EditorsTakeRealMouseAndKeyboard)
{
    PluginLibrary library;
    library.RegisterCallbacks();
    ixwin::HostPage page(50, 50);
    Params params({"Rect1", "0,0,0", "Solid", "3"});
    bool seen = false, listOpened = false;
    int step = 0, ticks = 0;
    bool ok = Edit(
        library, 25, L"ixCanvasLine", params,
        [&](HWND dialog) {
            if (++ticks > 80) { // the input went nowhere: end it, the checks fail
                PostMessageW(dialog, WM_CLOSE, 0, 0);
                return true;
            }
            HWND combo = ixwin::NamedChild(dialog, L"ComboBox1");
            HWND width = ixwin::NamedChild(dialog, L"se2");
            COMBOBOXINFO info{};
            info.cbSize = sizeof info;
            const bool open = GetComboBoxInfo(combo, &info) && info.hwndList && IsWindowVisible(info.hwndList);
            RECT r{};
            switch (step) {
            case 0:
                SetForegroundWindow(dialog);
                GetClientRect(combo, &r);
                ixwin::QueueClickAt(combo, r.right - 8, r.bottom / 2);
                ++step;
                return false;
            case 1: {
                if (!open) return false;
                listOpened = true;
                const auto row = static_cast<int>(SendMessageW(info.hwndList, LB_GETITEMHEIGHT, 0, 0));
                ixwin::QueueClickAt(info.hwndList, 10, 2 * row + row / 2);
                ++step;
                return false;
            }
            case 2:
                if (open) return false;
                GetClientRect(width, &r);
                ixwin::QueueClickAt(width, r.right / 2, r.bottom / 2);
                ixwin::PressKey(VK_END);
                for (int i = 0; i < 4; ++i) ixwin::PressKey(VK_BACK);
                ixwin::TypeText(L"7");
                ++step;
                return false;
            case 3: {
                HWND arrows = ArrowsOf(dialog, width);
                if (!arrows) return false;
                GetClientRect(arrows, &r);
                ixwin::QueueClickAt(arrows, r.right / 2, r.bottom / 4);
                ++step;
                return false;
            }
            case 4:
                ixwin::PressKey(VK_RETURN);
                ++step;
                return false;
            default: return false; // Enter ends the dialog and the driver with it
            }
        },
        &seen);
    CheckCleanCall();
    IX_CHECK(seen && listOpened && ok);
    IX_CHECK_EQ(params[2], std::string("Dot"));
    IX_CHECK_EQ(params[3], std::string("8"));

    // Neither button is the Esc button: Escape leaves the editor open, and Cancel clicked
    // ends it with the typing thrown away.
    Params kept({"Rect1", "0,0,0", "Solid", "3"});
    seen = false;
    step = 0;
    bool openAfterEscape = false;
    ok = Edit(
        library, 25, L"ixCanvasLine", kept,
        [&](HWND dialog) {
            ++step;
            if (step == 1) {
                SetForegroundWindow(dialog); // the keys go where the focus is once it is in front
                SetFocus(ixwin::NamedChild(dialog, L"se2"));
            } else if (step == 2) {
                ixwin::TypeText(L"99");
                ixwin::PressKey(VK_ESCAPE);
            } else if (step == 10) {
                openAfterEscape = true;
                HWND cancel = ixwin::NamedChild(dialog, L"ButtonCancel50");
                RECT r{};
                GetClientRect(cancel, &r);
                ixwin::QueueClickAt(cancel, r.right / 2, r.bottom / 2);
            } else if (step > 60) {
                PostMessageW(dialog, WM_CLOSE, 0, 0); // the click went nowhere; the checks fail
                return true;
            }
            return false;
        },
        &seen);
    IX_CHECK(seen);
    IX_CHECK(openAfterEscape);
    IX_CHECK(step <= 60);
    IX_CHECK(!ok);
    IX_CHECK(kept.strings == kept.before);
}
