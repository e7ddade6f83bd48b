/*
 * Base of the adapters that mirror a model Control as a native child window of a dialog. Create
 * makes the window at the control's place, tags it with the control's name and marks it fresh.
 * Sync then pushes place, font, kind-specific state, text, enabled and shown state to the window,
 * each only when it changed or the window is fresh. ReadText carries what the user typed back into
 * the model. When Live() yields no control, Sync only hides the window and its companion.
 */
#include "ui/win32/controls/NativeControl.h"

#include "ui/win32/GdiObjects.h"
#include "ui/win32/Module.h"
#include "ui/win32/WideText.h"

namespace ix::ui::win32 {
namespace {

// The window property that carries a native control's component name (a global atom),
// so that a driver finds "LEdit1" or "Kn1" as a user of the form model would.
constexpr const wchar_t* kNameProperty = L"ixName";

// Room is made for the terminator, then the string is cut to the count actually copied; a failed
// or empty read gives an empty string.
std::wstring WindowText(HWND hwnd)
{
    const int length = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    const int got = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

void ShowBoth(HWND window, HWND companion, bool shown)
{
    // SW_SHOWNA shows the window without activating it, so the focus stays where it is.
    ShowWindow(window, shown ? SW_SHOWNA : SW_HIDE);
    if (companion) ShowWindow(companion, shown ? SW_SHOWNA : SW_HIDE);
}

} // namespace

NativeControl::NativeControl(Control& control, int id) : control_(control), life_(control.LifeToken()), id_(id) {}

NativeControl::~NativeControl()
{
    if (!hwnd_) return;
    // The property holds the atom as a handle value. Removing it and deleting the atom keeps the
    // name out of the global atom table; 0 means no name was set.
    if (const auto name = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(RemovePropW(hwnd_, kNameProperty))))
        GlobalDeleteAtom(name);
}

void NativeControl::Create(HWND dialog)
{
    // WindowHeight lets a kind make its window taller than the model, as a drop-down list does.
    const gfx::Rect place = gfx::Rect::FromSize(control_.RootOffset(), {control_.Width(), control_.Height()});
    hwnd_ = CreateWindowExW(0, WindowClass(), L"", Style(), place.left, place.top, place.Width(),
                            WindowHeight(place.Height()), dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)),
                            ThisModule(), nullptr);
    // If creation fails, hwnd_ stays null, and Sync and ReadText do nothing from then on.
    if (!hwnd_) return;
    CreateCompanion(dialog);
    SetName();
    rect_ = place;
    fresh_ = true;
    Placed();
}

void NativeControl::SetName()
{
    if (control_.Name().empty()) return;
    // If the property cannot be set, the atom is deleted at once so it does not outlive the
    // window.
    if (const ATOM name = GlobalAddAtomW(WideFromCp1251(control_.Name()).c_str()))
        if (!SetPropW(hwnd_, kNameProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(name))))
            GlobalDeleteAtom(name);
}

void NativeControl::Sync(FontCache& fonts)
{
    Control* c = Live();
    if (!hwnd_) return;
    if (!c) {
        ShowBoth(hwnd_, companion_, false);
        shown_ = false;
        return;
    }
    const gfx::Rect rect = gfx::Rect::FromSize(c->RootOffset(), c->ClientSize());
    if (rect != rect_) {
        MoveWindow(hwnd_, rect.left, rect.top, rect.Width(), WindowHeight(rect.Height()), TRUE);
        rect_ = rect;
        // Placed runs after every move too, so a kind can redo per-placement setup.
        Placed();
    }
    // While fresh_ is set, every step below runs, so a new window receives the full model state.
    if (fresh_ || c->Font() != font_) {
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.For(c->Font())), TRUE);
        font_ = c->Font();
    }
    SyncKind();
    // A kind whose ShownText is nullopt keeps its window text untouched.
    if (const auto text = ShownText(); text && (fresh_ || *text != text_)) {
        SetWindowTextW(hwnd_, WideFromCp1251(*text).c_str());
        text_ = *text;
    }
    const bool enabled = c->EffectivelyEnabled();
    if (fresh_ || enabled != enabled_) {
        EnableWindow(hwnd_, enabled ? TRUE : FALSE);
        if (companion_) EnableWindow(companion_, enabled ? TRUE : FALSE);
        enabled_ = enabled;
    }
    const bool shown = c->Showing();
    if (fresh_ || shown != shown_) {
        ShowBoth(hwnd_, companion_, shown);
        shown_ = shown;
    }
    // fresh_ is cleared last so that every step above saw it.
    fresh_ = false;
}

FollowUp NativeControl::Notify(int code)
{
    (void)code;
    return FollowUp::Nothing;
}

HBRUSH NativeControl::Background(HDC dc, bool editMessage, const ControlBrushes& brushes)
{
    // By default only edit-colour messages get the control's solid brush; null leaves the rest to
    // default handling.
    return editMessage ? SolidBackground(dc, brushes) : nullptr;
}

bool NativeControl::DrawItem(const DRAWITEMSTRUCT& item, const gfx::Surface& backdrop)
{
    (void)item;
    (void)backdrop;
    return false;
}

void NativeControl::ReadText()
{
    Control* c = Live();
    if (!c || !hwnd_) return;
    const std::string text = Cp1251FromWide(WindowText(hwnd_));
    // SetText runs only when the typed text differs from the model's.
    if (text != c->Text()) c->SetText(text);
    text_ = text; // what the window shows; a cut by the model shows at the next sync
}

HBRUSH NativeControl::SolidBackground(HDC dc, const ControlBrushes& brushes) const
{
    SetBkColor(dc, ColorRef(control_.Color()));
    return brushes.solid.For(control_.Color());
}

} // namespace ix::ui::win32
