// The Windows stage: real windows. The page is a borderless top-level window on screen
// (pictures are captured from the screen, so it must be shown), each object a child
// window of it. Mouse input is sent as button and move messages to the canvas window
// (the topmost child of the object's window); pictures are copied with BitBlt from its
// device context.
#include "host/Stage.h"

#include "host/ScriptError.h"
#include "host/win32/DialogDriver.h"
#include "host/win32/ScreenCapture.h"
#include "host/win32/WindowTree.h"

#include <windows.h>

#include <string>

namespace ix::host {
namespace {

// These are the canvas's control message and, as its lParam, the code that asks the canvas to
// paint into the device context passed as wParam.
constexpr UINT kHostControlMessage = 1274;
constexpr LPARAM kPaintIntoDeviceContext = 5;
constexpr COLORREF kPageColor = RGB(240, 240, 240);
// Settle stops after this many messages per call, so messages that keep posting new ones cannot
// hold it in its loop forever.
constexpr int kMaxSettleMessages = 10000;

HWND AsWindow(WindowId w) { return reinterpret_cast<HWND>(static_cast<INT_PTR>(w)); }
WindowId AsId(HWND w) { return static_cast<WindowId>(reinterpret_cast<INT_PTR>(w)); }

// A Stage on real windows. Every input or change is sent synchronously, and then Settle drains the
// message queue, so the script sees the result before its next step. held_ keeps the buttons
// pressed by MouseDown for the key flags of later mouse messages.
class WindowStage : public Stage {
public:
    WindowStage()
    {
        instance_ = GetModuleHandleW(nullptr);
        pageBrush_ = CreateSolidBrush(kPageColor);
        // The page class paints with pageBrush_, so the brush must live until the destructor has
        // destroyed the page.
        RegisterPlainClass(L"IxHostPage", pageBrush_);
        RegisterPlainClass(L"IxHostObject", static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~WindowStage() override
    {
        // The dialog driver goes first, then the page with its object windows. Settle handles the
        // messages that destruction leaves before the brush the page class paints with is deleted.
        driver_.reset();
        if (page_) DestroyWindow(page_);
        Settle();
        DeleteObject(pageBrush_);
    }

    void CreatePage(int width, int height) override
    {
        // WS_EX_TOOLWINDOW keeps the page off the taskbar, and WS_CLIPCHILDREN stops the page
        // painting over its object windows.
        page_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"IxHostPage", L"ixhost", WS_POPUP | WS_CLIPCHILDREN, 0, 0, width,
                                height, nullptr, nullptr, instance_, nullptr);
        if (!page_) throw ScriptError(0, "cannot make the page window");
        // The page is shown without taking activation and painted at once, because captures read
        // the screen.
        ShowWindow(page_, SW_SHOWNOACTIVATE);
        UpdateWindow(page_);
        Settle();
    }

    WindowId CreateObject(const Bounds& b) override
    {
        HWND w = CreateWindowExW(0, L"IxHostObject", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                 b.left, b.top, b.width, b.height, page_, nullptr, instance_, nullptr);
        if (!w) throw ScriptError(0, "cannot make an object window");
        Settle();
        return AsId(w);
    }

    bool MoveObject(WindowId object, const Bounds& b) override
    {
        // TRUE repaints the moved window; for a window that is gone the result is false and no
        // move is made.
        bool ok = IsWindow(AsWindow(object)) && MoveWindow(AsWindow(object), b.left, b.top, b.width, b.height, TRUE);
        Settle();
        return ok;
    }

    std::string HandleText(WindowId w) override { return std::to_string(w); }

    // Returns 0 for a gone object, and also for an object with no child, because GetWindow then
    // yields null.
    WindowId CanvasWindow(WindowId object) override
    {
        // GW_CHILD gives the child at the top of the z-order.
        return IsWindow(AsWindow(object)) ? AsId(GetWindow(AsWindow(object), GW_CHILD)) : 0;
    }

    bool IsEnabled(WindowId w) override { return IsWindowEnabled(AsWindow(w)) != FALSE; }

    bool MouseDown(WindowId w, MouseButton b, int x, int y) override
    {
        // The button's flag is set before the down message, so that message and every later one
        // until MouseUp carry it.
        held_ |= Flag(b);
        return SendMouse(w, DownMessage(b), x, y);
    }
    bool MouseMove(WindowId w, int x, int y) override { return SendMouse(w, WM_MOUSEMOVE, x, y); }
    bool MouseWheel(WindowId id, int x, int y, int delta, bool shift, bool ctrl) override
    {
        HWND w = AsWindow(id);
        if (!IsWindow(w) || !IsWindowEnabled(w) || !IsWindowVisible(w)) return false;
        // The wheel message carries the pointer in screen coordinates.
        POINT p{x, y};
        ClientToScreen(w, &p);
        // delta goes into the high word as a signed 16-bit value: -120, one notch toward the user,
        // becomes 0xFF88.
        const WPARAM keys = held_ | (shift ? MK_SHIFT : 0) | (ctrl ? MK_CONTROL : 0);
        const WPARAM wParam = keys | static_cast<WPARAM>(static_cast<std::uint16_t>(static_cast<std::int16_t>(delta)))
                                         << 16;
        // Screen x goes in the low word and y in the high word, each cut to 16 bits; x = -5
        // becomes 0xFFFB.
        const LPARAM at = static_cast<LPARAM>(static_cast<std::uint16_t>(p.x)) |
                          static_cast<LPARAM>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(p.y)) << 16);
        SendMessageW(w, WM_MOUSEWHEEL, wParam, at);
        Settle();
        return true;
    }
    bool MouseUp(WindowId w, MouseButton b, int x, int y) override
    {
        // The flag is cleared before the up message, so that message reports the button as
        // released.
        held_ &= ~Flag(b);
        return SendMouse(w, UpMessage(b), x, y);
    }

