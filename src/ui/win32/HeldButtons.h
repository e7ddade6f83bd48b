// HeldButtons: the mouse buttons a window of ours holds down, and where the mouse was
// last seen, for the two windows that take mouse input (FormWindow and the modal dialog's
// background).
//
// A press takes the real mouse capture, so the gesture goes on outside the window; the
// capture goes with the last release, before the form hears of that release, as the
// framework does it. When another window takes the capture (or it is cancelled) in the
// middle of a drag, every button still held is let go where the mouse was last seen, so
// a gesture always ends.
//
// Every button message of the client area (ButtonMessageOf) is a press or a release; a
// double click of the left button is a press that carries a double click, of the other
// buttons a plain press (they have no double-click event).
#pragma once

#include "gfx/Geometry.h"
#include "ui/Types.h"

#include <windows.h>

#include <optional>

namespace ix::ui::win32 {

struct ButtonMessage {
    MouseButton button = MouseButton::Left;
    bool down = false;
    bool doubleClick = false;
};

// The button event of a WM_xBUTTONDOWN, WM_xBUTTONDBLCLK or WM_xBUTTONUP; nullopt for any
// other message.
std::optional<ButtonMessage> ButtonMessageOf(UINT message);
// For a button message: `press(button, at, doubleClick)` or `release(button, at)`, and
// true; false for any other message.
template <class Press, class Release>
bool RouteButtonMessage(UINT message, LPARAM lParam, Press&& press, Release&& release);
// The client coordinates a mouse message carries (signed: left of or above the window
// while the capture is held).
gfx::Point MousePointOf(LPARAM lParam);

class HeldButtons {
public:
    void Press(HWND hwnd, MouseButton b, gfx::Point at);
    void Release(HWND hwnd, MouseButton b, gfx::Point at);
    void Moved(gfx::Point at) { last_ = at; }
    gfx::Point Last() const { return last_; }
    // The window goes away: nobody is left to tell about the buttons still held.
    void Forget() { held_ = 0; }

    // The capture was taken away: every button still held is let go, left, right and
    // middle in turn, and `letGo(button)` hears of each until it answers false (the
    // window's owner is gone).
    template <class LetGo>
    void LetGoAll(LetGo&& letGo)
    {
        for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
            if (!(held_ & ButtonBit(b))) continue;
            held_ &= ~ButtonBit(b);
            if (!letGo(b)) return;
        }
    }

private:
    unsigned held_ = 0; // ButtonBit set of the buttons down while we own the capture
    gfx::Point last_;
};

template <class Press, class Release>
bool RouteButtonMessage(UINT message, LPARAM lParam, Press&& press, Release&& release)
{
    const auto button = ButtonMessageOf(message);
    if (!button) return false;
    if (button->down)
        press(button->button, MousePointOf(lParam), button->doubleClick);
    else
        release(button->button, MousePointOf(lParam));
    return true;
}

} // namespace ix::ui::win32
