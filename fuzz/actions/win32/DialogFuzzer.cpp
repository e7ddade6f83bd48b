#include "DialogFuzzer.h"

#include "../FuzzHost.h"
#include "../Stage.h"

#include "host/win32/WindowTexts.h"
#include "host/win32/WindowTree.h"

#include <commctrl.h>

#include <cstdio>
#include <vector>

namespace ixfuzz {
namespace {

constexpr UINT kTickMs = 10;
// Rounds on one window before the fuzzer closes it, and before a window that ignored every
// close since is a hang (some seconds of close requests).
constexpr int kRoundsBeforeClose = 30;
constexpr int kRoundsBeforeHang = 400;
// Ticks inside ticks: a nested step, or a control's handler, may open a modal window,
// whose loop ticks again. Each level is a window the plug-in opened from the one below, so
// the bound only stops a runaway chain (then the watchdog reports the hang).
constexpr int kMaxDepth = 12;
// Controls of the common dialogs, as the system numbers them.
constexpr int kColorRed = 706, kColorGreen = 707, kColorBlue = 708;
constexpr int kFileNameCombo = 1148, kFileNameEdit = 1152, kFileTypeCombo = 1136;
constexpr std::size_t kLongestTypedName = MAX_PATH / 2;
constexpr int kMessageBoxButtons[] = {IDOK, IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY, IDIGNORE};

DialogFuzzer*& Running()
{
    static DialogFuzzer* running = nullptr;
    return running;
}

LPARAM Coordinates(int x, int y)
{
    return static_cast<LPARAM>(static_cast<std::uint16_t>(x)) |
           static_cast<LPARAM>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16);
}

// The first button whose text is one of `texts`.
HWND ButtonWithText(const std::vector<HWND>& children, std::initializer_list<const wchar_t*> texts)
{
    for (HWND c : children) {
        if (ix::host::ClassName(c) != L"Button") continue;
        const std::wstring text = ix::host::WindowText(c);
        for (const wchar_t* t : texts)
            if (text == t) return c;
    }
    return nullptr;
}

std::string Describe(HWND w)
{
    return ix::host::Narrow(ix::host::ClassName(w)) + " \"" + ix::host::Narrow(ix::host::WindowText(w)) + "\"";
}

} // namespace

DialogFuzzer::DialogFuzzer(FuzzHost& host, HWND page) : host_(host), page_(page)
{
    Running() = this;
    timer_ = SetTimer(nullptr, 0, kTickMs, &DialogFuzzer::Tick);
}

DialogFuzzer::~DialogFuzzer()
{
    if (timer_) KillTimer(nullptr, timer_);
    Running() = nullptr;
}

void CALLBACK DialogFuzzer::Tick(HWND, UINT, UINT_PTR, DWORD)
{
    DialogFuzzer* fuzzer = Running();
    if (fuzzer == nullptr) return;
    ++fuzzer->ticks_;
    fuzzer->lastTick_ = GetTickCount();
    if (fuzzer->depth_ < kMaxDepth) fuzzer->Look();
}

std::string DialogFuzzer::State()
{
    const DialogFuzzer* fuzzer = Running();
    if (fuzzer == nullptr) return "  no dialog fuzzer\n";
    return "  dialog fuzzer: " + std::to_string(fuzzer->ticks_) + " ticks, depth " + std::to_string(fuzzer->depth_) +
           ", the last " + std::to_string(GetTickCount() - fuzzer->lastTick_) + " ms ago, " +
           std::to_string(fuzzer->answered_) + " windows answered\n";
}

void DialogFuzzer::Look()
{
    ++depth_;
    for (HWND w : ix::host::AnswerableWindows(page_)) {
        // A round before (or a nested step) may have closed or disabled it.
        if (!IsWindow(w) || !IsWindowVisible(w) || !IsWindowEnabled(w)) continue;
        const int rounds = rounds_[w]++;
        Round(w, rounds);
    }
    for (auto it = rounds_.begin(); it != rounds_.end();) it = IsWindow(it->first) ? std::next(it) : rounds_.erase(it);
    --depth_;
}

