/*
 * Backs the Windows test harness with one plain window class for host pages, a single thread timer
 * that drives a step callback, child-window lookups and a memory bitmap for reading pixels.
 * DriverStep and DriverTimer hold the shared driver state: the TimerDriver constructor fills both,
 * DriverTick runs the step until it returns true and then clears both, and the destructor clears
 * whatever is left. Because the timer has no window, any message loop on the thread dispatches its
 * ticks, including the loop of a modal dialog. CapturePixels copies a device context into a
 * MemoryCanvas and reads it back.
 */
#include "win32/ToolkitDriver.h"

#include <utility>

namespace ixwin {
namespace {

LRESULT CALLBACK PlainProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

const wchar_t* PlainClass()
{
    // The static initializer registers the class on the first call only; later calls reuse the
    // name.
    static const wchar_t* name = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &PlainProcedure;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        wc.lpszClassName = L"ixTestHostWindow";
        RegisterClassW(&wc);
        return L"ixTestHostWindow";
    }();
    return name;
}

std::function<bool()>& DriverStep()
{
    // There is one step for the whole thread, so a second TimerDriver replaces the first one's
    // step.
    static std::function<bool()> step;
    return step;
}

UINT_PTR& DriverTimer()
{
    static UINT_PTR timer = 0;
    return timer;
}

void CALLBACK DriverTick(HWND, UINT, UINT_PTR, DWORD)
{
    std::function<bool()>& step = DriverStep();
    if (!step) return;
    // Calling a copy keeps the callable alive even if a nested tick or the destructor resets the
    // shared step while it runs.
    std::function<bool()> current = step; // the step may run a nested loop
    // Returning true stops the timer and empties the step, which is what finished() reports.
    if (current()) {
        KillTimer(nullptr, DriverTimer());
        DriverTimer() = 0;
        step = nullptr;
    }
}

struct Search {
    const std::wstring* className;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM lParam)
{
    auto* s = reinterpret_cast<Search*>(lParam);
    wchar_t name[128] = {};
    GetClassNameW(hwnd, name, 128);
    // Only visible windows count, and returning FALSE stops the enumeration at the first match.
    if (IsWindowVisible(hwnd) && *s->className == name) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HostPage::HostPage(int rectWidth, int rectHeight)
{
    page_ = CreateWindowExW(0, PlainClass(), L"Page", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 600,
                            500, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    rect_ = CreateWindowExW(0, PlainClass(), L"Rectangle1", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 20, 30, rectWidth,
                            rectHeight, page_, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(page_);
    SetActiveWindow(page_);
    PumpMessages();
}

HostPage::~HostPage()
{
    if (page_) DestroyWindow(page_);
    PumpMessages();
}

TimerDriver::TimerDriver(std::function<bool()> step)
{
    DriverStep() = std::move(step);
    // Passing no window makes this a thread timer whose 30 ms ticks reach DriverTick through any
    // loop that dispatches this thread's messages.
    DriverTimer() = SetTimer(nullptr, 0, 30, &DriverTick);
}

TimerDriver::~TimerDriver()
{
    if (DriverTimer()) KillTimer(nullptr, DriverTimer());
    DriverTimer() = 0;
    DriverStep() = nullptr;
}

bool TimerDriver::finished() const { return !DriverStep(); }

HWND FindThreadWindow(const std::wstring& className)
{
    Search s{&className, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), &MatchWindow, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

HWND NamedChild(HWND dialog, const std::wstring& name)
{
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        // The property holds a global atom in the handle's low bits, and its name is the
        // component's name.
        const auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropW(c, L"ixName")));
        wchar_t text[64] = {};
        if (atom && GlobalGetAtomNameW(atom, text, 64) && name == text) return c;
    }
    return nullptr;
}

POINT HotSpot(HCURSOR cursor)
{
    ICONINFO info{};
    // GetIconInfo hands back bitmap copies owned by the caller, so both are deleted before
    // returning.
    if (!GetIconInfo(cursor, &info)) return {-1, -1};
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    return {static_cast<LONG>(info.xHotspot), static_cast<LONG>(info.yHotspot)};
}

std::vector<HWND> ChildrenOfClass(HWND parent, const std::wstring& className)
{
    std::vector<HWND> out;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t name[128] = {};
        GetClassNameW(c, name, 128);
        if (className == name) out.push_back(c);
    }
    return out;
}

RECT ChildRect(HWND child)
{
    RECT r{};
    GetWindowRect(child, &r);
    // Two points turn the screen rectangle into the parent's client coordinates.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void PumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

MemoryCanvas::MemoryCanvas(int width, int height) : width_(width), height_(height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so index y * width + x is row y from the top.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<std::uint32_t*>(bits);
    old_ = SelectObject(dc_, bitmap_);
    // This makes every pixel white, with the top byte set to zero.
    for (int i = 0; i < width * height; ++i) bits_[i] = 0xFFFFFF;
}

MemoryCanvas::~MemoryCanvas()
{
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

std::vector<std::uint32_t> MemoryCanvas::Pixels() const
{
    // GdiFlush makes pending GDI drawing reach the bits before they are copied.
    GdiFlush();
    std::vector<std::uint32_t> out(bits_, bits_ + static_cast<std::size_t>(width_) * height_);
    // For a 32-bit BI_RGB bitmap the top byte is unused, so masking leaves only the red, green and
    // blue bytes.
    for (std::uint32_t& p : out) p &= 0xFFFFFF;
    return out;
}

std::wstring TempSubfolder(const wchar_t* name)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + name;
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

std::vector<std::uint32_t> CapturePixels(HDC source, int width, int height)
{
    MemoryCanvas canvas(width, height);
    // The copy takes width by height pixels from the source's origin and places them at the
    // canvas's origin.
    BitBlt(canvas.dc(), 0, 0, width, height, source, 0, 0, SRCCOPY);
    return canvas.Pixels();
}

} // namespace ixwin
