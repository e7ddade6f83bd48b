/*
 * Implements the headless platform: native windows become entries in the in-memory window system,
 * while modal runs, message boxes and colour and file dialogs are answered by installed driver
 * callbacks. Message boxes and opened URLs are also recorded in logs capped at kMessageLog, and
 * painting to a device context draws into a window-system surface. Each driver is copied before it
 * is called, so it may replace itself during the call. Reset returns every driver, log and setting
 * to its start value, and TheHeadlessPlatform builds the one instance on first use.
 */
#include "ui/linux/HeadlessPlatform.h"

#include "base/Cp1251.h"
#include "base/Guarded.h"
#include "ui/Form.h"
#include "ui/Render.h"

#include <fstream>
#include <new>

namespace ix::ui::headless {
namespace {

// Owns one top-level window-system entry, created with its client in the constructor and detached
// and destroyed in the destructor; every other call forwards to the window system under that
// handle.
class HeadlessWindow : public NativeWindow {
public:
    HeadlessWindow(WindowSystem& ws, WindowClient& client, const gfx::Rect& bounds)
        : ws_(ws), handle_(ws.Create(0, bounds, &client))
    {
    }
    ~HeadlessWindow() override
    {
        ws_.DetachClient(handle_);
        ws_.Destroy(handle_);
    }
    WindowHandle Handle() const override { return handle_; }
    bool SetParent(WindowHandle parent) override { return ws_.SetParent(handle_, parent); }
    WindowHandle Parent() const override { return ws_.Parent(handle_); }
    std::optional<gfx::Rect> ParentClientRect() const override
    {
        const WindowHandle p = ws_.Parent(handle_);
        // A window with no parent has no parent client rectangle.
        return p ? ws_.ClientRect(p) : std::nullopt;
    }
    void SetBounds(const gfx::Rect& bounds) override { ws_.SetBounds(handle_, bounds, false); }
    void SetVisible(bool visible) override { ws_.SetVisible(handle_, visible); }
    void SetEnabled(bool enabled) override { ws_.SetEnabled(handle_, enabled); }
    void SetCaption(const std::string& caption) override { ws_.SetCaption(handle_, caption); }
    void BringToTop() override { ws_.BringToTop(handle_); }
    void Invalidate() override { ws_.Invalidate(handle_); }

private:
    WindowSystem& ws_;
    WindowHandle handle_;
};

// The default answer, used when no driver is installed or the driver throws: Yes for yes/no button
// sets, Ok for every other set.
MessageBoxAnswer FirstButton(MessageBoxButtons b)
{
    return b == MessageBoxButtons::YesNo || b == MessageBoxButtons::YesNoCancel ? MessageBoxAnswer::Yes
                                                                                : MessageBoxAnswer::Ok;
}

// A static (.cur: reserved 0, type 2, at least one image) or animated (RIFF ... ACON)
// cursor file.
bool LooksLikeCursorFile(const std::string& utf8Path)
{
    std::ifstream in(utf8Path, std::ios::binary);
    unsigned char h[12] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
    // The checks look for two zero bytes, then the type 2 in bytes 2-3, then a nonzero image count
    // in bytes 4-5. An animated file needs "RIFF" in bytes 0-3 and "ACON" in bytes 8-11, with the
    // size in bytes 4-7 ignored. A file shorter than 12 bytes fails the read and is rejected.
    const bool cur = h[0] == 0 && h[1] == 0 && h[2] == 2 && h[3] == 0 && (h[4] | h[5]) != 0;
    const bool ani = h[0] == 'R' && h[1] == 'I' && h[2] == 'F' && h[3] == 'F' && h[8] == 'A' && h[9] == 'C' &&
                     h[10] == 'O' && h[11] == 'N';
    return cur || ani;
}

} // namespace

std::unique_ptr<NativeWindow> HeadlessPlatform::CreateNativeWindow(WindowClient& client, const gfx::Rect& bounds)
{
    return std::make_unique<HeadlessWindow>(windows_, client, bounds);
}

ModalResult HeadlessPlatform::RunModal(Form& form)
{
    if (!modalDriver_) return ModalResult::Cancel;
    // The form is pushed before the driver runs so that FormOf can find it during the run. Nested
    // runs stack, and the pop below happens even when the driver throws, because Guarded catches
    // the exception.
    modalForms_.push_back(&form);
    const ModalResult r = base::Guarded(ModalResult::Cancel, [&] {
        // A copy: the driver may replace itself while it runs.
        const ModalDriver driver = modalDriver_;
        const ModalResult answer = driver(form);
        // A driver answering None defers to whatever Result the form itself has set.
        return answer == ModalResult::None ? form.Result() : answer;
    });
    modalForms_.pop_back();
    // None is never returned: a driver answer of None together with a form Result of None ends as
    // Cancel.
    return r == ModalResult::None ? ModalResult::Cancel : r;
}

MessageBoxAnswer HeadlessPlatform::ShowMessageBox(const MessageBoxRequest& request)
{
    // Each request is logged whether or not a driver answers it; past kMessageLog entries the
    // oldest is dropped.
    messages_.push_back(request);
    if (messages_.size() > kMessageLog) messages_.pop_front();
    if (!messageBoxDriver_) return FirstButton(request.buttons);
    return base::Guarded(FirstButton(request.buttons), [&] {
        const MessageBoxDriver driver = messageBoxDriver_;
        return driver(request);
    });
}

namespace {

// A driver that fails in any way stands for a dialog the system could not show.
template <class Driver, class Request>
auto AskDriver(const Driver& installed, const Request& request) -> decltype(installed(request))
{
    const Driver driver = installed; // the driver may replace itself while it runs
    try {
        return driver(request);
    } catch (...) {
        // Any exception, including the DialogUnavailable that the C wrappers raise for a negative
        // answer, leaves as a DialogUnavailable.
        throw DialogUnavailable("the dialog could not be shown");
    }
}

} // namespace

std::optional<gfx::Color> HeadlessPlatform::ChooseColor(const ColorDialogRequest& request)
{
    // With no driver installed, no colour is chosen, just as when the dialog is cancelled.
    if (!colorDriver_) return std::nullopt;
    return AskDriver(colorDriver_, request);
}

std::optional<FileDialogResult> HeadlessPlatform::ChooseFile(const FileDialogRequest& request)
{
    if (!fileDriver_) return std::nullopt;
    return AskDriver(fileDriver_, request);
}

bool HeadlessPlatform::PaintToDevice(std::uintptr_t deviceContext, Form& form, gfx::Point at)
{
    gfx::Surface* s = windows_.DeviceSurface(deviceContext);
    if (!s) return false;
    // The clip is the whole device surface, and the form's tree is drawn with its top-left corner
    // at at.
    RenderTree(form, *s, at, s->Bounds(), text_);
    return true;
}

bool HeadlessPlatform::LoadCursorFile(int slot, const std::string& fileName)
{
    if (slot <= 0) return false;
    // The name is converted from Cp1251 to UTF-8 before the file is opened. A failed check leaves
    // any earlier path in that slot unchanged.
    const std::string path = base::Cp1251ToUtf8(fileName);
    if (path.empty() || !LooksLikeCursorFile(path)) return false;
    cursorSlots_[slot] = path;
    return true;
}

void HeadlessPlatform::OpenUrl(const std::string& url)
{
    urls_.push_back(url);
    if (urls_.size() > kMessageLog) urls_.pop_front();
}

void HeadlessPlatform::Reset()
{
    modalDriver_ = nullptr;
    messageBoxDriver_ = nullptr;
    colorDriver_ = nullptr;
    fileDriver_ = nullptr;
    windows_.Reset();
    clipboard_.Reset();
    messages_.clear();
    urls_.clear();
    cursorSlots_.clear();
    cursor_ = 0;
    // The pixel density returns to 96 per inch along with the other defaults.
    pixelsPerInch_ = 96;
}

HeadlessPlatform& TheHeadlessPlatform()
{
    // The window system of the process must outlive every form, also the canvases that
    // process-wide records destroy at exit, so it is built in static storage and never
    // destroyed (the usual "no destructor" idiom; the memory goes with the process).
    alignas(HeadlessPlatform) static unsigned char storage[sizeof(HeadlessPlatform)];
    // Placement new constructs the platform in the static buffer on the first call only; later
    // calls return the same pointer.
    static HeadlessPlatform* const platform = ::new (static_cast<void*>(storage)) HeadlessPlatform();
    return *platform;
}

} // namespace ix::ui::headless

namespace ix::ui {

// The generic UI code reaches the headless instance through this function.
Platform& ThePlatform() { return headless::TheHeadlessPlatform(); }

} // namespace ix::ui