void DialogFuzzer::Round(HWND w, int rounds)
{
    if (rounds == 0) ++answered_;
    if (rounds >= kRoundsBeforeHang) {
        std::fprintf(stderr, "action fuzzer: HANG: the window %s stays open after %d close requests\n  %s\n",
                     Describe(w).c_str(), kRoundsBeforeHang - kRoundsBeforeClose, CurrentStep().c_str());
        EndProcess(3);
    }
    if (rounds >= kRoundsBeforeClose) {
        PostMessageW(w, WM_CLOSE, 0, 0);
        return;
    }
    // The host's own events arrive while the plug-in waits for the author.
    host_.MaybeNested(rounds == 0 ? 25 : 3);
    if (!IsWindow(w) || !IsWindowVisible(w) || !IsWindowEnabled(w)) return;
    if (ix::host::ClassName(w) == L"#32770") {
        if (GetDlgItem(w, kColorRed))
            ColourRound(w);
        else if (GetDlgItem(w, kFileNameCombo) || GetDlgItem(w, kFileNameEdit))
            FileRound(w);
        else
            MessageBoxRound(w);
    } else {
        FormRound(w, host_.Roll(3) != 0);
    }
}

void DialogFuzzer::MessageBoxRound(HWND box)
{
    std::vector<int> buttons;
    for (int id : kMessageBoxButtons)
        if (GetDlgItem(box, id)) buttons.push_back(id);
    const int choice = host_.Roll(static_cast<int>(buttons.size()) + 2);
    if (choice < static_cast<int>(buttons.size()))
        ix::host::PostButtonClick(box, buttons[static_cast<std::size_t>(choice)]);
    else if (choice == static_cast<int>(buttons.size()))
        PostMessageW(box, WM_CLOSE, 0, 0);
    // else: the author reads a while longer
}

void DialogFuzzer::ColourRound(HWND dialog)
{
    if (host_.Roll(4) == 0) return;
    for (int id : {kColorRed, kColorGreen, kColorBlue}) {
        const std::string value =
            host_.Roll(3) == 0 ? host_.values.AnyText(host_.random) : std::to_string(host_.Roll(256));
        SetDlgItemTextW(dialog, id, ix::host::Wide(value).c_str());
    }
    ix::host::PostButtonClick(dialog, host_.Roll(3) != 0 ? IDOK : IDCANCEL);
}

