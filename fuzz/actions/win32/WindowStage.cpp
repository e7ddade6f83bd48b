// The Windows stage: ixCanvas.qlp loaded as a host loads it (LoadLibrary, the entry points
// by their undecorated names, called through the host's register convention), real windows
// (a page and its rectangles), mouse input as the window system routes it, the system
// clipboard, modal windows answered by the DialogFuzzer, and the process's memory, GDI and
// USER objects and kernel handles as the system counts them.
#include "../FuzzHost.h"
#include "../Stage.h"
#include "DialogFuzzer.h"

#include "host/DynamicLibrary.h"
#include "host/win32/WindowTexts.h"
#include "host/win32/WindowTree.h"

#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace ixfuzz {
namespace {

// The canvas control message: the device context (or 0) goes in wParam and the code in lParam, as
// HostControl sends it.
constexpr UINT kHostControlMessage = 1274;
// Bounds one Settle, so a window that keeps posting messages to itself cannot keep it looping.
constexpr int kMaxSettleMessages = 10000;

// Window ids are HWND values widened through INT_PTR; AsId and AsWindow undo each other.
HWND AsWindow(Window w) { return reinterpret_cast<HWND>(static_cast<INT_PTR>(w)); }
Window AsId(HWND w) { return static_cast<Window>(reinterpret_cast<INT_PTR>(w)); }

LPARAM Coordinates(int x, int y)
{
    // Packs the low 16 bits of each coordinate as mouse messages carry them: x = -1 becomes
    // 0xFFFF, which reads back as -1 when the word is taken as signed.
    return static_cast<LPARAM>(static_cast<std::uint16_t>(x)) |
           static_cast<LPARAM>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16);
}

// Real input reaches a window only when it and every window above it are shown and
// enabled (a modal window disables its owner), unless the window holds the capture.
bool Reachable(HWND w)
{
    if (!IsWindow(w)) return false;
    // The window holding the capture gets input even when hidden or disabled.
    if (GetCapture() == w) return true;
    for (HWND h = w; h != nullptr; h = GetAncestor(h, GA_PARENT)) {
        // GA_PARENT yields the desktop for a top-level window, so the walk stops there.
        if (h == GetDesktopWindow()) break;
        if (!IsWindowVisible(h) || !IsWindowEnabled(h)) return false;
    }
    return true;
}

// A format as the fuzzer names it: a standard one by its constant's name, any other
// registered by name.
UINT FormatId(const std::string& name)
{
    static const struct {
        const char* name;
        UINT id;
    } kStandard[] = {{"CF_DIB", CF_DIB},
                     {"CF_DIBV5", CF_DIBV5},
                     {"CF_BITMAP", CF_BITMAP},
                     {"CF_TEXT", CF_TEXT},
                     {"CF_ENHMETAFILE", CF_ENHMETAFILE}};
    for (const auto& s : kStandard)
        if (name == s.name) return s.id;
    // Any other name is registered; a result of 0 makes SetClipboard do nothing.
    return RegisterClipboardFormatA(name.c_str());
}

