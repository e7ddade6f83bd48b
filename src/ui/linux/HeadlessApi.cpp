// The C functions of include/ixcanvas/headless.h over the headless platform. Each one
// checks its arguments, catches everything and answers with its failure value.
#include "ixcanvas/headless.h"

#include "base/Guarded.h"
#include "ui/ControlAccess.h"
#include "ui/Form.h"
#include "ui/Render.h"
#include "ui/linux/HeadlessPlatform.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

using ix::ui::headless::HeadlessPlatform;
using ix::ui::headless::TheHeadlessPlatform;
namespace gfx = ix::gfx;
namespace base = ix::base;
namespace ui = ix::ui;

namespace {

// Window bounds from the outside: sizes up to a surface's side, positions within reach,
// so left + width never overflows.
bool SaneBounds(int left, int top, int width, int height)
{
    // Positions are limited to ±16777216 (2^24); sizes may be zero but not negative, and neither
    // side may pass kMaxSide.
    constexpr int reach = 1 << 24;
    return width >= 0 && height >= 0 && width <= gfx::Surface::kMaxSide && height <= gfx::Surface::kMaxSide &&
           left >= -reach && left <= reach && top >= -reach && top <= reach;
}

// Copies s into a caller buffer C-style: at most size - 1 bytes plus a terminating NUL, and
// nothing at all when buffer is null or size is 0. It returns the full length, not the copied
// count, so a caller can detect truncation and retry: "Hello" with size 3 writes "He" and returns
// 5. A null buffer therefore acts as a pure length query.
int Answer(const std::string& s, char* buffer, std::size_t size)
{
    if (buffer && size > 0) {
        const std::size_t n = std::min(s.size(), size - 1);
        std::memcpy(buffer, s.data(), n);
        buffer[n] = '\0';
    }
    // The length is capped at INT_MAX so it fits the int result without wrapping negative, where
    // it could be mistaken for the -1 failure answer.
    return static_cast<int>(std::min<std::size_t>(s.size(), INT_MAX));
}

// Every window call goes to the single window system held by the process-wide platform.
ui::headless::WindowSystem& Ws() { return TheHeadlessPlatform().Windows(); }

// Maps the C button codes to MouseButton. Any other value returns false, and because && stops
// before the call, the mouse functions below then answer 0 without reaching the window system.
bool ToButton(int b, ui::MouseButton& out)
{
    switch (b) {
    case IXH_BUTTON_LEFT: out = ui::MouseButton::Left; return true;
    case IXH_BUTTON_RIGHT: out = ui::MouseButton::Right; return true;
    case IXH_BUTTON_MIDDLE: out = ui::MouseButton::Middle; return true;
    default: return false;
    }
}

// Injected points stay far from the int limits, so translating them cannot overflow.
ix::gfx::Point Clamped(int x, int y)
{
    // A coordinate beyond ±268435456 (2^28) is pulled to that limit, e.g. x = INT_MAX becomes
    // 268435456.
    constexpr int reach = 1 << 28;
    return {std::clamp(x, -reach, reach), std::clamp(y, -reach, reach)};
}

// Unpacks a surface into tightly packed 4-byte pixels in R, G, B, A order, rows top to bottom.
// Each source pixel is read as 0xAARRGGBB, so 0x80FF2010 becomes the bytes FF 20 10 80.
bool CopyRgba(const gfx::Surface& s, unsigned char* rgba, std::size_t size)
{
    // The byte count is computed in size_t so a large surface cannot overflow int. A null or short
    // buffer is refused before anything is written, so on failure the buffer is left untouched.
    const std::size_t need = static_cast<std::size_t>(s.Width()) * static_cast<std::size_t>(s.Height()) * 4;
    if (!rgba || size < need) return false;
    unsigned char* out = rgba;
    for (int y = 0; y < s.Height(); ++y) {
        const std::uint32_t* row = s.Row(y);
        for (int x = 0; x < s.Width(); ++x) {
            const std::uint32_t p = row[x];
            *out++ = static_cast<unsigned char>(p >> 16);
            *out++ = static_cast<unsigned char>(p >> 8);
            *out++ = static_cast<unsigned char>(p);
            *out++ = static_cast<unsigned char>(p >> 24);
        }
    }
    return true;
}

// The form behind a driver's handle, only while its modal run is in progress.
ui::Form* FormOf(ixh_form form)
{
    // A null handle is rejected before the search.
    if (!form) return nullptr;
    // The handle is only compared with the addresses on the platform's modal stack, which RunModal
    // pushes and pops around each driver call. A handle kept after its run has ended therefore
    // finds nothing and yields null.
    for (ui::Form* f : TheHeadlessPlatform().ModalForms())
        if (reinterpret_cast<ixh_form>(f) == form) return f;
    return nullptr;
}

ui::Control* ControlOf(ixh_form form, const char* name)
{
    ui::Form* f = FormOf(form);
    if (!f) return nullptr;
    // A null or empty control name addresses the form itself; any other name is looked up through
    // Find.
    if (!name || !*name) return f;
    return f->Find(name);
}

// A null C string becomes an empty string, so a null value in ixh_form_set writes an empty
// property.
std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

} // namespace

