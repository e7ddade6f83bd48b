#include "win32/RealInput.h"

#include "win32/ToolkitDriver.h"

namespace ixwin {
namespace {

void Queue(INPUT* inputs, UINT count) { SendInput(count, inputs, sizeof(INPUT)); }

void Send(INPUT* inputs, UINT count)
{
    Queue(inputs, count);
    PumpMessages();
}

// A screen coordinate on the 0..65535 scale of absolute pointer input, rounded so that
// it comes back as the same pixel.
LONG Absolute(LONG at, int metric)
{
    const int extent = GetSystemMetrics(metric);
    return (at * 65535 + extent / 2) / (extent - 1);
}

INPUT PointerAt(HWND w, int x, int y, DWORD flags, int wheel)
{
    POINT p{x, y};
    ClientToScreen(w, &p);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = Absolute(p.x, SM_CXSCREEN);
    in.mi.dy = Absolute(p.y, SM_CYSCREEN);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
    in.mi.mouseData = static_cast<DWORD>(wheel);
    return in;
}

} // namespace

void MouseAt(HWND w, int x, int y, DWORD flags, int wheel)
{
    INPUT in = PointerAt(w, x, y, flags, wheel);
    Send(&in, 1);
}

void MouseButton(DWORD flags)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    Send(&in, 1);
}

void ClickAt(HWND w, int x, int y)
{
    MouseAt(w, x, y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
}

void DragThrough(HWND w, const std::vector<POINT>& points)
{
    if (points.empty()) return;
    MouseAt(w, points.front().x, points.front().y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    for (const POINT& p : points) MouseAt(w, p.x, p.y);
    MouseButton(MOUSEEVENTF_LEFTUP);
}

void Key(WORD key, bool up)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    Send(&in, 1);
}

void QueueClickAt(HWND w, int x, int y)
{
    INPUT in[3] = {PointerAt(w, x, y, 0, 0), {}, {}};
    in[1].type = in[2].type = INPUT_MOUSE;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    Queue(in, 3);
}

void PressKey(WORD key)
{
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    Queue(input, 2);
}

void TypeText(const std::wstring& text)
{
    for (wchar_t ch : text) {
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_KEYBOARD;
        input[0].ki.wScan = input[1].ki.wScan = ch;
        input[0].ki.dwFlags = KEYEVENTF_UNICODE;
        input[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        Queue(input, 2);
    }
}

} // namespace ixwin
