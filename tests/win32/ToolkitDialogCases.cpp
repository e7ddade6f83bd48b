// The toolkit's modal windows under Windows: message boxes, modal forms with native
// controls, the colour and file dialogs, each driven from a thread timer inside its loop.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/LabeledEdit.h"
#include "ui/Panel.h"
#include "ui/Platform.h"
#include "ui/SpinEdit.h"
#include "ui/win32/ModalDialog.h"
#include "win32/Harness.h"
#include "win32/ToolkitDriver.h"

namespace {

using namespace ix;

// Dismisses the first visible message box with a button id.
bool PressMessageBox(int button)
{
    // Looks for a window of the standard dialog class on this thread. When none is up yet it
    // returns false, so the caller's timer step can try again later.
    HWND box = ixwin::FindThreadWindow(L"#32770");
    if (!box) return false;
    // The click is posted rather than sent, so the box handles it in its own modal loop after this
    // timer callback has returned.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    return true;
}

// A parameter form in the manner of the editors' forms: an edit with its label, a
// spin edit, a drop-down list, OK and Cancel.
struct ParameterForm {
    ui::Form form{"FormOne", "TFormOne"};
    ui::LabeledEdit* edit = nullptr;
    ui::SpinEdit* spin = nullptr;
    ui::ComboBox* combo = nullptr;
    // Incremented by the combo's onChange handler. The OK test expects exactly 1 after one
    // selection change.
    int comboChanges = 0;

    ParameterForm()
    {
        form.SetBorder(ui::BorderStyle::Dialog);
        form.SetPlacement(ui::FormPosition::ScreenCenter);
        form.SetClientSize({300, 200});
        form.SetCaption("ixCanvasCreate");
        edit = &form.Add<ui::LabeledEdit>("LEdit1");
        edit->SetBounds(10, 30, 200, 23);
        edit->SetLabelCaption("\xC8\xEC\xFF"); // "Имя"
        edit->SetText("Rectangle1");
        edit->SetFont({"Arial", 13, gfx::colors::Black, ui::FontRegular});
        spin = &form.Add<ui::SpinEdit>("SpinEdit1");
        spin->SetBounds(10, 70, 101, 22);
        spin->SetRange(1, 99);
        spin->SetValue(2);
        combo = &form.Add<ui::ComboBox>("ComboBox1");
        combo->SetBounds(130, 70, 142, 21);
        combo->SetItems({"true", "false"});
        combo->SetItemIndex(0);
        combo->onChange = [this](ui::Control&) { ++comboChanges; };
        auto& ok = form.Add<ui::Button>("ButtonOK50");
        ok.SetCaption("OK");
        ok.SetBounds(130, 160, 75, 25);
        ok.SetDefault(true);
        ok.SetModalResultValue(ui::ModalResult::Ok);
        auto& cancel = form.Add<ui::Button>("ButtonCancel50");
        cancel.SetCaption("Cancel");
        cancel.SetBounds(215, 160, 75, 25);
        cancel.SetDefault(true);
        cancel.SetModalResultValue(ui::ModalResult::Cancel);
    }
};

// The native control of a model control: same class, at the same place in the dialog.
HWND NativeAt(HWND dialog, const wchar_t* className, const ui::Control& c)
{
    // Matches by window class first, then by the top-left corner equal to the control's
    // RootOffset. The first match wins, and the result is null when nothing matches.
    for (HWND h : ixwin::ChildrenOfClass(dialog, className)) {
        const RECT r = ixwin::ChildRect(h);
        if (r.left == c.RootOffset().x && r.top == c.RootOffset().y) return h;
    }
    return nullptr;
}

// Captions are read into 64 wide characters, so a caption longer than 63 characters is cut short
// and can never match.
HWND ButtonCaptioned(HWND dialog, const wchar_t* caption)
{
    for (HWND h : ixwin::ChildrenOfClass(dialog, L"Button")) {
        wchar_t text[64] = {};
        GetWindowTextW(h, text, 64);
        if (std::wstring(text) == caption) return h;
    }
    return nullptr;
}

// A file dialog driver step: types the name and confirms.
std::function<bool()> TypeFileName(const std::wstring& name)
{
    // The name is captured by value, so the returned step stays valid after the argument is gone.
    return [name] {
        HWND dialog = ixwin::FindThreadWindow(L"#32770");
        if (!dialog) return false;
        SetDlgItemTextW(dialog, 1148, name.c_str());
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return true;
    };
}

std::wstring TextOf(HWND h)
{
    // Text beyond 255 characters is cut off. An empty or missing window gives an empty string.
    wchar_t text[256] = {};
    GetWindowTextW(h, text, 256);
    return text;
}

} // namespace

