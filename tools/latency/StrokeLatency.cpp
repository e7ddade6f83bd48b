// ixstrokelatency: from a mouse message to the pixels on screen, for pen and transparent
// brush strokes on a 4000 × 3000 picture.
//
// A page window with a host rectangle holds a canvas made by the actions, as a host makes
// one. Each mouse move of a stroke is sent to the canvas window; when SendMessage returns,
// a pixel the move drew (where its segment starts) is read back from the window's device
// context without letting any other message run: the stroke must be on screen already.
// When it is not, the window is updated as the message loop would do when idle, and read
// again. The time from sending the message to the pixel on screen is the latency. For
// comparison the program also times a repaint of the whole canvas. Figures go to standard
// output; the exit status is 1 when a stroke was not on screen at once.
#include "actions/ActionRegistry.h"
#include "boundary/HostSlots.h"
#include "boundary/HostString.h"
#include "canvas/CanvasList.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using ix::actions::ActionParams;

std::string& HandleText()
{
    static std::string text;
    return text;
}

IxBool IX_HOSTCALL ObjectWindow(std::int32_t code, char** text)
{
    if (code != 7 || text == nullptr) return 0;
    ix::boundary::SetHostString(*text, HandleText());
    return 1;
}

bool Exec(std::int32_t id, const ActionParams& params)
{
    for (const ix::actions::ExecuteRow& row : ix::actions::ExecuteRows())
        if (row.id == id) return row.execute(params);
    return false;
}

double Now()
{
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / frequency;
}

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

LPARAM At(int x, int y) { return static_cast<LPARAM>(MAKELONG(x, y)); }

struct Figures {
    std::vector<double> ms;
    int missed = 0;
    void Print(const char* what) const
    {
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        const auto q = [&](double f) { return s.empty() ? 0.0 : s[static_cast<std::size_t>(f * (s.size() - 1))]; };
        std::printf("%-36s n=%zu  min %.2f  median %.2f  p95 %.2f  max %.2f ms  not on screen at once: %d\n", what,
                    s.size(), q(0), q(0.5), q(0.95), q(1), missed);
    }
};

// A stroke of `moves` steps across the canvas; `colour` is what must show (CLR_INVALID: a
// blend whose result varies, timed only) where the move's segment starts (a line) or
// under the pointer (a brush stamped there).
Figures Stroke(HWND canvas, int moves, COLORREF colour, bool atPointer)
{
    Figures f;
    HDC dc = GetDC(canvas);
    SendMessageW(canvas, WM_LBUTTONDOWN, MK_LBUTTON, At(40, 40));
    Pump();
    int px = 40, py = 40;
    for (int i = 1; i <= moves; ++i) {
        const int x = 40 + i * 2, y = 40 + (i % 40) * 3;
        const double t0 = Now();
        SendMessageW(canvas, WM_MOUSEMOVE, MK_LBUTTON, At(x, y));
        // A line does not draw its last point: the segment's start shows it.
        const int cx = atPointer ? x : px, cy = atPointer ? y : py;
        COLORREF seen = GetPixel(dc, cx, cy);
        if (colour != CLR_INVALID && seen != colour) {
            // Not there yet: what the message loop would do next when idle.
            ++f.missed;
            UpdateWindow(canvas);
            seen = GetPixel(dc, cx, cy);
        }
        f.ms.push_back(Now() - t0);
        px = x;
        py = y;
    }
    SendMessageW(canvas, WM_LBUTTONUP, 0, At(40 + moves * 2, 40));
    Pump();
    ReleaseDC(canvas, dc);
    return f;
}

Figures WholeRepaint(HWND canvas, int times)
{
    Figures f;
    for (int i = 0; i < times; ++i) {
        const double t0 = Now();
        RedrawWindow(canvas, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        f.ms.push_back(Now() - t0);
    }
    return f;
}

} // namespace

int main()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"IxLatencyPage";
    RegisterClassW(&wc);
    HWND page = CreateWindowExW(0, wc.lpszClassName, L"stroke latency", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900,
                                700, nullptr, nullptr, instance, nullptr);
    HWND rect = CreateWindowExW(0, wc.lpszClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, 800, 600,
                                page, nullptr, instance, nullptr);
    Pump();
    HandleText() = std::to_string(reinterpret_cast<std::uintptr_t>(rect));
    ix::boundary::Host().interfaceAccess = &ObjectWindow;

    if (!Exec(1, {"R"}) || !Exec(3, {"R", "4000", "3000", ""})) {
        std::printf("the canvas could not be made\n");
        return 2;
    }
    HWND canvas = GetWindow(rect, GW_CHILD);
    Pump();
    std::printf("canvas %dx%d client, picture 4000x3000\n", 800, 600);

    Exec(21, {"R", "255,0,0"});
    const Figures pen = Stroke(canvas, 200, RGB(255, 0, 0), false);
    pen.Print("pen, move to pixels");
    Exec(38, {"R", "Circle", "20", "True", "255", "Normal", "0,0,255"});
    const Figures brush = Stroke(canvas, 200, RGB(0, 0, 255), true);
    brush.Print("transparent brush, move to pixels");
    Exec(38, {"R", "Circle", "20", "True", "128", "Multiply", "0,160,0"});
    const Figures blended = Stroke(canvas, 200, CLR_INVALID, true);
    blended.Print("transparent brush (Multiply, 128)");
    WholeRepaint(canvas, 20).Print("whole canvas repaint (for comparison)");

    ix::canvas::CloseAllCanvases();
    DestroyWindow(page);
    return pen.missed == 0 && brush.missed == 0 ? 0 : 1;
}