void DialogFuzzer::FileRound(HWND dialog)
{
    if (host_.Roll(4) == 0) return;
    if (HWND types = GetDlgItem(dialog, kFileTypeCombo); types && host_.Roll(2) == 0) {
        // One of the listed types, as an author can pick: wine's dialog frees its filter
        // twice when told of a choice with nothing chosen, which no author can make.
        const auto count = static_cast<int>(SendMessageW(types, CB_GETCOUNT, 0, 0));
        if (count > 0) {
            SendMessageW(types, CB_SETCURSEL, static_cast<WPARAM>(host_.Roll(count)), 0);
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(kFileTypeCombo, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
        }
    }
    HWND name = GetDlgItem(dialog, kFileNameCombo);
    if (!name) name = GetDlgItem(dialog, kFileNameEdit);
    // Wine's file dialog joins its folder and the typed name in a MAX_PATH buffer on its
    // own stack and overruns it with a longer name (Windows' dialog refuses such a name):
    // typed names stay short enough that what is tested is the plug-in, not wine.
    std::string typed = host_.values.FileName(host_.random);
    if (typed.size() > kLongestTypedName) typed.resize(kLongestTypedName);
    SetWindowTextW(name, ix::host::Wide(typed).c_str());
    ix::host::PostButtonClick(dialog, host_.Roll(4) != 0 ? IDOK : IDCANCEL);
}

void DialogFuzzer::FormRound(HWND form, bool closeIt)
{
    const std::vector<HWND> children = ix::host::Descendants(form);
    RECT client{};
    GetClientRect(form, &client);
    for (int edits = host_.Roll(6); edits > 0 && !children.empty(); --edits) {
        HWND c = children[static_cast<std::size_t>(host_.Roll(static_cast<int>(children.size())))];
        if (!IsWindow(c)) continue;
        const std::wstring cls = ix::host::ClassName(c);
        if (cls == L"Edit") {
            const std::string text =
                host_.Roll(3) == 0 ? std::to_string(host_.Roll(40) - 5) : host_.values.AnyText(host_.random);
            SetWindowTextW(c, ix::host::Wide(text).c_str());
        } else if (cls == L"ComboBox") {
            const auto count = static_cast<int>(SendMessageW(c, CB_GETCOUNT, 0, 0));
            SendMessageW(c, CB_SETCURSEL, static_cast<WPARAM>(host_.Roll(count + 2) - 1), 0);
            // Notifications are posted: what they open runs from the form's loop.
            PostMessageW(GetParent(c), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(c), CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(c));
        } else if (cls == L"Button") {
            // Posted: a picker's dialog then runs from the form's loop, not inside this tick.
            PostMessageW(c, BM_CLICK, 0, 0);
        } else if (cls == UPDOWN_CLASSW) {
            RECT r{};
            GetClientRect(c, &r);
            const LPARAM at = Coordinates(r.right / 2, host_.Roll(2) ? 1 : r.bottom - 2);
            PostMessageW(c, WM_LBUTTONDOWN, MK_LBUTTON, at);
            PostMessageW(c, WM_LBUTTONUP, 0, at);
        } else if (cls == TRACKBAR_CLASSW) {
            const auto position = static_cast<LPARAM>(host_.Roll(300) - 20);
            SendMessageW(c, TBM_SETPOS, TRUE, position);
            PostMessageW(GetParent(c), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position), reinterpret_cast<LPARAM>(c));
        } else {
            // The toolkit's own drawn parts (previews, swatches) and anything else: a click.
            RECT r{};
            GetClientRect(c, &r);
            const LPARAM at = Coordinates(host_.Roll(r.right + 1), host_.Roll(r.bottom + 1));
            PostMessageW(c, WM_LBUTTONDOWN, MK_LBUTTON, at);
            PostMessageW(c, WM_LBUTTONUP, 0, at);
        }
    }
    if (host_.Roll(5) == 0) {
        // A click on the form itself, where it draws controls of its own.
        const LPARAM at = Coordinates(host_.Roll(client.right + 1), host_.Roll(client.bottom + 1));
        const bool right = host_.Roll(4) == 0;
        PostMessageW(form, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, at);
        PostMessageW(form, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
    }
    if (!closeIt) return;
    const int way = host_.Roll(6);
    if (way < 4) {
        // OK or Cancel, by the form's button when it has one, else by the command.
        const bool ok = way < 2;
        const HWND button =
            way % 2 == 0
                ? ButtonWithText(
                      children,
                      ok ? std::initializer_list<const wchar_t*>{L"OK", L"\x041E\x041A"}
                         : std::initializer_list<const wchar_t*>{L"Cancel", L"\x041E\x0442\x043C\x0435\x043D\x0430"})
                : nullptr;
        if (button)
            PostMessageW(button, BM_CLICK, 0, 0);
        else
            PostMessageW(form, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
    } else if (way == 4) {
        PostMessageW(form, WM_CLOSE, 0, 0);
    } else {
        // Enter or Escape in the control that has the focus.
        HWND focus = GetFocus();
        const WPARAM key = host_.Roll(2) ? VK_RETURN : VK_ESCAPE;
        PostMessageW(focus ? focus : form, WM_KEYDOWN, key, 1);
        PostMessageW(focus ? focus : form, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
    }
}

} // namespace ixfuzz