// The clipboard data for `format` made of `bytes`: a global block, or for the two handle
// formats a bitmap or metafile made of them (none when the bytes make none).
HANDLE ClipboardData(UINT format, const std::vector<unsigned char>& bytes)
{
    if (format == CF_ENHMETAFILE) return SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    if (format == CF_BITMAP) {
        // Any bytes make a small 32-bit bitmap of some width.
        const int width = 1 + static_cast<int>(bytes.size() % 7), height = static_cast<int>(bytes.size() / 4) / width;
        return height > 0 ? CreateBitmap(width, height, 1, 32, bytes.data()) : nullptr;
    }
    // Other formats get the bytes unchanged in a movable global block; empty bytes skip the copy.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (block == nullptr) return nullptr;
    if (void* p = GlobalLock(block)) {
        if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block;
}

// Frees data the clipboard did not accept, matching the kind of handle ClipboardData made for that
// format.
void FreeClipboardData(UINT format, HANDLE data)
{
    if (format == CF_ENHMETAFILE)
        DeleteEnhMetaFile(static_cast<HENHMETAFILE>(data));
    else if (format == CF_BITMAP)
        DeleteObject(data);
    else
        GlobalFree(data);
}

BOOL CALLBACK CountChild(HWND, LPARAM context)
{
    ++*reinterpret_cast<std::int64_t*>(context);
    return TRUE;
}

// EnumChildWindows visits all descendants, not only direct children, so the total is each
// top-level window plus every window under it.
BOOL CALLBACK CountWindow(HWND w, LPARAM context)
{
    ++*reinterpret_cast<std::int64_t*>(context);
    EnumChildWindows(w, &CountChild, context);
    return TRUE;
}

class WindowStage : public Stage {
public:
    explicit WindowStage(const std::string& pluginPath)
    {
        library_ = ix::host::DynamicLibrary::Open(pluginPath);
        plugin_ = ix::host::ResolveEntryPoints(*library_);
        instance_ = GetModuleHandleW(nullptr);
        ix::host::RegisterPlainClass(L"IxFuzzPage", static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
        ix::host::RegisterPlainClass(L"IxFuzzRectangle", static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // The page is a 640 by 480 popup that clips its children; WS_EX_TOOLWINDOW keeps it off
        // the taskbar.
        page_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"IxFuzzPage", L"ixfuzz", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 640, 480,
                                nullptr, nullptr, instance_, nullptr);
        // A separate hidden 1 by 1 window owns the clipboard, so clipboard calls never name the
        // page.
        clipboardOwner_ =
            CreateWindowExW(0, L"IxFuzzPage", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance_, nullptr);
        if (!page_ || !clipboardOwner_) throw std::runtime_error("cannot make the page window");
        // The host's main window is the active one, as when an author works in it: the
        // plug-in's modal windows take it as their owner.
        ShowWindow(page_, SW_SHOW);
        SetForegroundWindow(page_);
        UpdateWindow(page_);
        // Delivers the messages that showing and updating the page produced.
        Settle();
    }

    ~WindowStage() override
    {
        // The DialogFuzzer goes first, so its timer is killed before the windows it looks at are
        // destroyed.
        dialogs_.reset();
        // A clipboard held open to make it unavailable is released before its owner window goes.
        if (holding_) CloseClipboard();
        // Destroying the page also destroys the rectangles and any windows the plug-in made under
        // them. The Settle below delivers what that posted while the library is still loaded.
        DestroyWindow(page_);
        DestroyWindow(clipboardOwner_);
        Settle();
        // FreeLibrary: the plug-in is unloaded as a host unloads it at exit.
        library_.reset();
    }

    const ix::host::EntryPoints& Plugin() const override { return plugin_; }
    Window HostWindow() const override { return AsId(page_); }

    Window CreateRectangle(int width, int height) override
    {
        // Rectangles are placed in three columns 210 pixels apart: the fourth (next_ 3) lands at 0
        // again, over the first.
        const int left = static_cast<int>(next_ % 3) * 210, top = 10;
        ++next_;
        HWND w = CreateWindowExW(0, L"IxFuzzRectangle", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                 left, top, width, height, page_, nullptr, instance_, nullptr);
        Settle();
        return AsId(w);
    }
    bool Exists(Window w) const override { return IsWindow(AsWindow(w)) != FALSE; }
    void Destroy(Window w) override
    {
        DestroyWindow(AsWindow(w));
        Settle();
    }
    void SetSize(Window w, int width, int height) override
    {
        HWND h = AsWindow(w);
        RECT r{};
        if (!GetWindowRect(h, &r)) return;
        // GetWindowRect gives screen coordinates; mapping both corners into the parent's client
        // area keeps the window where it is while only its size changes.
        MapWindowPoints(HWND_DESKTOP, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
        MoveWindow(h, r.left, r.top, width, height, TRUE);
        Settle();
    }
    // The Window value already is the handle, printed in decimal.
    std::string HandleText(Window w) const override { return std::to_string(w); }
    std::vector<Window> Children(Window w) const override
    {
        std::vector<Window> children;
        if (!IsWindow(AsWindow(w))) return children;
        // Direct children only, in z-order.
        for (HWND c = GetWindow(AsWindow(w), GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
            children.push_back(AsId(c));
        return children;
    }

    void MouseDown(Window w, int button, int x, int y) override
    {
        // held_ collects the MK_ flags of pressed buttons. It is set before the down message, so
        // that message reports its own button as held, and cleared before the up message.
        held_ |= Flag(button);
        // Button 1 is right, 2 is middle, any other number is left.
        Mouse(w, button == 1 ? WM_RBUTTONDOWN : button == 2 ? WM_MBUTTONDOWN : WM_LBUTTONDOWN, x, y);
    }
    void MouseMove(Window w, int x, int y) override { Mouse(w, WM_MOUSEMOVE, x, y); }
    void MouseUp(Window w, int button, int x, int y) override
    {
        held_ &= ~Flag(button);
        Mouse(w, button == 1 ? WM_RBUTTONUP : button == 2 ? WM_MBUTTONUP : WM_LBUTTONUP, x, y);
    }
    void Click(Window w, int button, int x, int y) override
    {
        MouseDown(w, button, x, y);
        MouseUp(w, button, x, y);
    }
    void DoubleClick(Window w, int x, int y) override
    {
        // Follows the system's sequence for a double click: down, up, double-click, up, with the
        // left button reported held during the double-click message.
        Click(w, 0, x, y);
        held_ |= MK_LBUTTON;
        Mouse(w, WM_LBUTTONDBLCLK, x, y);
        MouseUp(w, 0, x, y);
    }
    void Wheel(Window w, int x, int y, int delta, bool shift, bool ctrl) override
    {
        HWND h = AsWindow(w);
        if (!Reachable(h)) return;
        POINT p{x, y};
        // WM_MOUSEWHEEL carries screen coordinates, unlike the button messages.
        ClientToScreen(h, &p);
        const WPARAM keys = held_ | (shift ? MK_SHIFT : 0) | (ctrl ? MK_CONTROL : 0);
        // The delta goes in the high word of wParam: -120 becomes 0xFF88 there.
        SendMessageW(h, WM_MOUSEWHEEL, keys | (static_cast<WPARAM>(static_cast<std::uint16_t>(delta)) << 16),
                     Coordinates(p.x, p.y));
        Settle();
    }

    void HostControl(Window w, int code, int dcWidth, int dcHeight) override
    {
        HWND h = AsWindow(w);
        if (!IsWindow(h)) return;
        // For any code but 5, or without a positive size, wParam is 0.
        if (code != 5 || dcWidth <= 0 || dcHeight <= 0) {
            SendMessageW(h, kHostControlMessage, 0, code);
            Settle();
            return;
        }
        // A printer's or a picture's device context: a memory one with a bitmap selected.
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, dcWidth, dcHeight);
        ReleaseDC(nullptr, screen);
        // A bitmap is selected only when both were made, and old is null otherwise. If the bitmap
        // failed, the context is still sent without one.
        HGDIOBJ old = dc && bitmap ? SelectObject(dc, bitmap) : nullptr;
        if (dc != nullptr) SendMessageW(h, kHostControlMessage, reinterpret_cast<WPARAM>(dc), code);
        // The old bitmap goes back in first, since a bitmap still selected into a context cannot
        // be deleted.
        if (old != nullptr) SelectObject(dc, old);
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
        Settle();
    }

    void Paint(Window w) override
    {
        HWND h = AsWindow(w);
        if (!IsWindow(h)) return;
        // Invalidates and erases the window and all its children, then paints them at once instead
        // of leaving WM_PAINT to the queue.
        RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Settle();
    }

    void SetClipboard(const std::string& format, const std::vector<unsigned char>& bytes) override
    {
        const UINT id = FormatId(format);
        if (id == 0) return;
        // While holding_ is set, the clipboard is already open on clipboardOwner_ and is used as
        // it is.
        if (!holding_ && !OpenClipboard(clipboardOwner_)) return;
        EmptyClipboard();
        // Ownership passes to the system only when SetClipboardData succeeds; on failure the data
        // is freed here.
        if (HANDLE data = ClipboardData(id, bytes); data != nullptr && !SetClipboardData(id, data))
            FreeClipboardData(id, data);
        if (!holding_) CloseClipboard();
    }
    void ClearClipboard() override
    {
        if (!holding_ && !OpenClipboard(clipboardOwner_)) return;
        EmptyClipboard();
        if (!holding_) CloseClipboard();
    }
    void SetClipboardAvailable(bool available) override
    {
        // Another program that keeps the clipboard open makes it unavailable.
        if (!available && !holding_) holding_ = OpenClipboard(clipboardOwner_) != FALSE;
        if (available && holding_) {
            CloseClipboard();
            holding_ = false;
        }
    }

    // From here the DialogFuzzer's timer answers the plug-in's modal windows, looking at top-level
    // windows other than the page.
    void InstallDrivers(FuzzHost& host) override { dialogs_ = std::make_unique<DialogFuzzer>(host, page_); }

    void Settle() override
    {
        MSG msg;
        // Takes messages for every window of the thread, translating key messages into characters
        // before dispatching them.
        for (int i = 0; i < kMaxSettleMessages && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    MemoryReading Memory() const override
    {
        MemoryReading m;
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof counters;
        if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
            m.resident = static_cast<std::int64_t>(counters.WorkingSetSize);
            m.peak = static_cast<std::int64_t>(counters.PeakWorkingSetSize);
        }
        const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
        const DWORD user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
        // A zero sum leaves guiObjects at -1.
        if (gdi + user > 0) m.guiObjects = static_cast<std::int64_t>(gdi) + user;
        DWORD handles = 0;
        if (GetProcessHandleCount(GetCurrentProcess(), &handles) && handles > 0) m.handles = handles;
        // Starts at 0 so that CountWindow's increments give the total.
        m.windows = 0;
        EnumThreadWindows(GetCurrentThreadId(), &CountWindow, reinterpret_cast<LPARAM>(&m.windows));
        return m;
    }

private:
    // The same mapping as the messages: 1 right, 2 middle, anything else left.
    static WPARAM Flag(int button) { return button == 1 ? MK_RBUTTON : button == 2 ? MK_MBUTTON : MK_LBUTTON; }

    void Mouse(Window w, UINT message, int x, int y)
    {
        HWND h = AsWindow(w);
        // Input the window system would not route to the window is dropped, as real input would
        // be.
        if (!Reachable(h)) return;
        // Sent, not posted: the handler has run when this returns, and Settle then delivers
        // whatever it posted.
        SendMessageW(h, message, held_, Coordinates(x, y));
        Settle();
    }

    std::unique_ptr<ix::host::DynamicLibrary> library_;
    ix::host::EntryPoints plugin_;
    HINSTANCE instance_ = nullptr;
    HWND page_ = nullptr;
    HWND clipboardOwner_ = nullptr;
    bool holding_ = false;
    WPARAM held_ = 0;
    unsigned next_ = 0;
    std::unique_ptr<DialogFuzzer> dialogs_;
};

using Describe = std::string (*)();

// Function-local statics, set by ReportCrashesOf and read by CurrentStep, OpenWindows and the
// crash filter.
Describe& Describer()
{
    static Describe describe = nullptr;
    return describe;
}

DWORD& MainThread()
{
    static DWORD thread = 0;
    return thread;
}

// Appends one line per top-level window, with its class, caption and state, to the string at
// context.
BOOL CALLBACK ListWindow(HWND w, LPARAM context)
{
    auto& text = *reinterpret_cast<std::string*>(context);
    text += "  window " + ix::host::Narrow(ix::host::ClassName(w)) + " \"" + ix::host::Narrow(ix::host::WindowText(w)) +
            "\"" + (IsWindowVisible(w) ? " visible" : " hidden") + (IsWindowEnabled(w) ? " enabled" : " disabled") +
            "\n";
    return TRUE;
}

// "module+offset" for a code address, which the module's symbols resolve.
void PrintCodeAddress(const void* address)
{
    HMODULE module = nullptr;
    char name[MAX_PATH] = "?";
    // Finds the module containing the address without taking a reference. On failure, module stays
    // null and the name stays "?".
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(address), &module))
        GetModuleFileNameA(module, name, MAX_PATH);
    const char* base = std::strrchr(name, '\\');
    // Prints only the file name after the last backslash; with no module, the offset is the
    // address itself.
    std::fprintf(stderr, "    %p %s+0x%lx\n", address, base ? base + 1 : name,
                 static_cast<unsigned long>(static_cast<const char*>(address) - reinterpret_cast<const char*>(module)));
}

// The return addresses of the frame chain where it can be read (the plug-in and this
// program keep frame pointers only in part, so the chain may end early).
void PrintFrames(const CONTEXT& context)
{
#if defined(__i386__)
    auto frame = static_cast<std::uintptr_t>(context.Ebp);
#else
    auto frame = static_cast<std::uintptr_t>(context.Rbp);
#endif
    // Follows the frame pointer chain for at most 24 frames: slot 0 holds the caller's frame
    // pointer, slot 1 the return address.
    for (int i = 0; i < 24 && frame != 0; ++i) {
        const auto* slots = reinterpret_cast<const std::uintptr_t*>(frame);
        MEMORY_BASIC_INFORMATION region{};
        // Stops at a frame pointer outside committed, readable memory, so the report does not
        // fault while reading it.
        if (VirtualQuery(slots, &region, sizeof region) == 0 || region.State != MEM_COMMIT ||
            (region.Protect & (PAGE_READWRITE | PAGE_READONLY | PAGE_EXECUTE_READWRITE)) == 0)
            break;
        PrintCodeAddress(reinterpret_cast<const void*>(slots[1]));
        // Caller frames lie higher on the stack; a saved pointer that is not higher ends the walk,
        // so a looping chain cannot repeat.
        if (slots[0] <= frame) break;
        frame = slots[0];
    }
}

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info)
{
    std::fprintf(stderr, "action fuzzer: CRASH: exception 0x%08lx\n",
                 static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode));
    // The faulting instruction, printed as module+offset.
    PrintCodeAddress(info->ExceptionRecord->ExceptionAddress);
    // How much of the thread's stack was left: a nearly exhausted stack means recursion.
#if defined(__i386__)
    const auto sp = static_cast<std::uintptr_t>(info->ContextRecord->Esp);
#else
    const auto sp = static_cast<std::uintptr_t>(info->ContextRecord->Rsp);
#endif
    MEMORY_BASIC_INFORMATION stack{};
    // AllocationBase is the low end of the stack's reservation, so sp minus it is how far the
    // stack could still grow.
    if (VirtualQuery(reinterpret_cast<const void*>(sp), &stack, sizeof stack) != 0)
        std::fprintf(stderr, "  stack: %lu bytes left of its reserve\n",
                     static_cast<unsigned long>(sp - reinterpret_cast<std::uintptr_t>(stack.AllocationBase)));
    std::fprintf(stderr, "%s", DialogFuzzer::State().c_str());
    PrintFrames(*info->ContextRecord);
    std::fprintf(stderr, "  %s\n", CurrentStep().c_str());
    // EndProcess never returns, so the filter needs no return value.
    EndProcess(5);
}

} // namespace

std::unique_ptr<Stage> CreateStage(const std::string& pluginPath) { return std::make_unique<WindowStage>(pluginPath); }

void ReportCrashesOf(std::string (*describe)())
{
    Describer() = describe;
    // The thread calling this is the one whose windows OpenWindows lists, whichever thread asks.
    MainThread() = GetCurrentThreadId();
    // Turns off the system's error boxes, which would block a crashed run instead of ending it.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    // ReportCrash then runs for any exception that no handler took.
    SetUnhandledExceptionFilter(&ReportCrash);
}

// Empty until ReportCrashesOf has supplied a describer.
std::string CurrentStep() { return Describer() ? Describer()() : std::string(); }

std::string OpenWindows()
{
    std::string text;
    // Before ReportCrashesOf, MainThread is 0 and only the DialogFuzzer's state is returned.
    if (MainThread() != 0) EnumThreadWindows(MainThread(), &ListWindow, reinterpret_cast<LPARAM>(&text));
    return text + DialogFuzzer::State();
}

void EndProcess(int code)
{
    // Not ExitProcess: the plug-in's detach would run while the stuck thread holds its state.
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
    // Reached only if TerminateProcess returns, so the function still never returns.
    std::_Exit(code);
}

} // namespace ixfuzz