IX_CASE(ToolkitMessageBoxAnswersOkAndCancel)
{
    // The test relies on the host page, through the checks below, being the owner of the message
    // box and of each dialog.
    ixwin::HostPage page(50, 50);
    ui::MessageBoxRequest request;
    request.text = "\xD1\xEF\xE8\xF1\xEE\xEA"; // "Список"
    request.caption = "ixCanvas";
    request.buttons = ui::MessageBoxButtons::OkCancel;
    std::wstring seenText;
    HWND seenOwner = nullptr;
    {
        ixwin::TimerDriver driver([&] {
            HWND box = ixwin::FindThreadWindow(L"#32770");
            if (!box) return false;
            seenOwner = GetWindow(box, GW_OWNER);
            // Each non-empty Static child overwrites seenText, so the last one found is taken as
            // the message.
            for (HWND c : ixwin::ChildrenOfClass(box, L"Static"))
                if (!TextOf(c).empty()) seenText = TextOf(c);
            return PressMessageBox(IDOK);
        });
        IX_CHECK(ui::ThePlatform().ShowMessageBox(request) == ui::MessageBoxAnswer::Ok);
    }
    // The multibyte request text must reach the box as these UTF-16 code units, and the box must
    // be owned by the host page.
    IX_CHECK(seenText == L"\u0421\u043F\u0438\u0441\u043E\u043A");
    IX_CHECK(seenOwner == page.page());
    {
        // Each driver lives in its own braces, so it is destroyed before the next box is shown.
        ixwin::TimerDriver driver([] { return PressMessageBox(IDCANCEL); });
        IX_CHECK(ui::ThePlatform().ShowMessageBox(request) == ui::MessageBoxAnswer::Cancel);
    }
    request.buttons = ui::MessageBoxButtons::YesNo;
    {
        ixwin::TimerDriver driver([] { return PressMessageBox(IDNO); });
        IX_CHECK(ui::ThePlatform().ShowMessageBox(request) == ui::MessageBoxAnswer::No);
    }
}

IX_CASE(ToolkitModalFormDrivenToOkReadsTheFieldsBack)
{
    ixwin::HostPage page(50, 50);
    ParameterForm f;
    bool ownerDisabled = false, ownedByPage = false, sawNatives = false;
    std::wstring shownText;
    ixwin::TimerDriver driver([&] {
        HWND dialog = ixwin::FindThreadWindow(ui::win32::ModalDialogClassName());
        if (!dialog) return false;
        // While the form is modal its owner, the host page, must be disabled. The check after
        // ShowModal shows it is enabled again.
        ownerDisabled = !IsWindowEnabled(page.page());
        ownedByPage = GetWindow(dialog, GW_OWNER) == page.page();
        HWND edit = NativeAt(dialog, L"Edit", *f.edit);
        // The spin edit's native text field is an Edit at the spin's position. Its up-down control
        // is checked separately through UPDOWN_CLASSW.
        HWND spin = NativeAt(dialog, L"Edit", *f.spin);
        HWND combo = NativeAt(dialog, L"ComboBox", *f.combo);
        HWND ok = ButtonCaptioned(dialog, L"OK");
        sawNatives = edit && spin && combo && ok && !ixwin::ChildrenOfClass(dialog, UPDOWN_CLASSW).empty();
        // If any native control is missing, the dialog is closed so ShowModal returns and
        // sawNatives reports the failure instead of the loop waiting forever.
        if (!sawNatives) {
            PostMessageW(dialog, WM_CLOSE, 0, 0);
            return true;
        }
        shownText = TextOf(edit);
        SetWindowTextW(edit, L"\u041F\u0440\u0438\u0432\u0435\u0442"); // typed: "Привет"
        SetWindowTextW(spin, L"150");                                  // beyond the range 1..99
        SendMessageW(combo, CB_SETCURSEL, 1, 0);
        // CB_SETCURSEL changes the selection without sending CBN_SELCHANGE, so the notification is
        // sent by hand. That is how comboChanges reaches exactly 1.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
        // BM_CLICK is sent, so the OK handling, including reading the fields back, runs before
        // this callback returns.
        SendMessageW(ok, BM_CLICK, 0, 0);
        return true;
    });
    IX_CHECK(f.form.ShowModal() == ui::ModalResult::Ok);
    IX_CHECK(sawNatives);
    IX_CHECK(ownerDisabled);
    IX_CHECK(ownedByPage);
    IX_CHECK(shownText == L"Rectangle1");
    // The typed UTF-16 text comes back as the same multibyte bytes used for the word in the text
    // test.
    IX_CHECK_EQ(f.edit->Text(), std::string("\xCF\xF0\xE8\xE2\xE5\xF2"));
    IX_CHECK_EQ(f.spin->Text(), std::string("99")); // the range applied before OK ran
    IX_CHECK_EQ(f.combo->ItemIndex(), 1);
    IX_CHECK_EQ(f.comboChanges, 1);
    IX_CHECK(IsWindowEnabled(page.page()));
    IX_CHECK(ixwin::FindThreadWindow(ui::win32::ModalDialogClassName()) == nullptr);
}

