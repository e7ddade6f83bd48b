// The system's message box as each request shows it: the buttons of each button set, an
// icon for each kind, the caption, and the answer when the user closes the box instead of
// pressing a button.

#include <windows.h>

#include <string>

#include "ui/Dialogs.h"
#include "ui/Platform.h"
#include "win32/Harness.h"
#include "win32/ToolkitDriver.h"

namespace {

using namespace ix;

struct Seen {
    bool ok = false, cancel = false, yes = false, no = false, icon = false;
    std::wstring caption;
};

Seen Look(HWND box)
{
    Seen s;
    s.ok = GetDlgItem(box, IDOK) != nullptr;
    s.cancel = GetDlgItem(box, IDCANCEL) != nullptr;
    s.yes = GetDlgItem(box, IDYES) != nullptr;
    s.no = GetDlgItem(box, IDNO) != nullptr;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if ((GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(c) &&
            SendMessageW(c, STM_GETICON, 0, 0) != 0)
            s.icon = true;
    wchar_t title[128] = {};
    GetWindowTextW(box, title, 128);
    s.caption = title;
    return s;
}

} // namespace

IX_CASE(SystemMessageBoxShowsTheButtonsAndIconOfTheRequest)
{
    ixwin::HostPage page(50, 50);
    struct Row {
        ui::MessageBoxButtons buttons;
        ui::MessageBoxKind kind;
        bool ok, cancel, yes, no;
        // The answer when the user closes the box (Escape or the close box): Cancel where
        // there is one, Ok for a lone Ok; a Yes/No box cannot be closed, so Yes is pressed.
        UINT press;
        ui::MessageBoxAnswer answer;
    };
    const Row rows[] = {
        {ui::MessageBoxButtons::Ok, ui::MessageBoxKind::Information, true, false, false, false, 0,
         ui::MessageBoxAnswer::Ok},
        {ui::MessageBoxButtons::OkCancel, ui::MessageBoxKind::Warning, true, true, false, false, 0,
         ui::MessageBoxAnswer::Cancel},
        {ui::MessageBoxButtons::YesNo, ui::MessageBoxKind::Question, false, false, true, true, IDYES,
         ui::MessageBoxAnswer::Yes},
        {ui::MessageBoxButtons::YesNoCancel, ui::MessageBoxKind::Error, false, true, true, true, 0,
         ui::MessageBoxAnswer::Cancel},
    };
    for (const Row& row : rows) {
        Seen seen;
        bool looked = false;
        ui::MessageBoxRequest request;
        request.text = "Text";
        request.caption = "\xCA\xE0\xED\xE2\xE0"; // "Канва"
        request.kind = row.kind;
        request.buttons = row.buttons;
        ui::MessageBoxAnswer answer{};
        {
            ixwin::TimerDriver driver([&] {
                HWND box = ixwin::FindThreadWindow(L"#32770");
                if (!box) return false;
                if (!looked) seen = Look(box), looked = true;
                if (row.press)
                    PostMessageW(box, WM_COMMAND, MAKEWPARAM(row.press, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(GetDlgItem(box, static_cast<int>(row.press))));
                else
                    PostMessageW(box, WM_CLOSE, 0, 0);
                return true;
            });
            answer = ui::ThePlatform().ShowMessageBox(request);
        }
        IX_CHECK(looked);
        IX_CHECK_EQ(seen.ok, row.ok);
        IX_CHECK_EQ(seen.cancel, row.cancel);
        IX_CHECK_EQ(seen.yes, row.yes);
        IX_CHECK_EQ(seen.no, row.no);
        IX_CHECK(seen.icon);
        IX_CHECK(seen.caption == L"\u041A\u0430\u043D\u0432\u0430");
        IX_CHECK_EQ(static_cast<int>(answer), static_cast<int>(row.answer));
    }
}
