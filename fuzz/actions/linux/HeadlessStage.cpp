// The Linux stage: libixcanvas.so linked in and its headless window system. Modal windows
// are answered synchronously by the headless drivers, which the host's random choices fill.
#include "../FuzzHost.h"
#include "../Stage.h"

#include <ixcanvas/headless.h>
#include <ixcanvas/plugin.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace ixfuzz {
namespace {

// Answers a headless form with a random count of edits on random controls. Each edit is a press
// for three of the ten outcomes of Roll(10), otherwise a property set to a small number or to any
// dictionary text. Nested host steps may run between edits, sometimes Enter or Escape follows, and
// a modal result is returned.
int DriveForm(void* context, ixh_form form)
{
    FuzzHost& host = *static_cast<FuzzHost*>(context);
    host.MaybeNested(25);
    const int controls = ixh_form_control_count(form);
    static const char* const kProperties[] = {"text", "itemindex", "value", "caption", "visible", "enabled"};
    // The controls > 0 test keeps Roll(controls) from being asked to choose among none, so a form
    // without controls gets no edits.
    for (int edits = host.Roll(6); edits > 0 && controls > 0; --edits) {
        char name[256] = {};
        ixh_form_control_name(form, host.Roll(controls), name, sizeof name);
        if (host.Roll(10) < 3) {
            ixh_form_press(form, name);
        } else {
            // When Roll(40) yields 0 the value is "-5", so negative numbers reach the properties
            // too.
            const std::string value =
                host.Roll(3) == 0 ? std::to_string(host.Roll(40) - 5) : host.values.AnyText(host.random);
            ixh_form_set(form, name, kProperties[host.Roll(6)], value.c_str());
        }
        host.MaybeNested(5);
    }
    if (host.Roll(8) == 0) ixh_form_key(form, host.Roll(2) ? IXH_KEY_ENTER : IXH_KEY_ESCAPE);
    if (host.Roll(6) == 0) {
        unsigned char pixels[4] = {};
        int width = 0, height = 0;
        // The capacity given is 0, so only the rendering path runs; the pixels, width and height
        // are not used afterwards.
        ixh_form_render_rgba(form, pixels, 0, &width, &height);
    }
    // OK is listed twice, so it comes back for two of the five outcomes.
    static const int kResults[] = {IXH_MODAL_FROM_FORM, IXH_MODAL_OK, IXH_MODAL_OK, IXH_MODAL_CANCEL, IXH_MODAL_CLOSE};
    return kResults[host.Roll(5)];
}

int DriveMessageBox(void* context, const char*, const char*, int, int)
{
    FuzzHost& host = *static_cast<FuzzHost*>(context);
    host.MaybeNested(30);
    static const int kAnswers[] = {IXH_MB_OK, IXH_MB_CANCEL, IXH_MB_YES, IXH_MB_NO};
    return kAnswers[host.Roll(4)];
}

int DriveColour(void* context, uint32_t, uint32_t* chosen)
{
    FuzzHost& host = *static_cast<FuzzHost*>(context);
    host.MaybeNested(30);
    *chosen = static_cast<std::uint32_t>(host.random()) & 0xFFFFFF;
    // Returns 1 for two of the three outcomes of Roll(3), and 0 when it yields 0.
    return host.Roll(3) != 0;
}

int DriveFile(void* context, const ixh_file_request*, char* fileName, size_t size, int* filterIndex)
{
    FuzzHost& host = *static_cast<FuzzHost*>(context);
    host.MaybeNested(30);
    const std::string name = host.values.FileName(host.random);
    // With no room even for the terminator, the driver returns 0 and leaves both outputs
    // untouched; the name has already been drawn.
    if (size == 0) return 0;
    // A longer name is cut to fit with its terminator: a 300-character name in a 260-byte buffer
    // keeps 259 characters.
    const std::size_t n = std::min(name.size(), size - 1);
    std::memcpy(fileName, name.data(), n);
    fileName[n] = '\0';
    *filterIndex = host.Roll(25) - 2;
    return host.Roll(4) != 0;
}

class HeadlessStage : public Stage {
public:
    HeadlessStage()
    {
        // Resets the headless window system before the entry points are wired, so each stage
        // starts empty; the destructor resets it again.
        ixh_reset();
        plugin_.initPlugIn = &qlInitPlugIn;
        plugin_.registerPlugIn = &qlRegisterPlugIn;
        plugin_.registerScriptProcessor = &qlRegisterScriptProcessor;
        plugin_.registerInterfaceAccess = &qlRegisterInterfaceAccess;
        plugin_.execAction = &qlExecAction;
        plugin_.editAction = &qlEditAction;
        plugin_.message = &qlMessage;
        plugin_.about = &qlAbout;
    }
    ~HeadlessStage() override { ixh_reset(); }

    const ix::host::EntryPoints& Plugin() const override { return plugin_; }
    // 0: the plug-in's initialisation gets no host main window here.
    Window HostWindow() const override { return 0; }

