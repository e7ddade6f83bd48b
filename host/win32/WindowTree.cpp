/*
 * Walks the calling thread's window tree for a host that drives dialogs from outside. It also
 * posts button clicks and registers the host's plain window classes.
 */
#include "host/win32/WindowTree.h"

namespace ix::host {
namespace {

struct TopSearch {
    HWND except;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectTop(HWND w, LPARAM context)
{
    auto* search = reinterpret_cast<TopSearch*>(context);
    if (w != search->except && IsWindowVisible(w) && IsWindowEnabled(w)) search->found.push_back(w);
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND w, LPARAM context)
{
    reinterpret_cast<std::vector<HWND>*>(context)->push_back(w);
    return TRUE;
}

} // namespace

std::vector<HWND> AnswerableWindows(HWND except)
{
    TopSearch search{except, {}};
    EnumThreadWindows(GetCurrentThreadId(), &CollectTop, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> Descendants(HWND w)
{
    std::vector<HWND> children;
    // EnumChildWindows also visits children of children, so the list holds the whole subtree below
    // w.
    EnumChildWindows(w, &CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

void PostButtonClick(HWND dialog, int id)
{
    // WM_COMMAND carries the id in the low word, BN_CLICKED in the high word and the button's
    // handle as lParam.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void RegisterPlainClass(const wchar_t* name, HBRUSH background)
{
    WNDCLASSW c{};
    c.lpfnWndProc = &DefWindowProcW;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    c.hbrBackground = background;
    c.lpszClassName = name;
    // A second registration of the same name fails and the result is ignored, which leaves the
    // first class in place.
    RegisterClassW(&c);
}

} // namespace ix::host
