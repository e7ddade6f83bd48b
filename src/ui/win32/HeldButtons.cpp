/*
 * Turns client-area button messages into press or release events and tracks which buttons are
 * held. A press takes the mouse capture, and the last release gives it up.
 */
#include "ui/win32/HeldButtons.h"

#include <windowsx.h>

namespace ix::ui::win32 {
namespace {

struct ButtonMessageRow {
    UINT message;
    ButtonMessage event;
};

// A left double click carries doubleClick; right and middle double clicks map to plain presses.
constexpr ButtonMessageRow kButtonMessages[] = {
    {WM_LBUTTONDOWN, {MouseButton::Left, true, false}},    {WM_RBUTTONDOWN, {MouseButton::Right, true, false}},
    {WM_MBUTTONDOWN, {MouseButton::Middle, true, false}},  {WM_LBUTTONDBLCLK, {MouseButton::Left, true, true}},
    {WM_RBUTTONDBLCLK, {MouseButton::Right, true, false}}, {WM_MBUTTONDBLCLK, {MouseButton::Middle, true, false}},
    {WM_LBUTTONUP, {MouseButton::Left, false, false}},     {WM_RBUTTONUP, {MouseButton::Right, false, false}},
    {WM_MBUTTONUP, {MouseButton::Middle, false, false}},
};

} // namespace

std::optional<ButtonMessage> ButtonMessageOf(UINT message)
{
    for (const ButtonMessageRow& row : kButtonMessages)
        if (row.message == message) return row.event;
    return std::nullopt;
}

gfx::Point MousePointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

void HeldButtons::Press(HWND hwnd, MouseButton b, gfx::Point at)
{
    last_ = at;
    if (GetCapture() != hwnd) SetCapture(hwnd);
    held_ |= ButtonBit(b);
}

void HeldButtons::Release(HWND hwnd, MouseButton b, gfx::Point at)
{
    last_ = at;
    held_ &= ~ButtonBit(b);
    // Capture is released only when no button is left held and this window still owns it.
    if (held_ == 0 && GetCapture() == hwnd) ReleaseCapture();
}

} // namespace ix::ui::win32
