// DialogFuzzer: answers the modal windows the plug-in opens on Windows — its parameter
// forms, message boxes, the colour and file dialogs — at random, from a thread timer that
// keeps ticking inside every modal loop of the thread.
//
// At each tick it looks for the thread's visible, enabled top-level windows other than the
// page (a disabled one waits for a window it opened) and plays one round on each: random
// edits of its controls (texts, list choices, presses, spins, clicks), then, most of the
// time, a way out (OK, Cancel, a close, Enter or Escape). Between rounds the host may run
// nested steps, as its own events would arrive while the plug-in waits. A window still
// open after many rounds is closed; one that will not close even then is a finding (it
// would hang the host): the process ends with code 3, as for any other hang.
#pragma once

#include <windows.h>

#include <map>
#include <string>

namespace ixfuzz {

class FuzzHost;

class DialogFuzzer {
public:
    DialogFuzzer(FuzzHost& host, HWND page);
    ~DialogFuzzer();
    DialogFuzzer(const DialogFuzzer&) = delete;
    DialogFuzzer& operator=(const DialogFuzzer&) = delete;

    // How many windows were answered so far.
    long long Answered() const { return answered_; }
    // For a hang report: the ticks so far, how deep they nest now, when the last one came.
    static std::string State();

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    void Look();
    void Round(HWND window, int rounds);
    void MessageBoxRound(HWND box);
    void ColourRound(HWND dialog);
    void FileRound(HWND dialog);
    void FormRound(HWND form, bool closeIt);

    FuzzHost& host_;
    HWND page_;
    UINT_PTR timer_ = 0;
    int depth_ = 0;
    long long answered_ = 0;
    long long ticks_ = 0;
    DWORD lastTick_ = 0;
    std::map<HWND, int> rounds_; // window -> rounds played on it
};

} // namespace ixfuzz
