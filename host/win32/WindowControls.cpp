/*
 * Lists a dialog's child windows, in z-order, as ControlList entries. Each EDIT, COMBOBOX, BUTTON
 * or STATIC becomes one entry with its component name, visibility, enabled state and rectangle in
 * dialog client coordinates. An up-down control is folded into the edit it serves, and other
 * classes are left out.
 */
#include "host/win32/WindowControls.h"

#include "host/win32/WindowTexts.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace ix::host {
namespace {

// Class names compare without regard to case.
bool IsClass(HWND w, const wchar_t* name) { return lstrcmpiW(ClassName(w).c_str(), name) == 0; }

// The window's rectangle in the dialog's client area.
RECT PlaceIn(HWND dialog, HWND w)
{
    RECT r{};
    GetWindowRect(w, &r);
    // Both corners of the screen rectangle are mapped, in place, from screen to dialog client
    // coordinates.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Turns corners into a size: {10, 20, 110, 45} becomes left 10, top 20, width 100, height 25.
Bounds AsBounds(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

std::string ComboRow(HWND combo, LRESULT index)
{
    // The length excludes the terminator, so the buffer gets one more wide character and is cut
    // back after the copy. An invalid index gives CB_ERR and an empty row.
    const LRESULT n = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (n == CB_ERR || n < 0) return {};
    std::wstring row(static_cast<std::size_t>(n) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(row.data()));
    row.resize(static_cast<std::size_t>(n));
    return Narrow(row);
}

std::vector<HWND> Children(HWND dialog)
{
    std::vector<HWND> children;
    for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) children.push_back(w);
    return children;
}

} // namespace

ControlList ListDialogControls(HWND dialog)
{
    ControlList list;
    const std::vector<HWND> children = Children(dialog);
    for (HWND w : children) {
        if (IsClass(w, UPDOWN_CLASSW)) continue; // listed with its buddy
        ListedControl c;
        c.name = ComponentName(w);
        c.visible = IsWindowVisible(w) != FALSE;
        c.enabled = IsWindowEnabled(w) != FALSE;
        RECT place = PlaceIn(dialog, w);
        if (IsClass(w, L"Edit")) {
            c.kind = ControlKind::Edit;
            // Every child is scanned for an up-down whose buddy is this edit. A match makes the
            // entry a spin, widens its place to take in the arrows and uses the 32-bit position as
            // its value.
            for (HWND arrows : children) {
                if (!IsClass(arrows, UPDOWN_CLASSW) ||
                    reinterpret_cast<HWND>(SendMessageW(arrows, UDM_GETBUDDY, 0, 0)) != w)
                    continue;
                c.kind = ControlKind::Spin;
                const RECT a = PlaceIn(dialog, arrows);
                UnionRect(&place, &place, &a);
                c.value = std::to_string(SendMessageW(arrows, UDM_GETPOS32, 0, 0));
            }
            c.text = Narrow(WindowText(w));
        } else if (IsClass(w, L"ComboBox")) {
            c.kind = ControlKind::Combo;
            const LRESULT chosen = SendMessageW(w, CB_GETCURSEL, 0, 0);
            const LRESULT rows = SendMessageW(w, CB_GETCOUNT, 0, 0);
            for (LRESULT i = 0; i < rows; ++i) c.items.push_back(ComboRow(w, i));
            // With nothing chosen, the value is -1 and the text is empty; otherwise the value is
            // the row index as text.
            c.value = std::to_string(chosen == CB_ERR ? -1 : chosen);
            c.text = chosen == CB_ERR ? std::string() : ComboRow(w, chosen);
        } else if (IsClass(w, L"Button")) {
            const bool drawn = (GetWindowLongW(w, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW;
            c.kind = drawn ? ControlKind::Drawn : ControlKind::Button;
            c.text = Narrow(WindowText(w));
        } else if (IsClass(w, L"Static")) {
            c.kind = ControlKind::Label;
            c.text = Narrow(WindowText(w));
        } else {
            continue;
        }
        c.place = AsBounds(place);
        list.push_back(std::move(c));
    }
    return list;
}

} // namespace ix::host
