// Module: the module our code lives in (the plug-in DLL, or a test program that links the
// toolkit) and the window classes it registers.
//
// A class is registered on first use under a name that carries the module's address, so a
// plug-in loaded, unloaded and loaded again at another address never finds a stale class
// whose window procedure points into freed code.
#pragma once

#include "base/Guarded.h"

#include <windows.h>

#include <string>

namespace ix::ui::win32 {

HINSTANCE ThisModule();
// Registers (once per process and name) a window class of this module; returns the class
// name to create windows with, or an empty name when registration failed.
std::wstring EnsureWindowClass(const wchar_t* baseName, WNDPROC procedure, UINT style);

// The window procedure of windows that an object of class Owner owns, written once for
// every such class (created with the owner's address as the creation parameter). From
// WM_NCCREATE on the address is kept in GWLP_USERDATA and `owner.Attach(hwnd)` tells the
// owner its handle; every message goes to `owner.OnMessage(message, wParam, lParam)`
// inside a catch-all. Messages before WM_NCCREATE or after the owner let go (USERDATA
// cleared, see DestroyOwnedWindow) get the default procedure; a message whose handler
// threw gets `Owner::HandlerFailed(hwnd, message, wParam, lParam)` (the owner may be gone
// by then, so it is static). An owner with private members makes this class its friend.
template <class Owner>
struct OwnedWindow {
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!owner) return DefWindowProcW(hwnd, message, wParam, lParam);
        if (message == WM_NCCREATE) owner->Attach(hwnd);
        LRESULT result = 0;
        if (base::Guarded(false, [&] {
                result = owner->OnMessage(message, wParam, lParam);
                return true;
            }))
            return result;
        return Owner::HandlerFailed(hwnd, message, wParam, lParam);
    }
};

// The owner lets go of its window and destroys it: the messages of the destruction get
// the default procedure, never the half-destroyed owner.
void DestroyOwnedWindow(HWND hwnd);

} // namespace ix::ui::win32