    Window CreateRectangle(int width, int height) override
    {
        // A top-level headless window (parent 0) at the origin, shown at once.
        const ixh_window w = ixh_window_create(0, 0, 0, width, height);
        ixh_window_show(w, 1);
        return w;
    }
    bool Exists(Window w) const override { return ixh_window_exists(w) == 1; }
    void Destroy(Window w) override { ixh_window_destroy(w); }
    void SetSize(Window w, int width, int height) override { ixh_window_set_bounds(w, 0, 0, width, height); }
    std::string HandleText(Window w) const override
    {
        char buffer[32] = {};
        ixh_window_handle_text(w, buffer, sizeof buffer);
        return buffer;
    }
    std::vector<Window> Children(Window w) const override
    {
        std::vector<Window> children;
        for (int i = 0, n = ixh_window_child_count(w); i < n; ++i) children.push_back(ixh_window_child(w, i));
        return children;
    }

    void MouseDown(Window w, int button, int x, int y) override { ixh_mouse_down(w, button, x, y); }
    void MouseMove(Window w, int x, int y) override { ixh_mouse_move(w, x, y); }
    void MouseUp(Window w, int button, int x, int y) override { ixh_mouse_up(w, button, x, y); }
    void Click(Window w, int button, int x, int y) override { ixh_mouse_click(w, button, x, y); }
    void DoubleClick(Window w, int x, int y) override { ixh_mouse_double_click(w, x, y); }
    void Wheel(Window w, int x, int y, int delta, bool shift, bool ctrl) override
    {
        ixh_mouse_wheel(w, x, y, delta, (shift ? IXH_KEY_SHIFT : 0) | (ctrl ? IXH_KEY_CTRL : 0));
    }

    void HostControl(Window w, int code, int dcWidth, int dcHeight) override
    {
        // A device context is made only for code 5 with both sides positive; every other call
        // passes 0.
        const ixh_dc dc = code == 5 && dcWidth > 0 && dcHeight > 0 ? ixh_dc_create(dcWidth, dcHeight) : 0;
        std::int64_t result = 0;
        // As on Windows: the device context in the first value, the code in the second.
        ixh_window_send_message(w, 1274, dc, code, &result);
        // The context is destroyed only after the synchronous send has returned.
        if (dc != 0) ixh_dc_destroy(dc);
    }

    void Paint(Window w) override
    {
        int width = 0, height = 0;
        // A window without a known size, or with an empty side, is not rendered.
        if (!ixh_window_client_size(w, &width, &height) || width <= 0 || height <= 0) return;
        // The byte count is computed in size_t: a 40000 by 40000 client needs 6.4e9 bytes, past
        // the int range.
        std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        ixh_window_render_rgba(w, rgba.data(), rgba.size());
    }

    void SetClipboard(const std::string& format, const std::vector<unsigned char>& bytes) override
    {
        ixh_clipboard_set(format.c_str(), bytes.data(), bytes.size());
    }
    void ClearClipboard() override { ixh_clipboard_clear(); }
    void SetClipboardAvailable(bool available) override { ixh_clipboard_set_available(available ? 1 : 0); }

    void InstallDrivers(FuzzHost& host) override
    {
        // Each driver receives the host as its context and casts it back, so host must outlive the
        // stage's use of the drivers.
        ixh_set_modal_driver(&DriveForm, &host);
        ixh_set_message_box_driver(&DriveMessageBox, &host);
        ixh_set_color_driver(&DriveColour, &host);
        ixh_set_file_driver(&DriveFile, &host);
    }

    MemoryReading Memory() const override
    {
        MemoryReading m;
        long pages = 0, resident = 0;
        // statm gives sizes in pages, and the second field is the resident count; a missing file
        // or a failed read leaves resident at 0.
        if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
            std::fclose(f);
        }
        m.resident = static_cast<std::int64_t>(resident) * sysconf(_SC_PAGESIZE);
        long long kib = 0;
        // VmHWM is the peak resident size in kB and is converted to bytes below; without that
        // line, peak stays 0.
        if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
            char line[128];
            while (std::fgets(line, sizeof line, f))
                if (std::sscanf(line, "VmHWM: %lld kB", &kib) == 1) break;
            std::fclose(f);
        }
        m.peak = static_cast<std::int64_t>(kib) * 1024;
        // guiObjects, handles and windows keep their -1: nothing here counts them.
        return m;
    }

private:
    ix::host::EntryPoints plugin_;
};

} // namespace

std::unique_ptr<Stage> CreateStage(const std::string&) { return std::make_unique<HeadlessStage>(); }

// No-op: on this target the sanitizers report crashes.
void ReportCrashesOf(std::string (*)()) {}

std::string CurrentStep() { return {}; }

std::string OpenWindows() { return {}; }

// std::_Exit skips atexit handlers and static destructors, so none of the plug-in's clean-up runs.
void EndProcess(int code) { std::_Exit(code); }

} // namespace ixfuzz