extern "C" {

// Answers 1 once the platform has cleared its drivers, windows, clipboard, logs and cursors, and 0
// only when that reset throws.
int ixh_reset(void)
{
    return base::Guarded(0, [] {
        TheHeadlessPlatform().Reset();
        return 1;
    });
}

ixh_window ixh_window_create(ixh_window parent, int left, int top, int width, int height)
{
    // The parent handle is passed to the window system as it stands. Bounds outside SaneBounds
    // give the 0 handle, the same value as any exception caught by Guarded.
    return base::Guarded<ixh_window>(0, [&]() -> ixh_window {
        if (!SaneBounds(left, top, width, height)) return 0;
        return Ws().Create(static_cast<ui::WindowHandle>(parent), gfx::Rect::FromSize({left, top}, {width, height}));
    });
}

int ixh_window_destroy(ixh_window w)
{
    return base::Guarded(0, [&] { return Ws().Destroy(static_cast<ui::WindowHandle>(w)) ? 1 : 0; });
}

int ixh_window_exists(ixh_window w)
{
    return base::Guarded(0, [&] { return Ws().Exists(static_cast<ui::WindowHandle>(w)) ? 1 : 0; });
}

int ixh_window_set_bounds(ixh_window w, int left, int top, int width, int height)
{
    return base::Guarded(0, [&] {
        if (!SaneBounds(left, top, width, height)) return 0;
        // Bounds are checked as they are for creation; this call passes true, while a
        // HeadlessWindow acting for a control passes false.
        return Ws().SetBounds(static_cast<ui::WindowHandle>(w), gfx::Rect::FromSize({left, top}, {width, height}), true)
                   ? 1
                   : 0;
    });
}

int ixh_window_bounds(ixh_window w, int* left, int* top, int* width, int* height)
{
    return base::Guarded(0, [&] {
        // Bounds gives no value for an unknown handle, which answers 0 and leaves every output
        // untouched. Null output pointers are skipped, so a caller may ask for only some of the
        // fields.
        const auto b = Ws().Bounds(static_cast<ui::WindowHandle>(w));
        if (!b) return 0;
        if (left) *left = b->left;
        if (top) *top = b->top;
        if (width) *width = b->Width();
        if (height) *height = b->Height();
        return 1;
    });
}

int ixh_window_client_size(ixh_window w, int* width, int* height)
{
    // Reuses ixh_window_bounds with only the size outputs, so the size reported here is the width
    // and height of the window's bounds.
    return ixh_window_bounds(w, nullptr, nullptr, width, height);
}

int ixh_window_show(ixh_window w, int visible)
{
    // Any nonzero visible counts as true; the answer is 1 only when the window system accepted the
    // change.
    return base::Guarded(0, [&] { return Ws().SetVisible(static_cast<ui::WindowHandle>(w), visible != 0) ? 1 : 0; });
}

int ixh_window_enable(ixh_window w, int enabled)
{
    return base::Guarded(0, [&] { return Ws().SetEnabled(static_cast<ui::WindowHandle>(w), enabled != 0) ? 1 : 0; });
}

int ixh_window_is_visible(ixh_window w)
{
    // Three answers: 1 visible, 0 hidden, and -1 for a handle the window system does not know.
    // Existence is checked first so that an unknown window is not reported as hidden.
    return base::Guarded(-1, [&] {
        const auto h = static_cast<ui::WindowHandle>(w);
        return Ws().Exists(h) ? (Ws().IsVisible(h) ? 1 : 0) : -1;
    });
}

int ixh_window_is_enabled(ixh_window w)
{
    // Same three-way answer as ixh_window_is_visible: 1, 0, or -1 for an unknown window.
    return base::Guarded(-1, [&] {
        const auto h = static_cast<ui::WindowHandle>(w);
        return Ws().Exists(h) ? (Ws().IsEnabled(h) ? 1 : 0) : -1;
    });
}

int ixh_window_set_color(ixh_window w, uint32_t rgb)
{
    // rgb is handed to gfx::Color as it stands; the answer is 1 when the window system accepted
    // the colour for that handle.
    return base::Guarded(0, [&] { return Ws().SetColor(static_cast<ui::WindowHandle>(w), gfx::Color(rgb)) ? 1 : 0; });
}

ixh_window ixh_window_parent(ixh_window w)
{
    // The parent handle converts straight to the C type; 0 is also the answer when the call
    // throws.
    return base::Guarded<ixh_window>(
        0, [&] { return static_cast<ixh_window>(Ws().Parent(static_cast<ui::WindowHandle>(w))); });
}

int ixh_window_child_count(ixh_window w)
{
    // -1 separates an unknown window from one that has no children, which answers 0.
    return base::Guarded(-1, [&] {
        const auto h = static_cast<ui::WindowHandle>(w);
        return Ws().Exists(h) ? static_cast<int>(Ws().Children(h).size()) : -1;
    });
}

ixh_window ixh_window_child(ixh_window w, int index)
{
    return base::Guarded<ixh_window>(0, [&]() -> ixh_window {
        // The child list is fetched on every call, so indices follow the window system's current
        // order. An index outside the list, negative ones included, answers 0.
        const auto c = Ws().Children(static_cast<ui::WindowHandle>(w));
        if (index < 0 || static_cast<std::size_t>(index) >= c.size()) return 0;
        return c[static_cast<std::size_t>(index)];
    });
}

int ixh_window_caption(ixh_window w, char* buffer, size_t size)
{
    return base::Guarded(-1, [&] {
        const auto h = static_cast<ui::WindowHandle>(w);
        // Answer gives the full caption length even when the buffer is too small; -1 marks an
        // unknown window.
        return Ws().Exists(h) ? Answer(Ws().Caption(h), buffer, size) : -1;
    });
}

int ixh_window_handle_text(ixh_window w, char* buffer, size_t size)
{
    return base::Guarded(-1, [&] {
        const auto h = static_cast<ui::WindowHandle>(w);
        // The text is the handle number in decimal, e.g. handle 4097 gives "4097" and returns 4.
        // Only existing windows answer.
        return Ws().Exists(h) ? Answer(std::to_string(w), buffer, size) : -1;
    });
}

int ixh_window_send_message(ixh_window w, uint32_t message, uint64_t wparam, int64_t lparam, int64_t* result)
{
    return base::Guarded(0, [&] {
        // wparam and lparam are converted to pointer-sized integers for the window system. Send
        // gives no value when the message was not delivered, and the result is written only on
        // success.
        const auto r = Ws().Send(static_cast<ui::WindowHandle>(w), message, static_cast<std::uintptr_t>(wparam),
                                 static_cast<std::intptr_t>(lparam));
        if (!r) return 0;
        if (result) *result = *r;
        return 1;
    });
}

int ixh_mouse_down(ixh_window w, int button, int x, int y)
{
    return base::Guarded(0, [&] {
        ui::MouseButton b;
        // An unknown button code answers 0 and delivers nothing; the point is clamped before it is
        // handed on.
        return ToButton(button, b) && Ws().MouseDown(static_cast<ui::WindowHandle>(w), b, Clamped(x, y)) ? 1 : 0;
    });
}

int ixh_mouse_move(ixh_window w, int x, int y)
{
    return base::Guarded(0, [&] { return Ws().MouseMove(static_cast<ui::WindowHandle>(w), Clamped(x, y)) ? 1 : 0; });
}

int ixh_mouse_up(ixh_window w, int button, int x, int y)
{
    return base::Guarded(0, [&] {
        ui::MouseButton b;
        return ToButton(button, b) && Ws().MouseUp(static_cast<ui::WindowHandle>(w), b, Clamped(x, y)) ? 1 : 0;
    });
}

int ixh_mouse_click(ixh_window w, int button, int x, int y)
{
    return base::Guarded(0, [&] {
        ui::MouseButton b;
        return ToButton(button, b) && Ws().Click(static_cast<ui::WindowHandle>(w), b, Clamped(x, y)) ? 1 : 0;
    });
}

int ixh_mouse_double_click(ixh_window w, int x, int y)
{
    // Unlike the other clicks, this call takes no button code, so only the handle and the point
    // are passed on.
    return base::Guarded(0, [&] { return Ws().DoubleClick(static_cast<ui::WindowHandle>(w), Clamped(x, y)) ? 1 : 0; });
}

int ixh_mouse_wheel(ixh_window w, int x, int y, int delta, int keys)
{
    return base::Guarded(0, [&] {
        // Only the shift and control bits of keys are read, and any other bits are ignored. delta
        // is passed on unchanged.
        return Ws().MouseWheel(static_cast<ui::WindowHandle>(w), Clamped(x, y), delta, (keys & IXH_KEY_SHIFT) != 0,
                               (keys & IXH_KEY_CTRL) != 0)
                   ? 1
                   : 0;
    });
}

int ixh_current_cursor(void)
{
    // 0 is also the answer when the call throws, the same value that Reset sets as the cursor.
    return base::Guarded(0, [] { return TheHeadlessPlatform().CurrentCursor(); });
}

int ixh_window_render_rgba(ixh_window w, unsigned char* rgba, size_t size)
{
    // Renders into a fresh local surface on each call. An unknown window answers 0, and so does a
    // buffer too small for the surface, without anything being written.
    return base::Guarded(0, [&] {
        gfx::Surface s;
        if (!Ws().Render(static_cast<ui::WindowHandle>(w), s)) return 0;
        return CopyRgba(s, rgba, size) ? 1 : 0;
    });
}

ixh_dc ixh_dc_create(int width, int height)
{
    return base::Guarded<ixh_dc>(0, [&]() -> ixh_dc {
        // Zero sides are accepted; a side that is negative or larger than kMaxSide answers the 0
        // handle.
        if (width < 0 || height < 0 || width > gfx::Surface::kMaxSide || height > gfx::Surface::kMaxSide) return 0;
        return Ws().CreateDeviceContext({width, height});
    });
}

int ixh_dc_read_rgba(ixh_dc dc, unsigned char* rgba, size_t size)
{
    return base::Guarded(0, [&] {
        // DeviceSurface gives null for a handle it does not know, which answers 0 here and in
        // ixh_dc_size.
        const gfx::Surface* s = Ws().DeviceSurface(static_cast<std::uintptr_t>(dc));
        return s && CopyRgba(*s, rgba, size) ? 1 : 0;
    });
}

int ixh_dc_size(ixh_dc dc, int* width, int* height)
{
    return base::Guarded(0, [&] {
        const gfx::Surface* s = Ws().DeviceSurface(static_cast<std::uintptr_t>(dc));
        if (!s) return 0;
        if (width) *width = s->Width();
        if (height) *height = s->Height();
        return 1;
    });
}

int ixh_dc_destroy(ixh_dc dc)
{
    // The answer is 1 only when the window system destroyed an existing device context.
    return base::Guarded(0, [&] { return Ws().DestroyDeviceContext(static_cast<std::uintptr_t>(dc)) ? 1 : 0; });
}

int ixh_set_modal_driver(ixh_modal_driver driver, void* context)
{
    return base::Guarded(0, [&] {
        // A null driver uninstalls, and RunModal then answers Cancel without running anything.
        if (!driver) {
            TheHeadlessPlatform().SetModalDriver(nullptr);
            return 1;
        }
        // The wrapper captures the C function pointer and context by value, so every later modal
        // run calls the driver with that context until it is replaced. The form handle it passes
        // out is the form's address, which FormOf accepts only while this run is on the modal
        // stack.
        TheHeadlessPlatform().SetModalDriver([driver, context](ui::Form& f) {
            const int r = driver(context, reinterpret_cast<ixh_form>(&f));
            switch (r) {
            case IXH_MODAL_OK: return ui::ModalResult::Ok;
            case IXH_MODAL_CANCEL: return ui::ModalResult::Cancel;
            case IXH_MODAL_CLOSE: return ui::ModalResult::Close;
            // Any other code maps to None; RunModal then takes the form's own Result, and Cancel
            // if that is None too.
            default: return ui::ModalResult::None;
            }
        });
        return 1;
    });
}

int ixh_form_class(ixh_form form, char* buffer, size_t size)
{
    return base::Guarded(-1, [&] {
        ui::Form* f = FormOf(form);
        // -1 for a handle whose modal run is not in progress.
        return f ? Answer(f->ClassName(), buffer, size) : -1;
    });
}

int ixh_form_control_count(ixh_form form)
{
    return base::Guarded(-1, [&] {
        ui::Form* f = FormOf(form);
        // Counts every control in the form's subtree as Subtree lists it; ixh_form_control_name
        // indexes the same list.
        return f ? static_cast<int>(f->Subtree().size()) : -1;
    });
}

int ixh_form_control_name(ixh_form form, int index, char* buffer, size_t size)
{
    return base::Guarded(-1, [&] {
        ui::Form* f = FormOf(form);
        if (!f) return -1;
        // The list is rebuilt on each call, so an index is meaningful only while the form's
        // controls stay the same.
        const auto all = f->Subtree();
        if (index < 0 || static_cast<std::size_t>(index) >= all.size()) return -1;
        return Answer(all[static_cast<std::size_t>(index)]->Name(), buffer, size);
    });
}

int ixh_form_get(ixh_form form, const char* control, const char* property, char* buffer, size_t size)
{
    return base::Guarded(-1, [&] {
        ui::Control* c = ControlOf(form, control);
        // A null property name answers -1, as does a property that ReadProperty does not know.
        if (!c || !property) return -1;
        const auto v = ui::ReadProperty(*c, property);
        return v ? Answer(*v, buffer, size) : -1;
    });
}

int ixh_form_set(ixh_form form, const char* control, const char* property, const char* value)
{
    return base::Guarded(0, [&] {
        ui::Control* c = ControlOf(form, control);
        if (!c || !property) return 0;
        // The answer is 1 only when WriteProperty accepted the text.
        return ui::WriteProperty(*c, property, Text(value)) ? 1 : 0;
    });
}

int ixh_form_press(ixh_form form, const char* control)
{
    return base::Guarded(0, [&] {
        ui::Control* c = ControlOf(form, control);
        // Press decides whether the control can be pressed; the answer is 0 when it cannot or when
        // the control is not found.
        return c && ui::Press(*c) ? 1 : 0;
    });
}

int ixh_form_key(ixh_form form, int key)
{
    return base::Guarded(0, [&] {
        ui::Form* f = FormOf(form);
        if (!f) return 0;
        // Only these six keys are forwarded; any other code answers 0 without touching the form.
        switch (key) {
        case IXH_KEY_ENTER: return f->HandleKey(ui::Key::Enter) ? 1 : 0;
        case IXH_KEY_ESCAPE: return f->HandleKey(ui::Key::Escape) ? 1 : 0;
        case IXH_KEY_TAB: return f->HandleKey(ui::Key::Tab) ? 1 : 0;
        case IXH_KEY_BACKTAB: return f->HandleKey(ui::Key::BackTab) ? 1 : 0;
        case IXH_KEY_UP: return f->HandleKey(ui::Key::Up) ? 1 : 0;
        case IXH_KEY_DOWN: return f->HandleKey(ui::Key::Down) ? 1 : 0;
        default: return 0;
        }
    });
}

int ixh_form_render_rgba(ixh_form form, unsigned char* rgba, size_t size, int* width, int* height)
{
    return base::Guarded(0, [&] {
        ui::Form* f = FormOf(form);
        if (!f) return 0;
        // The size is written before rendering, and a null rgba stops there with 1, so a caller
        // can query the width and height first and pass a buffer on a second call.
        if (width) *width = f->Width();
        if (height) *height = f->Height();
        if (!rgba) return 1;
        // Each call renders the whole form afresh with the platform's text renderer; a buffer
        // smaller than the rendered surface answers 0.
        const gfx::Surface s = ui::RenderToSurface(*f, TheHeadlessPlatform().Text());
        return CopyRgba(s, rgba, size) ? 1 : 0;
    });
}

int ixh_set_message_box_driver(ixh_message_box_driver driver, void* context)
{
    return base::Guarded(0, [&] {
        if (!driver) {
            TheHeadlessPlatform().SetMessageBoxDriver(nullptr);
            return 1;
        }
        // text and caption are passed as pointers into the request, valid only during the driver
        // call; kind and buttons are passed as their integer values.
        TheHeadlessPlatform().SetMessageBoxDriver([driver, context](const ui::MessageBoxRequest& r) {
            const int a = driver(context, r.text.c_str(), r.caption.c_str(), static_cast<int>(r.kind),
                                 static_cast<int>(r.buttons));
            switch (a) {
            case IXH_MB_CANCEL: return ui::MessageBoxAnswer::Cancel;
            case IXH_MB_YES: return ui::MessageBoxAnswer::Yes;
            case IXH_MB_NO: return ui::MessageBoxAnswer::No;
            // An unknown answer code counts as Ok.
            default: return ui::MessageBoxAnswer::Ok;
            }
        });
        return 1;
    });
}

int ixh_message_box_count(void)
{
    // The log is capped: ShowMessageBox drops the oldest entry beyond kMessageLog, so index 0 is
    // the oldest box still kept.
    return base::Guarded(0, [] { return static_cast<int>(TheHeadlessPlatform().MessageLog().size()); });
}

int ixh_message_box_text(int index, char* buffer, size_t size)
{
    return base::Guarded(-1, [&] {
        const auto& log = TheHeadlessPlatform().MessageLog();
        if (index < 0 || static_cast<std::size_t>(index) >= log.size()) return -1;
        return Answer(log[static_cast<std::size_t>(index)].text, buffer, size);
    });
}

int ixh_set_color_driver(ixh_color_driver driver, void* context)
{
    return base::Guarded(0, [&] {
        if (!driver) {
            TheHeadlessPlatform().SetColorDriver(nullptr);
            return 1;
        }
        TheHeadlessPlatform().SetColorDriver(
            [driver, context](const ui::ColorDialogRequest& r) -> std::optional<gfx::Color> {
                // chosen starts at the initial colour, so a driver that accepts without writing to
                // it returns that colour unchanged.
                std::uint32_t chosen = r.initial.Value();
                const int answer = driver(context, r.initial.Value(), &chosen);
                // A negative answer means the dialog could not be shown and is raised as
                // DialogUnavailable. 1 accepts, while 0 or any other positive value cancels and
                // gives no colour.
                if (answer < 0) throw ui::DialogUnavailable("colour dialog");
                if (answer != 1) return std::nullopt;
                return gfx::Color(chosen);
            });
        return 1;
    });
}

int ixh_set_file_driver(ixh_file_driver driver, void* context)
{
    return base::Guarded(0, [&] {
        if (!driver) {
            TheHeadlessPlatform().SetFileDriver(nullptr);
            return 1;
        }
        TheHeadlessPlatform().SetFileDriver(
            [driver, context](const ui::FileDialogRequest& r) -> std::optional<ui::FileDialogResult> {
                // Save is sent as 1 and every other kind as 0. The string pointers borrow from the
                // request and are valid only during the call.
                const ixh_file_request req{r.kind == ui::FileDialogKind::Save ? 1 : 0,
                                           r.title.c_str(),
                                           r.initialDir.c_str(),
                                           r.fileName.c_str(),
                                           r.filter.c_str(),
                                           r.filterIndex,
                                           r.preview ? 1 : 0,
                                           r.alwaysAnimate ? 1 : 0};
                // The driver writes the chosen name into a 4096-byte zero-filled buffer and is
                // told its size. index starts at the request's filter index, so a value the driver
                // leaves alone keeps it.
                std::string name(4096, '\0');
                int index = r.filterIndex;
                const int answer = driver(context, &req, name.data(), name.size(), &index);
                if (answer < 0) throw ui::DialogUnavailable("file dialog");
                if (answer != 1) return std::nullopt;
                // The name is cut at its first NUL; a driver that fills all 4096 bytes without one
                // keeps all of them.
                name.resize(strnlen(name.data(), name.size()));
                return ui::FileDialogResult{name, index};
            });
        return 1;
    });
}

int ixh_opened_url_count(void)
{
    // URLs come from OpenUrl, which keeps at most kMessageLog of them and drops the oldest first.
    return base::Guarded(0, [] { return static_cast<int>(TheHeadlessPlatform().OpenedUrls().size()); });
}

int ixh_opened_url(int index, char* buffer, size_t size)
{
    return base::Guarded(-1, [&] {
        const auto& urls = TheHeadlessPlatform().OpenedUrls();
        if (index < 0 || static_cast<std::size_t>(index) >= urls.size()) return -1;
        return Answer(urls[static_cast<std::size_t>(index)], buffer, size);
    });
}

int ixh_clipboard_set_available(int available)
{
    return base::Guarded(0, [&] {
        // While the clipboard is unavailable its Open fails, so program code cannot read or write
        // it; the functions below still reach the data directly.
        TheHeadlessPlatform().HeadlessClip().SetAvailable(available != 0);
        return 1;
    });
}

int ixh_clipboard_clear(void)
{
    return base::Guarded(0, [] {
        // Clears only the stored data; availability, open state and registered names stay as they
        // are.
        TheHeadlessPlatform().HeadlessClip().Clear();
        return 1;
    });
}

int ixh_clipboard_format_count(void)
{
    // Counts stored formats outside the open/close protocol, so it works while the clipboard is
    // closed.
    return base::Guarded(0,
                         [] { return static_cast<int>(TheHeadlessPlatform().HeadlessClip().StoredFormats().size()); });
}

int ixh_clipboard_format_name(int index, char* buffer, size_t size)
{
    return base::Guarded(-1, [&] {
        auto& clip = TheHeadlessPlatform().HeadlessClip();
        const auto formats = clip.StoredFormats();
        if (index < 0 || static_cast<std::size_t>(index) >= formats.size()) return -1;
        // Names come from NameOf: a standard name, a registered name, or "#" followed by the
        // number for any other id.
        return Answer(clip.NameOf(formats[static_cast<std::size_t>(index)]), buffer, size);
    });
}

int64_t ixh_clipboard_get(const char* format, unsigned char* buffer, size_t size)
{
    return base::Guarded<int64_t>(-1, [&]() -> int64_t {
        if (!format) return -1;
        auto& clip = TheHeadlessPlatform().HeadlessClip();
        // The name resolves through FormatOf, which looks it up but registers nothing.
        const auto* data = clip.Peek(clip.FormatOf(format));
        if (!data) return -1;
        // At most size bytes are copied, yet the full data size is returned, so a call with a null
        // buffer tells the caller how much to allocate. With 100 stored bytes and size 40, 40
        // bytes are copied and 100 is returned.
        if (buffer) std::memcpy(buffer, data->data(), std::min(size, data->size()));
        return static_cast<int64_t>(data->size());
    });
}

int ixh_clipboard_set(const char* format, const unsigned char* data, size_t size)
{
    return base::Guarded(0, [&] {
        // Null data is allowed only with size 0, which stores an empty entry.
        if (!format || (!data && size != 0)) return 0;
        auto& clip = TheHeadlessPlatform().HeadlessClip();
        // RegisterFormat returns a standard name's fixed id or a registered name's existing id. It
        // returns 0 for an empty name or once the ids have run out.
        const unsigned id = clip.RegisterFormat(format);
        if (!id) return 0;
        // Put replaces the data of a format that is already present in place, keeping its position
        // in the format order.
        clip.Put(id, std::vector<std::uint8_t>(data, data + size));
        return 1;
    });
}

} // extern "C"
