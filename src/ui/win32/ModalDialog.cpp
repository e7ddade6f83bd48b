/*
 * Runs a toolkit Form modally in a popup window of our own class. Adapters turn the form's
 * controls into native control windows, and everything else is painted from a rendered backdrop.
 * Run creates the window, Realise builds the adapters and their windows, and Sync pushes the model
 * into them. Messages then reach OnMessage through OwnedWindow, and each handler ends in
 * AfterHandler, which syncs again and posts WM_NULL once the form has a result. The loop stops on
 * a result, WM_QUIT, a GetMessage error or a destroyed window; on Ok the fields are read back and
 * committed.
 */
#include "ui/win32/ModalDialog.h"

#include "ui/ControlAccess.h"
#include "ui/Form.h"
#include "ui/MouseRouter.h"
#include "ui/win32/CursorSet.h"
#include "ui/win32/DialogBackdrop.h"
#include "ui/win32/DibBlit.h"
#include "ui/win32/GdiObjects.h"
#include "ui/win32/GdiText.h"
#include "ui/win32/HeldButtons.h"
#include "ui/win32/Module.h"
#include "ui/win32/SystemDialogs.h"
#include "ui/win32/WideText.h"
#include "ui/win32/controls/NativeControl.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace ix::ui::win32 {
namespace {

constexpr int kFirstId = 1000; // above IDOK, IDCANCEL and the other standard ids

// Owns one dialog window and its adapters for the length of Run. It holds the form, text renderer
// and cursor set by reference, so they must outlive it.
class Dialog {
public:
    Dialog(Form& form, GdiText& text, CursorSet& cursors) : form_(form), text_(text), cursors_(cursors) {}
    ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    ModalResult Run();

private:
    friend struct OwnedWindow<Dialog>;
    void Attach(HWND hwnd) { hwnd_ = hwnd; }
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT HandlerFailed(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    bool Create(HWND owner);
    void Realise();
    void Sync();
    void ReadBack();
    void Commit();
    void RenderBackdrop();
    void Command(int id, int code);
    void PressControl(NativeControl& n);
    void AfterHandler();
    void ButtonDown(MouseButton b, gfx::Point at, bool doubleClick);
    void ButtonUp(MouseButton b, gfx::Point at);
    LRESULT ControlColor(HDC dc, HWND child, bool edit);
    bool SetCursorOver(HWND window, LPARAM hit);
    void FocusFirst();
    NativeControl* ById(int id);
    NativeControl* ByWindow(HWND hwnd);
    int DefaultButtonId();

    Form& form_;
    GdiText& text_;
    CursorSet& cursors_;
    HWND hwnd_ = nullptr;
    // Freed after the window is gone: no native control paints with them any more.
    FontCache fonts_;
    BrushCache brushes_;
    DialogBackdrop backdrop_;
    std::vector<std::unique_ptr<NativeControl>> natives_;
    HWND lastFocus_ = nullptr;
    std::string caption_;
    // True while Sync writes to the controls, so that the notifications and resizes this causes
    // are ignored.
    bool syncing_ = false;
    // The smallest tracking size, set by Create and applied on WM_GETMINMAXINFO.
    SIZE minTrack_{0, 0};
    HeldButtons buttons_;
};

Dialog::~Dialog()
{
    natives_.clear();                     // the adapters take their name properties off the live windows
    if (hwnd_) DestroyOwnedWindow(hwnd_); // takes the native controls with it
}

bool Dialog::Create(HWND owner)
{
    const std::wstring& cls = ModalDialogClassName();
    // An empty name means registration failed, and Run then returns Cancel.
    if (cls.empty()) return false;
    DWORD style = WS_POPUP | WS_CLIPCHILDREN;
    DWORD exStyle = WS_EX_CONTROLPARENT;
    switch (form_.Border()) {
    case BorderStyle::None: break;
    case BorderStyle::Dialog:
        style |= WS_CAPTION | WS_SYSMENU;
        exStyle |= WS_EX_DLGMODALFRAME;
        break;
    case BorderStyle::Single: style |= WS_CAPTION | WS_SYSMENU | WS_BORDER; break;
    case BorderStyle::Sizeable: style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX; break;
    }
    RECT r{0, 0, form_.Width(), form_.Height()};
    // The rectangle grows by the frame for this style, so the form's size becomes the client area
    // and r.left and r.top become the frame's negative offsets.
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // A sizeable form may shrink to half its designed size, no further.
    minTrack_ = {w / 2, h / 2};
    int x = form_.Left() + r.left, y = form_.Top() + r.top;
    if (form_.Placement() == FormPosition::ScreenCenter) {
        RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        // The window is centred on the work area: a work area of 0..1920 and w = 400 give x = 760.
        // If the work-area query fails, the screen size set above is used.
        x = work.left + (work.right - work.left - w) / 2;
        y = work.top + (work.bottom - work.top - h) / 2;
    }
    caption_ = form_.Caption();
    // this is passed as the creation parameter; OwnedWindow stores it at WM_NCCREATE, and Attach
    // sets hwnd_ before CreateWindowExW returns.
    hwnd_ = CreateWindowExW(exStyle, cls.c_str(), WideFromCp1251(caption_).c_str(), style, x, y, w, h, owner, nullptr,
                            ThisModule(), this);
    return hwnd_ != nullptr;
}

void Dialog::Realise()
{
    // Each adapter gets kIdsPerControl consecutive ids, starting at kFirstId; controls without an
    // adapter take none.
    int id = kFirstId;
    for (Control* c : form_.Subtree()) {
        if (c == &form_) continue;
        if (auto adapter = NativeControlFor(*c, id)) {
            natives_.push_back(std::move(adapter));
            id += NativeControl::kIdsPerControl;
        }
    }
    for (auto& n : natives_) n->Create(hwnd_);
}

void Dialog::RenderBackdrop()
{
    std::set<const Control*> native;
    for (const auto& n : natives_)
        if (n->Window() && n->Live() && !n->ShowsBackdrop()) native.insert(n->Live());
    // When Render reports true, the window and every child are invalidated so they repaint with
    // the new picture.
    if (backdrop_.Render(form_, text_, native) && hwnd_)
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void Dialog::Sync()
{
    if (!hwnd_) return;
    syncing_ = true;
    // The flag is cleared on an exception as well; otherwise every later user change would be
    // ignored.
    try {
        for (auto& n : natives_) n->Sync(fonts_);
        // The caption is pushed only when it differs from the one last set.
        if (form_.Caption() != caption_) {
            caption_ = form_.Caption();
            SetWindowTextW(hwnd_, WideFromCp1251(caption_).c_str());
        }
        RenderBackdrop();
    } catch (...) {
        syncing_ = false;
        throw;
    }
    syncing_ = false;
}

void Dialog::ReadBack()
{
    for (auto& n : natives_) n->ReadBack();
}

void Dialog::Commit()
{
    for (auto& n : natives_) n->Commit();
}

NativeControl* Dialog::ById(int id)
{
    for (auto& n : natives_)
        if (n->Id() == id) return n.get();
    return nullptr;
}

NativeControl* Dialog::ByWindow(HWND hwnd)
{
    for (auto& n : natives_)
        if (n->Window() == hwnd) return n.get();
    return nullptr;
}

int Dialog::DefaultButtonId()
{
    for (auto& n : natives_)
        if (n->IsDefaultButton()) return n->Id();
    return 0;
}

void Dialog::AfterHandler()
{
    Sync();
    // Wake the loop, whichever message it is waiting for, when the form is done.
    if (form_.Result() != ModalResult::None && hwnd_) PostMessageW(hwnd_, WM_NULL, 0, 0);
}

void Dialog::PressControl(NativeControl& n)
{
    // Field contents are read into the model and committed before the press, so the handler sees
    // current values.
    ReadBack();
    Commit();
    if (Control* c = n.Live()) Press(*c);
    AfterHandler();
}

void Dialog::Command(int id, int code)
{
    if (syncing_) return; // our own changes to the controls, not the user's
    if (id == IDOK || id == IDCANCEL) {
        // Enter without a default button, Esc: the form's default or cancel button.
        ReadBack();
        Commit();
        if (id == IDOK)
            form_.PressDefaultButton();
        else
            form_.PressCancelButton();
        AfterHandler();
        return;
    }
    NativeControl* n = ById(id);
    if (!n || !n->Live()) return;
    // The adapter decides from the notification code whether nothing happens, the model is synced
    // back, or the control counts as pressed.
    switch (n->Notify(code)) {
    case FollowUp::Nothing: break;
    case FollowUp::Update: AfterHandler(); break;
    case FollowUp::Press: PressControl(*n); break;
    }
}

void Dialog::ButtonDown(MouseButton b, gfx::Point at, bool doubleClick)
{
    // The press is recorded, taking the capture, before the form hears of it; a double click
    // reaches the form as ClientDoubleClick and then ClientMouseDown.
    buttons_.Press(hwnd_, b, at);
    if (doubleClick) form_.ClientDoubleClick(at);
    form_.ClientMouseDown(b, at);
    AfterHandler();
}

void Dialog::ButtonUp(MouseButton b, gfx::Point at)
{
    buttons_.Release(hwnd_, b, at);
    form_.ClientMouseUp(b, at);
    AfterHandler();
}

LRESULT Dialog::ControlColor(HDC dc, HWND child, bool edit)
{
    NativeControl* n = ByWindow(child);
    Control* c = n ? n->Live() : nullptr;
    // Returning 0 makes OnMessage fall back to the default procedure for this child.
    if (!c) return 0;
    SetTextColor(dc, ColorRef(c->Font().color));
    // The adapter chooses the background brush, given the brush cache, the window and the
    // backdrop's brush.
    return reinterpret_cast<LRESULT>(n->Background(dc, edit, {brushes_, hwnd_, backdrop_.Brush()}));
}

bool Dialog::SetCursorOver(HWND window, LPARAM hit)
{
    // Over the dialog's own client area, the cursor is that of the form control hit at the cursor
    // position, or cursor 0 when no control is hit.
    if (window == hwnd_ && LOWORD(hit) == HTCLIENT) {
        POINT p{};
        GetCursorPos(&p);
        ScreenToClient(hwnd_, &p);
        const Control* c = MouseRouter::HitTest(form_, {p.x, p.y});
        SetCursor(cursors_.For(c ? c->Cursor() : 0));
        return true;
    }
    // A drawn control shows the cursor our renderer's control asks for.
    if (NativeControl* n = ByWindow(window); n && n->ShowsBackdrop() && n->Live()) {
        SetCursor(cursors_.For(n->Live()->Cursor()));
        return true;
    }
    return false;
}

void Dialog::FocusFirst()
{
    for (auto& n : natives_) {
        // Focus goes to the first shown, enabled control whose window has WS_TABSTOP, in adapter
        // order; if there is none, the dialog itself takes focus.
        if (!n->Window() || !n->Shown() || !n->Enabled()) continue;
        if (GetWindowLongW(n->Window(), GWL_STYLE) & WS_TABSTOP) {
            SetFocus(n->Window());
            return;
        }
    }
    SetFocus(hwnd_);
}

LRESULT Dialog::HandlerFailed(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A destroyed window gets 0 instead of default handling.
    return IsWindow(hwnd) ? DefWindowProcW(hwnd, message, wParam, lParam) : 0;
}

LRESULT Dialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Erasing is skipped because WM_PAINT copies the backdrop over the invalid area.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(hwnd_, &ps)) {
            const gfx::Rect area{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom};
            BlitSurface(dc, backdrop_.Picture(), area, area.TopLeft());
            EndPaint(hwnd_, &ps);
        }
        return 0;
    }
    case WM_PRINTCLIENT:
        BlitSurface(reinterpret_cast<HDC>(wParam), backdrop_.Picture(), backdrop_.Picture().Bounds(), {0, 0});
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT: {
        const LRESULT brush =
            ControlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), message == WM_CTLCOLOREDIT);
        return brush ? brush : DefWindowProcW(hwnd_, message, wParam, lParam);
    }
    case WM_COMMAND: Command(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_SIZE:
        // A sizeable form lays its controls out again for the new client area.
        if (wParam != SIZE_MINIMIZED && !syncing_) {
            form_.SetSize({LOWORD(lParam), HIWORD(lParam)});
            AfterHandler();
        }
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // This only raises the system minimum, never lowers it.
        info->ptMinTrackSize.x = std::max<LONG>(info->ptMinTrackSize.x, minTrack_.cx);
        info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, minTrack_.cy);
        return 0;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        NativeControl* n = ByWindow(item->hwndItem);
        return n && n->DrawItem(*item, backdrop_.Picture()) ? TRUE : FALSE;
    }
    case DM_GETDEFID: {
        const int id = DefaultButtonId();
        // Reporting the default button's id with DC_HASDEFID makes IsDialogMessageW send Enter to
        // that button; returning 0 means there is none.
        return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
    }
    case WM_CLOSE:
        // The loop stops only if this leaves the form with a result.
        form_.Close();
        AfterHandler();
        return 0;
    case WM_ACTIVATE:
        // On deactivation the focused child is remembered; on reactivation it gets focus back if
        // that window still exists.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && ::IsChild(hwnd_, focus)) lastFocus_ = focus;
        } else if (lastFocus_ && IsWindow(lastFocus_)) {
            SetFocus(lastFocus_);
        }
        return 0;
    case WM_SETCURSOR:
        if (SetCursorOver(reinterpret_cast<HWND>(wParam), lParam)) return TRUE;
        break;
    case WM_MOUSEMOVE:
        buttons_.Moved(MousePointOf(lParam));
        form_.ClientMouseMove(buttons_.Last());
        return 0;
    case WM_CAPTURECHANGED:
        // Capture moving to our own window is no loss; any other taker lets every held button go
        // at the last seen point.
        if (reinterpret_cast<HWND>(lParam) != hwnd_)
            buttons_.LetGoAll([&](MouseButton b) {
                form_.ClientMouseUp(b, buttons_.Last());
                return true;
            });
        return 0;
    default:
        // Every client button message goes to ButtonDown or ButtonUp; other messages fall through
        // to the default procedure.
        if (RouteButtonMessage(
                message, lParam, [this](MouseButton b, gfx::Point at, bool twice) { ButtonDown(b, at, twice); },
                [this](MouseButton b, gfx::Point at) { ButtonUp(b, at); }))
            return 0;
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

