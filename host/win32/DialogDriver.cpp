/*
 * Answers the Windows dialogs that open while a script runs, using the queued DialogAnswers. The
 * constructor makes the driver the single running one and starts a thread timer. Each tick that
 * finds the driver idle calls Look, which answers each new answerable window under the page once.
 * It closes any window that is still open 50 ticks after its answer, and forgets windows that no
 * longer exist. Answer tells a message box, colour dialog or file dialog apart by the controls it
 * contains, and plays any other window's steps as a form.
 */
#include "host/win32/DialogDriver.h"

#include "host/PngFile.h"
#include "host/ScriptError.h"
#include "host/Text.h"
#include "host/Words.h"
#include "host/win32/ScreenCapture.h"
#include "host/win32/WindowControls.h"
#include "host/win32/WindowTexts.h"
#include "host/win32/WindowTree.h"

#include <string>
#include <vector>

namespace ix::host {
namespace {

// Period of the timer that drives Look; 50 ticks of 40 ms make up the close delay below.
constexpr UINT kTickMs = 40;
constexpr int kTicksBeforeClose = 50; // two seconds
// Controls of the common dialogs, as the system numbers them.
constexpr int kColorRed = 706, kColorGreen = 707, kColorBlue = 708;
constexpr int kFileNameCombo = 1148, kFileNameEdit = 1152, kFileTypeCombo = 1136;
// Control id from which AnswerMessageBox reads the box's text.
constexpr int kMessageText = 0xFFFF;

// The single driver Tick reaches. Constructing a second driver replaces the first, and destroying
// either one sets this back to null.
DialogDriver* running = nullptr;

// Search state passed through the LPARAM of EnumChildWindows to MatchName.
struct NameSearch {
    std::string name;
    HWND found = nullptr;
};

// Returning FALSE stops the enumeration, so the first window whose component name matches wins.
BOOL CALLBACK MatchName(HWND w, LPARAM context)
{
    auto* search = reinterpret_cast<NameSearch*>(context);
    if (ComponentName(w) != search->name) return TRUE;
    search->found = w;
    return FALSE;
}

// An empty name returns null without enumerating. EnumChildWindows also visits nested children, so
// a control inside a panel is found too.
HWND FindControl(HWND form, const std::string& name)
{
    if (name.empty()) return nullptr;
    NameSearch search{name, nullptr};
    EnumChildWindows(form, &MatchName, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct TextSearch {
    std::vector<std::wstring> texts;
    HWND found = nullptr;
};

// Matches only windows of class Button whose text equals one of the texts exactly; the first such
// button stops the search.
BOOL CALLBACK MatchButtonText(HWND w, LPARAM context)
{
    auto* search = reinterpret_cast<TextSearch*>(context);
    if (ClassName(w) != L"Button") return TRUE;
    std::wstring text = WindowText(w);
    for (const std::wstring& t : search->texts) {
        if (text == t) {
            search->found = w;
            return FALSE;
        }
    }
    return TRUE;
}

HWND FindButton(HWND form, std::vector<std::wstring> texts)
{
    TextSearch search{std::move(texts)};
    EnumChildWindows(form, &MatchButtonText, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

// With no window given, SetTimer calls Tick from the thread's message loop. Answers are therefore
// only given while messages are being pumped, such as inside a dialog's modal loop.
DialogDriver::DialogDriver(DialogAnswers& answers, HWND page) : answers_(answers), page_(page)
{
    running = this;
    timer_ = SetTimer(nullptr, 0, kTickMs, &DialogDriver::Tick);
}

DialogDriver::~DialogDriver()
{
    if (timer_) KillTimer(nullptr, timer_);
    running = nullptr;
}

// busy_ keeps a tick that arrives while Look is still running, for example from a message loop
// entered by one of its sends, from starting a second Look.
void CALLBACK DialogDriver::Tick(HWND, UINT, UINT_PTR, DWORD)
{
    if (running && !running->busy_) running->Look();
}

// The first sighting of a window answers it. Each later tick that still finds it adds one to its
// count, and the == means the failure and WM_CLOSE happen once, at exactly 50. Destroyed windows
// are then erased, so the map holds only live windows.
void DialogDriver::Look()
{
    busy_ = true;
    for (HWND w : AnswerableWindows(page_)) {
        auto it = answered_.find(w);
        if (it == answered_.end()) {
            // Marked before Answer runs, so a window whose answer throws is still not answered a
            // second time.
            answered_[w] = 0;
            Answer(w);
        } else if (++it->second == kTicksBeforeClose) {
            answers_.failures.push_back("a window stayed open after its answer; closed");
            PostMessageW(w, WM_CLOSE, 0, 0);
        }
    }
    for (auto it = answered_.begin(); it != answered_.end();)
        it = IsWindow(it->first) ? std::next(it) : answered_.erase(it);
    busy_ = false;
}

void DialogDriver::Answer(HWND w)
{
    try {
        // #32770 is the system's dialog class, which message boxes and the common dialogs share.
        // They are told apart by which numbered controls exist.
        if (ClassName(w) == L"#32770") {
            if (GetDlgItem(w, kColorRed))
                AnswerColorDialog(w);
            else if (GetDlgItem(w, kFileNameCombo) || GetDlgItem(w, kFileNameEdit))
                AnswerFileDialog(w);
            else
                AnswerMessageBox(w);
        } else {
            AnswerForm(w);
        }
    } catch (...) {
        answers_.failures.push_back("a window could not be answered; closed");
        PostMessageW(w, WM_CLOSE, 0, 0);
    }
}

void DialogDriver::AnswerMessageBox(HWND box)
{
    // Reads up to 4095 characters of the box's text into a zeroed buffer.
    wchar_t text[4096] = {};
    GetDlgItemTextW(box, kMessageText, text, 4096);
    answers_.messageTexts.push_back(Narrow(text));
    answers_.notes.push_back("message box: " + ToUtf8(Narrow(text)));
    // Without a queued answer, the box's OK button is clicked if it has one, else Yes. A queued
    // value other than cancel, yes or no clicks OK.
    int id = GetDlgItem(box, IDOK) ? IDOK : IDYES;
    if (!answers_.messageBoxes.empty()) {
        const std::string& v = answers_.messageBoxes.front().value;
        id = SameName(v, "cancel") ? IDCANCEL : SameName(v, "yes") ? IDYES : SameName(v, "no") ? IDNO : IDOK;
        answers_.messageBoxes.pop_front();
    }
    PostButtonClick(box, id);
}

void DialogDriver::AnswerColorDialog(HWND dialog)
{
    if (answers_.colors.empty()) {
        answers_.notes.push_back("a colour dialog was shown with no answer queued: cancelled");
        PostButtonClick(dialog, IDCANCEL);
        return;
    }
    ChoiceAnswer a = answers_.colors.front();
    answers_.colors.pop_front();
    if (a.cancel) {
        PostButtonClick(dialog, IDCANCEL);
        return;
    }
    // A colour ReadColor rejects throws out to Answer, which records a failure and closes the
    // dialog.
    std::array<std::uint8_t, 4> c = ReadColor(a.value, a.line);
    SetDlgItemInt(dialog, kColorRed, c[0], FALSE);
    SetDlgItemInt(dialog, kColorGreen, c[1], FALSE);
    SetDlgItemInt(dialog, kColorBlue, c[2], FALSE);
    PostButtonClick(dialog, IDOK);
}

void DialogDriver::AnswerFileDialog(HWND dialog)
{
    if (answers_.files.empty()) {
        answers_.notes.push_back("a file dialog was shown with no answer queued: cancelled");
        PostButtonClick(dialog, IDCANCEL);
        return;
    }
    ChoiceAnswer a = answers_.files.front();
    answers_.files.pop_front();
    if (a.cancel) {
        PostButtonClick(dialog, IDCANCEL);
        return;
    }
    // The answer's filter index counts from 1 and the combo's from 0, so 2 selects entry 1. The
    // WM_COMMAND tells the dialog about the selection, which CB_SETCURSEL alone does not.
    if (a.filterIndex > 0) {
        if (HWND types = GetDlgItem(dialog, kFileTypeCombo)) {
            SendMessageW(types, CB_SETCURSEL, static_cast<WPARAM>(a.filterIndex - 1), 0);
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kFileTypeCombo, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
        }
    }
    // The name goes into the file-name combo when the dialog has one, else into the plain edit.
    HWND name = GetDlgItem(dialog, kFileNameCombo);
    if (!name) name = GetDlgItem(dialog, kFileNameEdit);
    SetWindowTextW(name, Wide(a.value).c_str());
    PostButtonClick(dialog, IDOK);
}

void DialogDriver::AnswerForm(HWND form)
{
    if (answers_.forms.empty()) {
        answers_.notes.push_back("a form was shown with no answer queued: cancelled");
        PostMessageW(form, WM_CLOSE, 0, 0);
        return;
    }
    FormAnswer answer = std::move(answers_.forms.front());
    answers_.forms.pop_front();
    // fail records a line-prefixed failure. control finds the step's named control and reports it
    // when it is missing.
    auto fail = [&](int line, const std::string& text) {
        answers_.failures.push_back("line " + std::to_string(line) + ": " + text);
    };
    auto control = [&](const FormStep& step) {
        HWND c = FindControl(form, step.args[0]);
        if (!c) fail(step.line, "the form has no control " + ToUtf8(step.args[0]));
        return c;
    };
    // closed is set by steps that post a close or OK to the form, and stops the loop. pressed is
    // set by a button press. If neither happens, the form is closed after the last step.
    bool closed = false, pressed = false;
    for (const FormStep& step : answer.steps) {
        const std::vector<std::string>& a = step.args;
        switch (step.kind) {
        case FormStep::Kind::Type:
        case FormStep::Kind::Set: {
            HWND c = control(step);
            // A spin edit's value is the text of its edit.
            bool isText = step.kind == FormStep::Kind::Type || SameName(a[1], "text") || SameName(a[1], "value");
            if (c && isText)
                SetWindowTextW(c, Wide(step.kind == FormStep::Kind::Type ? a[1] : a[2]).c_str());
            else if (c && SameName(a[1], "itemindex")) {
                // Accepts -1 to 100000; a -1 clears the selection. The parent then gets the same
                // CBN_SELCHANGE notification a user's choice would send.
                SendMessageW(c, CB_SETCURSEL, static_cast<WPARAM>(ReadInt(a[2], step.line, -1, 100000)), 0);
                SendMessageW(GetParent(c), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(c), CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(c));
            } else if (c)
                fail(step.line, "the property " + ToUtf8(a[1]) + " cannot be set on Windows");
            break;
        }
        case FormStep::Kind::Choose: {
            HWND c = control(step);
            if (!c) break;
            // Searches the whole list from the start; CB_ERR means no item matches.
            LRESULT i = SendMessageW(c, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(Wide(a[1]).c_str()));
            if (i == CB_ERR) {
                fail(step.line, ToUtf8(a[0]) + " offers no item " + ToUtf8(a[1]));
                break;
            }
            SendMessageW(c, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            SendMessageW(GetParent(c), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(c), CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(c));
            break;
        }
        case FormStep::Kind::Press:
            if (HWND c = control(step)) {
                // Sent rather than posted, so the button's handler runs before the next step is
                // played.
                SendMessageW(c, BM_CLICK, 0, 0);
                pressed = true;
            }
            break;
        case FormStep::Kind::Key:
            // "enter" posts IDOK; any other key name posts IDCANCEL.
            PostMessageW(form, WM_COMMAND, SameName(a[0], "enter") ? IDOK : IDCANCEL, 0);
            closed = true;
            break;
        case FormStep::Kind::Expect: {
            HWND c = control(step);
            if (!c) break;
            std::string got;
            if (SameName(a[1], "text") || SameName(a[1], "value"))
                got = Narrow(WindowText(c));
            else if (SameName(a[1], "itemindex"))
                got = std::to_string(SendMessageW(c, CB_GETCURSEL, 0, 0));
            else {
                fail(step.line, "the property " + ToUtf8(a[1]) + " cannot be read on Windows");
                break;
            }
            if (got != a[2])
                fail(step.line, ToUtf8(a[1]) + " of " + ToUtf8(a[0]) + " is \"" + ToUtf8(got) + "\", expected \"" +
                                    ToUtf8(a[2]) + "\"");
            break;
        }
        case FormStep::Kind::Snapshot: {
            // The steps before ran inside the dialog's handlers, which only invalidated
            // what they changed: the capture paints all of it first.
            std::optional<RgbaImage> image = CaptureClient(form);
            if (!image) {
                fail(step.line, "cannot capture the form");
                break;
            }
            try {
                WritePng(a[0], *image, step.line);
            } catch (const ScriptError& e) {
                fail(step.line, e.what());
            }
            break;
        }
        case FormStep::Kind::Controls:
        case FormStep::Kind::Shown:
        case FormStep::Kind::See:
            // What the steps before changed is painted first, as a user would see it.
            PaintPending(form);
            PlayListStep(step, ListDialogControls(form), answers_.failures);
            break;
        case FormStep::Kind::Ok:
            // Clicks a Button captioned "OK" or with the second caption given here. A form with
            // neither gets an IDOK command instead.
            if (HWND b = FindButton(form, {L"OK", L"\x041E\x041A"}))
                PostMessageW(b, BM_CLICK, 0, 0);
            else
                PostMessageW(form, WM_COMMAND, IDOK, 0);
            closed = true;
            break;
        case FormStep::Kind::Cancel:
            // Clicks a Button captioned "Cancel" or with the second caption given here. A form
            // with neither gets WM_CLOSE instead.
            if (HWND b = FindButton(form, {L"Cancel", L"\x041E\x0442\x043C\x0435\x043D\x0430"}))
                PostMessageW(b, BM_CLICK, 0, 0);
            else
                PostMessageW(form, WM_CLOSE, 0, 0);
            closed = true;
            break;
        }
        // Steps after a close are not played.
        if (closed) break;
    }
    // A press may close the form by itself, so only a form that was neither pressed nor closed
    // gets a WM_CLOSE here.
    if (!closed && !pressed) PostMessageW(form, WM_CLOSE, 0, 0);
}

} // namespace ix::host
