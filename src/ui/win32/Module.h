// Module: the module our code lives in (the plug-in DLL, or a test program that links the
// toolkit) and the window classes it registers.
//
// A class is registered on first use under a name that carries the module's address, so a
// plug-in loaded, unloaded and loaded again at another address never finds a stale class
// whose window procedure points into freed code.
#pragma once

#include "text/Guarded.h"

#include <windows.h>

#include <string>

namespace ix::ui::win32 {

HINSTANCE ThisModule();
// Registers (once per process and name) a window class of this module; returns the class
// name to create windows with, or an empty name when registration failed.
std::wstring EnsureWindowClass(const wchar_t* baseName, WNDPROC procedure, UINT style);

// The body of the window procedure of a window that an object of ours owns (created with
// the object's address as the creation parameter): from WM_NCCREATE on the address is
// kept in GWLP_USERDATA and `attach(owner, hwnd)` tells the owner its handle; every
// message goes to `handle(owner, message, wParam, lParam)` inside a catch-all. Messages
// before WM_NCCREATE or after the owner let go (USERDATA cleared) get the default
// procedure; a message whose handler threw gets `failed()`.
template <class Owner, class Attach, class Handle, class Failed>
LRESULT OwnedWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Attach&& attach, Handle&& handle,
                             Failed&& failed)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!owner) return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCCREATE) attach(*owner, hwnd);
    LRESULT result = 0;
    if (text::Guarded(false, [&] {
            result = handle(*owner, message, wParam, lParam);
            return true;
        }))
        return result;
    return failed();
}

} // namespace ix::ui::win32