ModalResult Dialog::Run()
{
    HWND owner = ModalOwner();
    // Without a window, the dialog counts as cancelled.
    if (!Create(owner)) return ModalResult::Cancel;
    Realise();
    Sync();
    // The host's window takes no input while the dialog runs.
    const bool disableOwner = owner && IsWindowEnabled(owner);
    if (disableOwner) EnableWindow(owner, FALSE);
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    FocusFirst();
    bool quit = false;
    WPARAM quitCode = 0;
    // The loop also stops once the window is gone, even without a result.
    while (form_.Result() == ModalResult::None && IsWindow(hwnd_)) {
        MSG msg;
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        // The quit code is kept for PostQuitMessage at the end.
        if (got == 0) {
            quit = true;
            quitCode = msg.wParam;
            break;
        }
        // -1 is a GetMessageW error; the loop ends, and the result falls to Cancel unless one is
        // already set.
        if (got == -1) break;
        // IsDialogMessageW handles Tab, arrow keys, Enter and Esc for the dialog; all other
        // messages are translated and dispatched.
        if (!IsDialogMessageW(hwnd_, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    ModalResult r = form_.Result();
    // No result (after a quit, an error or a destroyed window) means Cancel.
    if (r == ModalResult::None) r = ModalResult::Cancel;
    if (r == ModalResult::Ok && IsWindow(hwnd_)) {
        ReadBack();
        Commit();
    }
    // The owner is enabled again before the dialog goes, so that it gets the activation.
    if (disableOwner) EnableWindow(owner, TRUE);
    // The window is only hidden here; the Dialog destructor destroys it when RunModalDialog
    // returns.
    if (IsWindow(hwnd_)) ShowWindow(hwnd_, SW_HIDE);
    if (quit) PostQuitMessage(static_cast<int>(quitCode));
    return r;
}

} // namespace

const std::wstring& ModalDialogClassName()
{
    // Registered once per process; CS_DBLCLKS makes Windows send the WM_xBUTTONDBLCLK messages.
    static const std::wstring name = EnsureWindowClass(L"ixCanvasDialog", &OwnedWindow<Dialog>::Procedure, CS_DBLCLKS);
    return name;
}

ModalResult RunModalDialog(Form& form, GdiText& text, CursorSet& cursors)
{
    // The up-down and standard common-control classes are initialised once per process, before the
    // first dialog is created.
    static const bool commonControls = [] {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)commonControls;
    Dialog dialog(form, text, cursors);
    return dialog.Run();
}

} // namespace ix::ui::win32