IX_CASE(ToolkitModalFormDrivenToCancel)
{
    ixwin::HostPage page(50, 50);
    ParameterForm f;
    int clicks = 0;
    // FindAs must find the Cancel button by its name. Its onClick is expected to run exactly once,
    // for the one click.
    f.form.FindAs<ui::Button>("ButtonCancel50")->onClick = [&](ui::Control&) { ++clicks; };
    ixwin::TimerDriver driver([&] {
        HWND dialog = ixwin::FindThreadWindow(ui::win32::ModalDialogClassName());
        if (!dialog) return false;
        HWND cancel = ButtonCaptioned(dialog, L"Cancel");

        // Without a Cancel button the dialog is closed instead, so the loop still ends and the
        // click count check fails rather than hangs.
        if (cancel)
            SendMessageW(cancel, BM_CLICK, 0, 0);
        else
            PostMessageW(dialog, WM_CLOSE, 0, 0);
        return true;
    });
    IX_CHECK(f.form.ShowModal() == ui::ModalResult::Cancel);
    IX_CHECK_EQ(clicks, 1);
    // Cancel leaves the model field at the value set in the constructor.
    IX_CHECK_EQ(f.edit->Text(), std::string("Rectangle1"));
    IX_CHECK(IsWindowEnabled(page.page()));

    // The close box cancels as well, and Enter presses the default button (OK).
    {
        ixwin::TimerDriver closer([&] {
            HWND dialog = ixwin::FindThreadWindow(ui::win32::ModalDialogClassName());
            if (!dialog) return false;
            PostMessageW(dialog, WM_CLOSE, 0, 0);
            return true;
        });
        IX_CHECK(f.form.ShowModal() == ui::ModalResult::Cancel);
    }
    {
        // The Enter key in the edit, through the dialog's keyboard handling.
        HWND focused = nullptr, edit = nullptr;
        ixwin::TimerDriver enter([&] {
            HWND dialog = ixwin::FindThreadWindow(ui::win32::ModalDialogClassName());
            if (!dialog) return false;
            // The Enter keys go to whichever window has the focus, and the check below requires it
            // to be the LEdit1 edit. The key-up lParam sets the previous-state and transition bits
            // with a repeat count of 1.
            edit = ixwin::NamedChild(dialog, L"LEdit1");
            focused = GetFocus();
            PostMessageW(focused, WM_KEYDOWN, VK_RETURN, 1);
            PostMessageW(focused, WM_KEYUP, VK_RETURN, 0xC0000001);
            return true;
        });
        IX_CHECK(f.form.ShowModal() == ui::ModalResult::Ok);
        IX_CHECK(focused != nullptr && focused == edit); // the first field has the focus
    }
    {
        ixwin::TimerDriver enter([&] {
            HWND dialog = ixwin::FindThreadWindow(ui::win32::ModalDialogClassName());
            if (!dialog) return false;
            // A WM_COMMAND with IDOK sent straight to the dialog also ends it with Ok.
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return true;
        });
        IX_CHECK(f.form.ShowModal() == ui::ModalResult::Ok);
    }
}

IX_CASE(ToolkitModalFormCarriesHandlerChangesToTheNativeControls)
{
    ixwin::HostPage page(50, 50);
    ParameterForm f;
    auto& picker = f.form.Add<ui::SpeedButton>("Kn1ixTest");
    picker.SetBounds(220, 30, 26, 24);
    picker.onClick = [&](ui::Control&) {
        f.edit->SetText("Rectangle2"); // what an object picker does with the host's answer
        f.spin->SetVisible(false);
    };
    std::wstring afterPick;
    bool spinHidden = false, named = false;
    ixwin::TimerDriver driver([&] {
        HWND dialog = ixwin::FindThreadWindow(ui::win32::ModalDialogClassName());
        if (!dialog) return false;
        HWND spin = NativeAt(dialog, L"Edit", *f.spin);
        // The name lookup must agree with the position lookup for each of the three controls.
        named = ixwin::NamedChild(dialog, L"LEdit1") == NativeAt(dialog, L"Edit", *f.edit) &&
                ixwin::NamedChild(dialog, L"SpinEdit1") == spin &&
                ixwin::NamedChild(dialog, L"ComboBox1") == NativeAt(dialog, L"ComboBox", *f.combo);
        // Sending BM_CLICK runs onClick synchronously. The reads just after it therefore see
        // whether the handler's model changes already reached the native edit and spin.
        SendMessageW(ixwin::NamedChild(dialog, L"Kn1ixTest"), BM_CLICK, 0, 0); // the picker, a speed button
        afterPick = TextOf(ixwin::NamedChild(dialog, L"LEdit1"));
        spinHidden = spin && !IsWindowVisible(spin);
        SendMessageW(ButtonCaptioned(dialog, L"Cancel"), BM_CLICK, 0, 0);
        return true;
    });
    IX_CHECK(f.form.ShowModal() == ui::ModalResult::Cancel);
    IX_CHECK(named);
    IX_CHECK(afterPick == L"Rectangle2");
    IX_CHECK(spinHidden);
    // After the modal form is gone, no global atom with the picker's name remains.
    IX_CHECK_EQ(GlobalFindAtomW(L"Kn1ixTest"), 0); // the names went with the dialog
}