    std::optional<std::int64_t> Send(WindowId w, std::uint32_t message, std::uint64_t wParam,
                                     std::int64_t lParam) override
    {
        if (!IsWindow(AsWindow(w))) return std::nullopt;
        // The message's result is read before Settle handles anything the message posted.
        LRESULT r = SendMessageW(AsWindow(w), message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
        Settle();
        return static_cast<std::int64_t>(r);
    }

    std::optional<RgbaImage> Capture(WindowId id) override
    {
        HWND w = AsWindow(id);
        if (!IsWindow(w)) return std::nullopt;
        // Messages posted by what ran before (a deferred update) are handled first, then
        // everything pending is painted.
        Settle();
        return CaptureClient(w);
    }

    std::optional<RgbaImage> PaintIntoDeviceContext(WindowId id, int width, int height) override
    {
        HWND w = AsWindow(id);
        if (!IsWindow(w)) return std::nullopt;
        // Unlike Capture, this reads nothing from the screen: the control paints into a white
        // memory bitmap of the requested size, and no Settle runs.
        MemoryBitmap bitmap(width, height);
        if (!bitmap.ok()) return std::nullopt;
        bitmap.Fill(RGB(255, 255, 255));
        SendMessageW(w, kHostControlMessage, reinterpret_cast<WPARAM>(bitmap.dc()), kPaintIntoDeviceContext);
        return bitmap.Image();
    }

    void InstallDialogDrivers(DialogAnswers& answers) override
    {
        driver_ = std::make_unique<DialogDriver>(answers, page_);
    }

    void Settle() override
    {
        MSG msg;
        // TranslateMessage turns key presses into character messages before each message is
        // dispatched.
        for (int i = 0; i < kMaxSettleMessages && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

private:
    static WPARAM Flag(MouseButton b)
    {
        return b == MouseButton::Right ? MK_RBUTTON : b == MouseButton::Middle ? MK_MBUTTON : MK_LBUTTON;
    }
    static UINT DownMessage(MouseButton b)
    {
        return b == MouseButton::Right ? WM_RBUTTONDOWN : b == MouseButton::Middle ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    }
    static UINT UpMessage(MouseButton b)
    {
        return b == MouseButton::Right ? WM_RBUTTONUP : b == MouseButton::Middle ? WM_MBUTTONUP : WM_LBUTTONUP;
    }

    bool SendMouse(WindowId id, UINT message, int x, int y)
    {
        HWND w = AsWindow(id);
        if (!IsWindow(w)) return false;
        // Real input never reaches a disabled or hidden window, unless it holds the capture.
        if (GetCapture() != w && (!IsWindowEnabled(w) || !IsWindowVisible(w))) return false;
        LPARAM at = static_cast<LPARAM>(static_cast<std::uint16_t>(x)) |
                    static_cast<LPARAM>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16);
        SendMessageW(w, message, held_, at);
        Settle();
        return true;
    }

    HINSTANCE instance_ = nullptr;
    HBRUSH pageBrush_ = nullptr;
    HWND page_ = nullptr;
    WPARAM held_ = 0;
    std::unique_ptr<DialogDriver> driver_;
};

} // namespace

std::unique_ptr<Stage> CreateStage(const DynamicLibrary&) { return std::make_unique<WindowStage>(); }

} // namespace ix::host
