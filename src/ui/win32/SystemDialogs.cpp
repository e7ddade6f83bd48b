#include "ui/win32/SystemDialogs.h"

#include "ui/win32/FilePreview.h"
#include "ui/win32/GdiObjects.h"
#include "ui/win32/WideText.h"

#include <commdlg.h>

#include <algorithm>

#include <vector>

namespace ix::ui::win32 {
namespace {

constexpr DWORD kFileNameCapacity = 32768; // the longest path the wide API takes

UINT MessageBoxFlags(const MessageBoxRequest& r)
{
    UINT flags = 0;
    switch (r.kind) {
    case MessageBoxKind::Information: flags |= MB_ICONINFORMATION; break;
    case MessageBoxKind::Warning: flags |= MB_ICONWARNING; break;
    case MessageBoxKind::Error: flags |= MB_ICONERROR; break;
    case MessageBoxKind::Question: flags |= MB_ICONQUESTION; break;
    }
    switch (r.buttons) {
    case MessageBoxButtons::Ok: flags |= MB_OK; break;
    case MessageBoxButtons::OkCancel: flags |= MB_OKCANCEL; break;
    case MessageBoxButtons::YesNo: flags |= MB_YESNO; break;
    case MessageBoxButtons::YesNoCancel: flags |= MB_YESNOCANCEL; break;
    }
    return flags;
}

// What a box that could not be shown (or was closed some other way) answers: the
// cautious choice among its buttons.
MessageBoxAnswer CautiousAnswer(MessageBoxButtons b)
{
    switch (b) {
    case MessageBoxButtons::Ok: return MessageBoxAnswer::Ok;
    case MessageBoxButtons::YesNo: return MessageBoxAnswer::No;
    default: return MessageBoxAnswer::Cancel;
    }
}

bool FitsCp1251(const std::wstring& name) { return WideFromCp1251(Cp1251FromWide(name)) == name; }

// The chosen name in Windows-1251. A name with characters the code page cannot hold is
// replaced by its short (8.3) form, for a file not made yet by the short form of its
// folder and its own short-enough name; when even that does not fit, there is no usable
// name.
std::optional<std::string> RepresentableName(const std::wstring& name)
{
    if (FitsCp1251(name)) return Cp1251FromWide(name);
    std::vector<wchar_t> buffer(kFileNameCapacity);
    if (GetShortPathNameW(name.c_str(), buffer.data(), kFileNameCapacity) > 0 && FitsCp1251(buffer.data()))
        return Cp1251FromWide(buffer.data());
    const std::size_t slash = name.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return std::nullopt;
    const std::wstring folder = name.substr(0, slash), file = name.substr(slash);
    if (!FitsCp1251(file)) return std::nullopt;
    const DWORD n = GetShortPathNameW(folder.c_str(), buffer.data(), kFileNameCapacity);
    if (n == 0 || n >= kFileNameCapacity || !FitsCp1251(buffer.data())) return std::nullopt;
    return Cp1251FromWide(std::wstring(buffer.data()) + file);
}

} // namespace

HWND ModalOwner()
{
    if (HWND active = GetActiveWindow()) return active;
    HWND foreground = GetForegroundWindow();
    if (foreground && GetWindowThreadProcessId(foreground, nullptr) == GetCurrentThreadId()) return foreground;
    return nullptr;
}

MessageBoxAnswer ShowSystemMessageBox(const MessageBoxRequest& request)
{
    const std::wstring text = WideFromCp1251(request.text);
    const std::wstring caption = WideFromCp1251(request.caption);
    switch (MessageBoxW(ModalOwner(), text.c_str(), caption.c_str(), MessageBoxFlags(request))) {
    case IDOK: return MessageBoxAnswer::Ok;
    // Closed by Escape or the close box: a box without a Cancel button answers with its
    // cautious button (wine says IDCANCEL for a lone OK box, Windows IDOK).
    case IDCANCEL:
        return request.buttons == MessageBoxButtons::OkCancel || request.buttons == MessageBoxButtons::YesNoCancel
                   ? MessageBoxAnswer::Cancel
                   : CautiousAnswer(request.buttons);
    case IDYES: return MessageBoxAnswer::Yes;
    case IDNO: return MessageBoxAnswer::No;
    default: return CautiousAnswer(request.buttons);
    }
}

std::optional<gfx::Color> ShowColorDialog(const ColorDialogRequest& request)
{
    const CustomColors given = request.customColors ? *request.customColors : kWhiteCustomColors;
    COLORREF custom[16];
    std::transform(given.begin(), given.end(), custom, ColorRef);
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = ModalOwner();
    cc.rgbResult = ColorRef(request.initial);
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT;
    const BOOL ok = ChooseColorW(&cc);
    // The user may have made custom colours before cancelling; they are kept either way.
    if (request.customColors)
        std::transform(custom, custom + 16, request.customColors->begin(),
                       [](COLORREF c) { return gfx::Color::FromRgb(GetRValue(c), GetGValue(c), GetBValue(c)); });
    if (!ok) {
        if (CommDlgExtendedError() != 0) throw DialogUnavailable("colour dialog");
        return std::nullopt;
    }
    return gfx::Color::FromRgb(GetRValue(cc.rgbResult), GetGValue(cc.rgbResult), GetBValue(cc.rgbResult));
}

std::optional<FileDialogResult> ShowFileDialog(const FileDialogRequest& request)
{
    std::vector<wchar_t> name(kFileNameCapacity, L'\0');
    const std::wstring initial = WideFromCp1251(request.fileName);
    std::copy_n(initial.begin(), std::min<std::size_t>(initial.size(), kFileNameCapacity - 1), name.begin());
    const std::wstring filter = request.filter.empty() ? std::wstring() : FilterList(request.filter);
    const std::wstring title = WideFromCp1251(request.title);
    const std::wstring dir = WideFromCp1251(request.initialDir);

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = ModalOwner();
    ofn.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(request.filterIndex > 0 ? request.filterIndex : 1);
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = kFileNameCapacity;
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    ofn.lpstrInitialDir = dir.empty() ? nullptr : dir.c_str();
    // The host's current folder is not ours to change. Nothing requires the file or its
    // folder to exist: an author names files that a publication makes later.
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    // The picture preview beside the list, for saving too: it shows the picture a name
    // would replace.
    FilePreview preview(request.alwaysAnimate);
    if (request.preview) preview.Attach(ofn);
    const BOOL ok = request.kind == FileDialogKind::Open ? GetOpenFileNameW(&ofn) : GetSaveFileNameW(&ofn);
    if (!ok) {
        if (CommDlgExtendedError() != 0) throw DialogUnavailable("file dialog");
        return std::nullopt;
    }
    name.back() = L'\0';
    const auto chosen = RepresentableName(name.data());
    if (!chosen) return std::nullopt;
    FileDialogResult result;
    result.fileName = *chosen;
    result.filterIndex = static_cast<int>(ofn.nFilterIndex);
    return result;
}

} // namespace ix::ui::win32