IX_CASE(ToolkitModalFormBackgroundTakesEveryButtonPress)
{
    ixwin::HostPage page(50, 50);
    ParameterForm f;
    auto& pad = f.form.Add<ui::Panel>("Panel1");
    // The panel spans (10,110) to (110,150), so the point (20,120) sent below lies inside it.
    pad.SetBounds(10, 110, 100, 40);
    using Press = std::pair<ui::MouseButton, bool>; // the button, down
    std::vector<Press> seen;
    pad.onMouseDown = [&](ui::Control&, const ui::MouseEvent& e) { seen.push_back({e.button, true}); };
    pad.onMouseUp = [&](ui::Control&, const ui::MouseEvent& e) { seen.push_back({e.button, false}); };
    bool capturedWhileHeld = false, releasedAfter = false;
    ixwin::TimerDriver driver([&] {
        HWND dialog = ixwin::FindThreadWindow(ui::win32::ModalDialogClassName());
        if (!dialog) return false;
        const LPARAM at = MAKELPARAM(20, 120);
        // A second click soon after the first arrives as a double click, of every button.
        for (UINT m : {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_RBUTTONUP, WM_MBUTTONDBLCLK, WM_MBUTTONUP,
                       WM_LBUTTONDBLCLK, WM_LBUTTONUP})
            SendMessageW(dialog, m, 0, at);
        // The first eight messages give the first eight expected entries: each double-click
        // message is reported as a press of its button. Once the last button is up, no window may
        // hold the capture.
        releasedAfter = GetCapture() == nullptr;
        // A drag whose capture is taken away ends where the mouse was last seen.
        SendMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, at);
        // While the left button is held, the dialog must hold the capture. ReleaseCapture then
        // takes it away, which the expected list shows as a final left release.
        capturedWhileHeld = GetCapture() == dialog;
        ReleaseCapture();
        SendMessageW(ButtonCaptioned(dialog, L"Cancel"), BM_CLICK, 0, 0);
        return true;
    });
    IX_CHECK(f.form.ShowModal() == ui::ModalResult::Cancel);
    const std::vector<Press> expected = {
        {ui::MouseButton::Right, true},  {ui::MouseButton::Right, false}, {ui::MouseButton::Right, true},
        {ui::MouseButton::Right, false}, {ui::MouseButton::Middle, true}, {ui::MouseButton::Middle, false},
        {ui::MouseButton::Left, true},   {ui::MouseButton::Left, false},  {ui::MouseButton::Left, true},
        {ui::MouseButton::Left, false},
    };
    IX_CHECK(seen == expected);
    IX_CHECK(releasedAfter);
    IX_CHECK(capturedWhileHeld);
}

IX_CASE(ToolkitColorDialogReturnsThePickedColour)
{
    ixwin::HostPage page(50, 50);
    // drive(true) fills the three numeric fields with 0, 0 and 255 and confirms. drive(false)
    // cancels without touching them.
    auto drive = [](bool confirm) {
        return [confirm] {
            HWND dialog = ixwin::FindThreadWindow(L"#32770");
            if (!dialog) return false;
            if (confirm) {
                SetDlgItemInt(dialog, 706, 0, FALSE);
                SetDlgItemInt(dialog, 707, 0, FALSE);
                SetDlgItemInt(dialog, 708, 255, FALSE);
            }
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(confirm ? IDOK : IDCANCEL, BN_CLICKED), 0);
            return true;
        };
    };
    {
        ixwin::TimerDriver driver(drive(true));
        const auto c = ui::ThePlatform().ChooseColor({gfx::colors::White});
        IX_CHECK(c.has_value());
        // Confirming gives back the colour made from the fields, and cancelling gives no value.
        if (c) IX_CHECK(*c == gfx::Color::FromRgb(0, 0, 255));
    }
    {
        ixwin::TimerDriver driver(drive(false));
        IX_CHECK(!ui::ThePlatform().ChooseColor({gfx::colors::White}).has_value());
    }
}

IX_CASE(ToolkitFileDialogsReturnNameAndFilterIndex)
{
    ixwin::HostPage page(50, 50);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring existing = std::wstring(temp) + L"ixtest_open.png";
    // An empty file is created so the open dialog has an existing file to accept. It is deleted
    // after the open cases.
    CloseHandle(CreateFileW(existing.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));

    ui::FileDialogRequest save;
    save.kind = ui::FileDialogKind::Save;
    // The filter alternates description and pattern, separated by '|'. Here that gives three
    // entries.
    save.filter = "TIFF Bitmap (*.tif)|*.tif|CompuServe Bitmap (*.gif)|*.gif|Portable Network Graphics (*.png)|*.png";
    save.filterIndex = 1;
    {
        ixwin::TimerDriver driver([&] {
            HWND dialog = ixwin::FindThreadWindow(L"#32770");
            if (!dialog) return false;
            HWND types = GetDlgItem(dialog, 0x470); // cmb1
            SendMessageW(types, CB_SETCURSEL, 2, 0);
            // CBN_SELENDOK is sent after CB_SETCURSEL so the dialog registers the new type.
            // Choosing list index 2 must come back as filterIndex 3.
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(0x470, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
            SetDlgItemTextW(dialog, 1148, (std::wstring(temp) + L"picture").c_str());
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return true;
        });
        const auto r = ui::ThePlatform().ChooseFile(save);
        IX_CHECK(r.has_value());
        if (r) {
            IX_CHECK_EQ(r->filterIndex, 3);
            // Only the base name is checked, so the test does not depend on whether an extension
            // is appended to the typed name.
            IX_CHECK(r->fileName.find("picture") != std::string::npos);
        }
    }
    ui::FileDialogRequest open;
    open.filter = "All (*.jpg;*.png)|*.jpg;*.png|Bitmaps (*.bmp)|*.bmp";
    open.filterIndex = 1;
    {
        ixwin::TimerDriver driver(TypeFileName(existing));
        const auto r = ui::ThePlatform().ChooseFile(open);
        IX_CHECK(r.has_value());
        if (r) {
            IX_CHECK_EQ(r->filterIndex, 1);
            IX_CHECK(r->fileName.find("ixtest_open.png") != std::string::npos);
        }
    }
    {
        ixwin::TimerDriver driver([] {
            HWND dialog = ixwin::FindThreadWindow(L"#32770");
            if (!dialog) return false;
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return true;
        });
        // Cancelling the open dialog gives no value.
        IX_CHECK(!ui::ThePlatform().ChooseFile(open).has_value());
    }
    DeleteFileW(existing.c_str());

    // A name Windows-1251 cannot write comes back as its short form, which opens the file.
    const std::wstring foreign = std::wstring(temp) + L"ixtest_\u56FE.png";
    CloseHandle(CreateFileW(foreign.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    {
        ixwin::TimerDriver driver(TypeFileName(foreign));
        // Wine makes short names for every long one (a Windows volume without them would give
        // nothing: the choice then counts as cancelled).
        const auto r = ui::ThePlatform().ChooseFile(open);
        IX_CHECK(r.has_value());
        if (r) {
            // A name that the narrow result cannot hold must not come back with '?' put in place
            // of the characters it cannot write.
            IX_CHECK(r->fileName.find('?') == std::string::npos);
            const std::wstring back(r->fileName.begin(), r->fileName.end()); // ASCII short form
            HANDLE f = CreateFileW(back.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
            IX_CHECK(f != INVALID_HANDLE_VALUE);
            if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
            std::printf("short form: %s\n", r->fileName.c_str());
        }
    }
    DeleteFileW(foreign.c_str());
}

IX_CASE(ToolkitModalFormPickerRunsTheColourDialogOnTopOfIt)
{
    ixwin::HostPage page(50, 50);
    ParameterForm f;
    auto& picker = f.form.Add<ui::SpeedButton>("SpeedButton1");
    picker.SetBounds(220, 30, 26, 24);
    picker.onClick = [&](ui::Control&) {
        if (auto c = ui::ThePlatform().ChooseColor({gfx::colors::Black}))
            f.edit->SetText(std::to_string(c->R()) + "," + std::to_string(c->G()) + "," + std::to_string(c->B()));
    };
    // The step runs as a small state machine. Stage 0 presses the picker, stage 1 fills and
    // confirms the colour dialog, and stage 2 waits for it to close and then presses OK. Each
    // false return asks for another tick.
    int stage = 0;
    HWND colourOwner = nullptr, dialogSeen = nullptr;
    bool dialogDisabledMeanwhile = false;
    std::wstring afterPick;
    ixwin::TimerDriver driver([&] {
        HWND dialog = ixwin::FindThreadWindow(ui::win32::ModalDialogClassName());
        if (!dialog) return false;
        dialogSeen = dialog;
        if (stage == 0) { // press the picker; its colour dialog runs once the tick is over
            PostMessageW(ixwin::NamedChild(dialog, L"SpeedButton1"), BM_CLICK, 0, 0);
            stage = 1;
            return false;
        }
        if (stage == 1) {
            HWND colours = ixwin::FindThreadWindow(L"#32770");
            // The colour dialog may not be up yet on this tick; stage 1 is then retried.
            if (!colours) return false;
            colourOwner = GetWindow(colours, GW_OWNER);
            // While the picker's colour dialog runs, the modal form must be disabled and must be
            // the colour dialog's owner.
            dialogDisabledMeanwhile = !IsWindowEnabled(dialog);
            SetDlgItemInt(colours, 706, 0, FALSE);
            SetDlgItemInt(colours, 707, 0, FALSE);
            SetDlgItemInt(colours, 708, 255, FALSE);
            PostMessageW(colours, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            stage = 2;
            return false;
        }
        // Waits until the colour dialog has closed, so that the picker's handler has already
        // written the colour into the edit.
        if (ixwin::FindThreadWindow(L"#32770")) return false;
        afterPick = TextOf(ixwin::NamedChild(dialog, L"LEdit1"));
        SendMessageW(ButtonCaptioned(dialog, L"OK"), BM_CLICK, 0, 0);
        return true;
    });
    IX_CHECK(f.form.ShowModal() == ui::ModalResult::Ok);
    IX_CHECK(colourOwner != nullptr && colourOwner == dialogSeen);
    IX_CHECK(dialogDisabledMeanwhile);
    IX_CHECK(afterPick == L"0,0,255");
    IX_CHECK_EQ(f.edit->Text(), std::string("0,0,255"));
}

// Pickers validate nothing: the open dialog takes the name of a file that does not exist
// yet, in a folder that does not exist yet, without asking anything in between.
IX_CASE(ToolkitOpenDialogTakesNamesOfFilesNotMadeYet)
{
    ixwin::HostPage page(50, 50);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring missing = std::wstring(temp) + L"ixtest_later\\made-later.png";
    ui::FileDialogRequest open;
    open.filter = "All Files (*.*)|*.*";
    bool asked = false;
    int ticks = 0;
    ixwin::TimerDriver driver([&] {
        HWND dialog = ixwin::FindThreadWindow(L"#32770");
        if (!dialog) return false;
        // The first tick types the path and presses OK. The dialog should then close, so any later
        // tick that still finds it means a question came up.
        if (ticks++ == 0) {
            SetDlgItemTextW(dialog, 1148, missing.c_str());
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return false;
        }
        // Still open: a question about the missing file came up; close everything.
        asked = true;
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return false;
    });
    const auto r = ui::ThePlatform().ChooseFile(open);
    IX_CHECK(!asked);
    // The name of the file that does not exist yet comes back unchanged, folder included.
    IX_CHECK(r.has_value());
    if (r) IX_CHECK(r->fileName.find("ixtest_later\\made-later.png") != std::string::npos);
}

// The colour dialog opens on the colour asked for and hands back the custom colours it
// was given and those the user made, also when the user cancels.
IX_CASE(ToolkitColorDialogStartsOnTheGivenColourAndKeepsCustomColours)
{
    ixwin::HostPage page(50, 50);
    ui::CustomColors custom = ui::kWhiteCustomColors;
    custom[0] = gfx::Color::FromRgb(1, 2, 3);
    ui::ColorDialogRequest request;
    request.initial = gfx::Color::FromRgb(10, 20, 30);
    // The dialog works on this array in place. After a cancel it must hold both the colours passed
    // in and the one defined here.
    request.customColors = &custom;
    UINT shown[3] = {};
    ixwin::TimerDriver driver([&] {
        HWND dialog = ixwin::FindThreadWindow(L"#32770");
        if (!dialog) return false;
        // The three fields must start on the initial colour's components, 10, 20 and 30.
        for (int i = 0; i < 3; ++i) shown[i] = GetDlgItemInt(dialog, 706 + i, nullptr, FALSE);
        // Define a custom colour: open the full dialog, set 40,50,60 and add it.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(719, BN_CLICKED), 0);
        SetDlgItemInt(dialog, 706, 40, FALSE);
        SetDlgItemInt(dialog, 707, 50, FALSE);
        SetDlgItemInt(dialog, 708, 60, FALSE);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(712, BN_CLICKED), 0);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    });
    IX_CHECK(!ui::ThePlatform().ChooseColor(request).has_value());
    IX_CHECK_EQ(shown[0], 10u);
    IX_CHECK_EQ(shown[1], 20u);
    IX_CHECK_EQ(shown[2], 30u);
    const gfx::Color made = gfx::Color::FromRgb(40, 50, 60);
    IX_CHECK(std::find(custom.begin(), custom.end(), made) != custom.end());
    // The new colour either joins the array next to (1,2,3), or takes the place of (1,2,3) in box
    // 0.
    IX_CHECK(std::find(custom.begin(), custom.end(), gfx::Color::FromRgb(1, 2, 3)) != custom.end() ||
             custom[0] == made); // the new colour goes into the first free or selected box
}

// Text fields are borderless with a tiled bevel: no window border, a two-pixel etched
// edge (sunken outside, raised inside) around the text.
IX_CASE(ToolkitTextFieldsHaveAnEtchedBevelInsteadOfABorder)
{
    ixwin::HostPage page(50, 50);
    ParameterForm f;
    LONG style = 0;
    RECT window{}, client{};
    COLORREF outer = CLR_INVALID, inner = CLR_INVALID, outerFar = CLR_INVALID;
    ixwin::TimerDriver driver([&] {
        HWND dialog = ixwin::FindThreadWindow(ui::win32::ModalDialogClassName());
        if (!dialog) return false;
        HWND edit = ixwin::NamedChild(dialog, L"LEdit1");
        if (edit) {
            style = GetWindowLongW(edit, GWL_STYLE);
            GetWindowRect(edit, &window);
            GetClientRect(edit, &client);
            // The frame is repainted at once so the pixels read next show the bevel, not stale
            // content.
            RedrawWindow(edit, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
            HDC dc = GetWindowDC(edit);
            // Column 5 is sampled at the top row, the second row and the bottom row. The expected
            // colours are shadow, highlight and highlight.
            outer = GetPixel(dc, 5, 0);
            inner = GetPixel(dc, 5, 1);
            outerFar = GetPixel(dc, 5, window.bottom - window.top - 1);
            ReleaseDC(edit, dc);
        }
        SendMessageW(ButtonCaptioned(dialog, L"Cancel"), BM_CLICK, 0, 0);
        return true;
    });
    f.form.ShowModal();
    IX_CHECK((style & WS_BORDER) == 0);
    // The client area is 4 pixels smaller than the window in each direction, 2 pixels per side for
    // the two-pixel edge.
    IX_CHECK_EQ(client.right, (window.right - window.left) - 4);
    IX_CHECK_EQ(client.bottom, (window.bottom - window.top) - 4);
    std::printf("edge %06lx %06lx %06lx\n", outer, inner, outerFar);
    IX_CHECK_EQ(static_cast<unsigned long>(outer), static_cast<unsigned long>(GetSysColor(COLOR_BTNSHADOW)));
    IX_CHECK_EQ(static_cast<unsigned long>(inner), static_cast<unsigned long>(GetSysColor(COLOR_BTNHIGHLIGHT)));
    IX_CHECK_EQ(static_cast<unsigned long>(outerFar), static_cast<unsigned long>(GetSysColor(COLOR_BTNHIGHLIGHT)));
}

// The file dialogs as the request sets them up: its title, folder, file name and list
// type; no read-only box; owned by the active window, which waits disabled; a bare name
// typed comes back in the given folder; saving over a file asks nothing; and the
// program's current folder stays as it was.
IX_CASE(ToolkitFileDialogsFollowTheRequestAndLeaveTheCurrentFolder)
{
    ixwin::HostPage page(50, 50);
    const std::wstring folder = ixwin::TempSubfolder(L"ixtest_dialog_folder");
    const std::wstring existing = folder + L"\\kept.png";
    CloseHandle(CreateFileW(existing.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    // The current folder is moved to a separate temporary folder first. The comparison at the end
    // then shows that neither dialog changed it.
    SetCurrentDirectoryW(ixwin::TempSubfolder(L"ixtest_current_folder").c_str());
    wchar_t before[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, before);

    struct Seen {
        std::wstring caption, name;
        int type = -1;
        // readOnlyShown starts true and ownedByPage false, so a step that never ran fails the
        // checks.
        bool readOnlyShown = true, ownedByPage = false, pageDisabled = false, asked = false;
    };
    // Reads what the dialog shows, types `answer` and presses OK; should the dialog still
    // be there on a later tick, something asked a question: it is cancelled.
    auto drive = [&page](Seen& seen, const std::wstring& answer) {
        // ticks is an init-capture, so each driver made by drive counts its own ticks from zero.
        return [&seen, answer, &page, ticks = 0]() mutable {
            HWND dialog = ixwin::FindThreadWindow(L"#32770");
            if (!dialog) return false;
            if (ticks++ > 0) {
                seen.asked = true;
                PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                return false;
            }
            seen.caption = TextOf(dialog);
            wchar_t name[MAX_PATH] = {};
            GetDlgItemTextW(dialog, 1148, name, MAX_PATH);
            seen.name = name;
            seen.type = static_cast<int>(SendDlgItemMessageW(dialog, 0x470, CB_GETCURSEL, 0, 0)); // cmb1
            HWND readOnly = GetDlgItem(dialog, 0x410);                                            // chx1
            seen.readOnlyShown = readOnly && IsWindowVisible(readOnly);
            seen.ownedByPage = GetWindow(dialog, GW_OWNER) == page.page();
            seen.pageDisabled = !IsWindowEnabled(page.page());
            SetDlgItemTextW(dialog, 1148, answer.c_str());
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return false;
        };
    };
    // Compares a narrow and a wide path character by character, ignoring case. The lengths must
    // match, and this only holds for ASCII paths.
    auto sameName = [](const std::string& a, const std::wstring& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](char x, wchar_t y) { return towlower(static_cast<unsigned char>(x)) == towlower(y); });
    };

    ui::FileDialogRequest open;
    open.title = "\xC2\xFB\xE1\xEE\xF0 \xF0\xE8\xF1\xF3\xED\xEA\xE0"; // "Выбор рисунка"
    open.initialDir = std::string(folder.begin(), folder.end());      // ASCII
    open.fileName = "start.png";
    open.filter = "PNG (*.png)|*.png|All (*.*)|*.*";
    open.filterIndex = 0; // below the first: the first
    {
        Seen seen;
        ixwin::TimerDriver driver(drive(seen, L"chosen.png"));
        const auto r = ui::ThePlatform().ChooseFile(open);
        IX_CHECK(seen.caption == L"\u0412\u044B\u0431\u043E\u0440 \u0440\u0438\u0441\u0443\u043D\u043A\u0430");
        IX_CHECK(seen.name == L"start.png");
        // filterIndex 0 selects list index 0, and the result reports it as filterIndex 1.
        IX_CHECK_EQ(seen.type, 0);
        IX_CHECK(!seen.readOnlyShown);
        IX_CHECK(seen.ownedByPage);
        IX_CHECK(seen.pageDisabled);
        IX_CHECK(!seen.asked);
        IX_CHECK(r.has_value());
        if (r) {
            IX_CHECK(sameName(r->fileName, folder + L"\\chosen.png"));
            IX_CHECK_EQ(r->filterIndex, 1);
        }
    }
    IX_CHECK(IsWindowEnabled(page.page()));

    ui::FileDialogRequest save = open;
    save.kind = ui::FileDialogKind::Save;
    save.title.clear();
    // filterIndex 2 must select list index 1, the second entry, and come back as 2.
    save.filterIndex = 2;
    {
        Seen seen;
        // The answer is the full path of the existing file, and no overwrite question may appear.
        ixwin::TimerDriver driver(drive(seen, existing));
        const auto r = ui::ThePlatform().ChooseFile(save);
        IX_CHECK_EQ(seen.type, 1);
        IX_CHECK(!seen.caption.empty()); // the system's own title
        IX_CHECK(!seen.asked);           // replacing the file is the author's business
        IX_CHECK(r.has_value());
        if (r) {
            IX_CHECK(sameName(r->fileName, existing));
            IX_CHECK_EQ(r->filterIndex, 2);
        }
    }
    wchar_t after[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, after);
    IX_CHECK(std::wstring(after) == before);
    DeleteFileW(existing.c_str());
    // RemoveDirectoryW only succeeds on an empty folder, which holds once the file is deleted.
    RemoveDirectoryW(folder.c_str());
}

// The colour dialog opens as the request sets it up: on the given colour, with the custom
// colours folded away but the button that unfolds them at hand, no help button, and
// owned by the active window, which waits disabled.
IX_CASE(ToolkitColorDialogOpensFoldedAndOwned)
{
    ixwin::HostPage page(50, 50);
    // helpShown starts true, so the help button must be seen hidden for the check to pass.
    bool ownedByPage = false, pageDisabled = false, unfoldEnabled = false, helpShown = true;
    LONG foldedWidth = 0, unfoldedWidth = 0;
    ixwin::TimerDriver driver([&] {
        HWND dialog = ixwin::FindThreadWindow(L"#32770");
        if (!dialog) return false;
        ownedByPage = GetWindow(dialog, GW_OWNER) == page.page();
        pageDisabled = !IsWindowEnabled(page.page());
        HWND unfold = GetDlgItem(dialog, 719); // "Define Custom Colors"
        unfoldEnabled = unfold && IsWindowEnabled(unfold) && IsWindowVisible(unfold);
        HWND help = GetDlgItem(dialog, 1038); // pshHelp
        helpShown = help && IsWindowVisible(help);
        RECT r{};
        GetWindowRect(dialog, &r);
        foldedWidth = r.right - r.left;
        // The unfold button is sent synchronously, so the width read next is already the unfolded
        // one.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(719, BN_CLICKED), reinterpret_cast<LPARAM>(unfold));
        GetWindowRect(dialog, &r);
        unfoldedWidth = r.right - r.left;
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return true;
    });
    const auto c = ui::ThePlatform().ChooseColor({gfx::Color::FromRgb(10, 20, 30)});
    IX_CHECK(c.has_value());
    // Pressing OK without changes gives back the initial colour.
    if (c) IX_CHECK(*c == gfx::Color::FromRgb(10, 20, 30)); // OK at once keeps the colour given
    IX_CHECK(ownedByPage);
    IX_CHECK(pageDisabled);
    IX_CHECK(IsWindowEnabled(page.page()));
    IX_CHECK(unfoldEnabled);
    IX_CHECK(!helpShown);
    IX_CHECK(unfoldedWidth > foldedWidth);
}
