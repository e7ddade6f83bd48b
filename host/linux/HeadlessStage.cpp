// The Linux stage: the headless window system of libixcanvas.so, reached through the C API
// the library exports next to its eight entry points (include/ixcanvas/headless.h). The
// functions are looked up in the loaded library, so the host links nothing of the plug-in.
#include "host/Stage.h"

#include "host/ControlList.h"
#include "host/DynamicLibrary.h"
#include "host/PngFile.h"
#include "host/ScriptError.h"
#include "host/Text.h"
#include "host/Words.h"

#if __has_include(<ixcanvas/headless.h>)
#include <ixcanvas/headless.h>
// Defined only when the headless header is found; it picks the working stage below instead of the
// CreateStage that always throws.
#define IX_HOST_HAS_HEADLESS 1
#endif

#include <cstring>
#include <string>
#include <vector>

namespace ix::host {
#ifdef IX_HOST_HAS_HEADLESS
namespace {

// Message number that PaintIntoDeviceContext sends with a device context as wParam and
// kPaintIntoDeviceContext as lParam.
constexpr std::uint32_t kHostControlMessage = 1274;
constexpr std::int64_t kPaintIntoDeviceContext = 5;
// Each of the three low bytes is 240. They are packed low byte first, the same way ColorDriver
// packs c[0], c[1] and c[2] into the colour it returns.
constexpr std::uint32_t kPageColor = 240 + 256 * 240 + 65536 * 240;

// One function pointer per headless C entry point. Each slot takes its type from the header's own
// declaration through decltype, so the call sites below are checked against the header's
// signatures. Every slot stays null until ResolveApi fills it.
struct Api {
    decltype(&ixh_reset) reset = nullptr;
    decltype(&ixh_window_create) windowCreate = nullptr;
    decltype(&ixh_window_set_bounds) windowSetBounds = nullptr;
    decltype(&ixh_window_client_size) windowClientSize = nullptr;
    decltype(&ixh_window_is_enabled) windowIsEnabled = nullptr;
    decltype(&ixh_window_set_color) windowSetColor = nullptr;
    decltype(&ixh_window_child_count) windowChildCount = nullptr;
    decltype(&ixh_window_child) windowChild = nullptr;
    decltype(&ixh_window_handle_text) windowHandleText = nullptr;
    decltype(&ixh_window_send_message) windowSendMessage = nullptr;
    decltype(&ixh_mouse_down) mouseDown = nullptr;
    decltype(&ixh_mouse_move) mouseMove = nullptr;
    decltype(&ixh_mouse_wheel) mouseWheel = nullptr;
    decltype(&ixh_mouse_up) mouseUp = nullptr;
    decltype(&ixh_window_render_rgba) windowRenderRgba = nullptr;
    decltype(&ixh_dc_create) dcCreate = nullptr;
    decltype(&ixh_dc_read_rgba) dcReadRgba = nullptr;
    decltype(&ixh_dc_destroy) dcDestroy = nullptr;
    decltype(&ixh_set_modal_driver) setModalDriver = nullptr;
    decltype(&ixh_form_control_count) formControlCount = nullptr;
    decltype(&ixh_form_control_name) formControlName = nullptr;
    decltype(&ixh_form_get) formGet = nullptr;
    decltype(&ixh_form_set) formSet = nullptr;
    decltype(&ixh_form_press) formPress = nullptr;
    decltype(&ixh_form_key) formKey = nullptr;
    decltype(&ixh_form_render_rgba) formRenderRgba = nullptr;
    decltype(&ixh_set_message_box_driver) setMessageBoxDriver = nullptr;
    decltype(&ixh_set_color_driver) setColorDriver = nullptr;
    decltype(&ixh_set_file_driver) setFileDriver = nullptr;
};

template <typename Fn>
void Resolve(const DynamicLibrary& library, const char* name, Fn& slot)
{
    void* address = library.Symbol(name);
    if (!address) throw ScriptError(0, std::string("the plug-in does not export the headless function ") + name);
    slot = reinterpret_cast<Fn>(address);
}

// Resolves every slot in turn. The first missing export throws out of here, so a partly filled Api
// is never returned and no HeadlessStage is built around one.
Api ResolveApi(const DynamicLibrary& l)
{
    Api a;
    Resolve(l, "ixh_reset", a.reset);
    Resolve(l, "ixh_window_create", a.windowCreate);
    Resolve(l, "ixh_window_set_bounds", a.windowSetBounds);
    Resolve(l, "ixh_window_client_size", a.windowClientSize);
    Resolve(l, "ixh_window_is_enabled", a.windowIsEnabled);
    Resolve(l, "ixh_window_set_color", a.windowSetColor);
    Resolve(l, "ixh_window_child_count", a.windowChildCount);
    Resolve(l, "ixh_window_child", a.windowChild);
    Resolve(l, "ixh_window_handle_text", a.windowHandleText);
    Resolve(l, "ixh_window_send_message", a.windowSendMessage);
    Resolve(l, "ixh_mouse_down", a.mouseDown);
    Resolve(l, "ixh_mouse_move", a.mouseMove);
    Resolve(l, "ixh_mouse_wheel", a.mouseWheel);
    Resolve(l, "ixh_mouse_up", a.mouseUp);
    Resolve(l, "ixh_window_render_rgba", a.windowRenderRgba);
    Resolve(l, "ixh_dc_create", a.dcCreate);
    Resolve(l, "ixh_dc_read_rgba", a.dcReadRgba);
    Resolve(l, "ixh_dc_destroy", a.dcDestroy);
    Resolve(l, "ixh_set_modal_driver", a.setModalDriver);
    Resolve(l, "ixh_form_control_count", a.formControlCount);
    Resolve(l, "ixh_form_control_name", a.formControlName);
    Resolve(l, "ixh_form_get", a.formGet);
    Resolve(l, "ixh_form_set", a.formSet);
    Resolve(l, "ixh_form_press", a.formPress);
    Resolve(l, "ixh_form_key", a.formKey);
    Resolve(l, "ixh_form_render_rgba", a.formRenderRgba);
    Resolve(l, "ixh_set_message_box_driver", a.setMessageBoxDriver);
    Resolve(l, "ixh_set_color_driver", a.setColorDriver);
    Resolve(l, "ixh_set_file_driver", a.setFileDriver);
    return a;
}

// The window system's control types that are windows of their own in a Windows dialog,
// and the kind the list gives them there.
struct ListedType {
    const char* type;
    ControlKind kind;
};
// Searched by exact type string in ListControls. A control whose type is not in this table is left
// out of the list entirely.
constexpr ListedType kListedTypes[] = {
    {"LabeledEdit", ControlKind::Edit},  {"SpinEdit", ControlKind::Spin},  {"ComboBox", ControlKind::Combo},
    {"Button", ControlKind::Button},     {"Label", ControlKind::Label},    {"LinkLabel", ControlKind::Drawn},
    {"SpeedButton", ControlKind::Drawn}, {"CheckBox", ControlKind::Drawn},
};

// Splits on '\n' only, so a '\r' stays at the end of its line. Empty text gives no lines. A
// trailing newline gives a final empty line: "a\nb" gives {"a","b"}, while "a\n" gives {"a",""}.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

// Any button other than Right or Middle is reported to the window system as the left button.
int ButtonCode(MouseButton b)
{
    switch (b) {
    case MouseButton::Right: return IXH_BUTTON_RIGHT;
    case MouseButton::Middle: return IXH_BUTTON_MIDDLE;
    default: return IXH_BUTTON_LEFT;
    }
}

// Stage that drives the plug-in's headless window system through the resolved Api. It holds the
// page window that all object windows are created in. It also installs four C callbacks with this
// object as their context; these answer the plug-in's modal forms, message boxes, colour dialogs
// and file dialogs from a DialogAnswers queue.
class HeadlessStage : public Stage {
public:
    // ResolveApi runs in the member initialiser, so if an export is missing it throws before reset
    // is ever called. reset is the first call made into the window system.
    explicit HeadlessStage(const DynamicLibrary& library) : api_(ResolveApi(library)) { api_.reset(); }
    // Clears all four drivers so the plug-in keeps no callback whose context points at this
    // destroyed object.
    ~HeadlessStage() override
    {
        api_.setModalDriver(nullptr, nullptr);
        api_.setMessageBoxDriver(nullptr, nullptr);
        api_.setColorDriver(nullptr, nullptr);
        api_.setFileDriver(nullptr, nullptr);
    }

    // Parent 0 makes the page a top-level window. CreatePage has to run before CreateObject, which
    // uses page_ as the parent; until then page_ is 0.
    void CreatePage(int width, int height) override
    {
        page_ = api_.windowCreate(0, 0, 0, width, height);
        if (!page_) throw ScriptError(0, "cannot make the page window");
        api_.windowSetColor(page_, kPageColor);
    }

    // The object window is placed inside the page at the given bounds. A zero handle throws rather
    // than being returned.
    WindowId CreateObject(const Bounds& b) override
    {
        ixh_window w = api_.windowCreate(page_, b.left, b.top, b.width, b.height);
        if (!w) throw ScriptError(0, "cannot make an object window");
        return w;
    }

    // Only a return of exactly 1 counts as success; any other value gives false.
    bool MoveObject(WindowId object, const Bounds& b) override
    {
        return api_.windowSetBounds(object, b.left, b.top, b.width, b.height) == 1;
    }

    // The window system writes the handle text into a 32-byte buffer. A result of 0 or less, or of
    // 32 or more (no room left), becomes "0"; a result of 5 keeps the first 5 bytes.
    std::string HandleText(WindowId w) override
    {
        char buffer[32] = {};
        int n = api_.windowHandleText(w, buffer, sizeof buffer);
        return n > 0 && static_cast<std::size_t>(n) < sizeof buffer ? std::string(buffer, n) : std::string("0");
    }

    // Takes the last child as the canvas: with 3 children it returns child index 2. A window with
    // no children gives 0.
    WindowId CanvasWindow(WindowId object) override
    {
        int n = api_.windowChildCount(object);
        return n > 0 ? api_.windowChild(object, n - 1) : 0;
    }

    bool IsEnabled(WindowId w) override { return api_.windowIsEnabled(w) == 1; }

    bool MouseDown(WindowId w, MouseButton b, int x, int y) override
    {
        return api_.mouseDown(w, ButtonCode(b), x, y) == 1;
    }
    bool MouseMove(WindowId w, int x, int y) override { return api_.mouseMove(w, x, y) == 1; }
    // Shift and Ctrl are combined as bit flags. With both held, the modifiers argument is
    // IXH_KEY_SHIFT | IXH_KEY_CTRL.
    bool MouseWheel(WindowId w, int x, int y, int delta, bool shift, bool ctrl) override
    {
        return api_.mouseWheel(w, x, y, delta, (shift ? IXH_KEY_SHIFT : 0) | (ctrl ? IXH_KEY_CTRL : 0)) == 1;
    }
    bool MouseUp(WindowId w, MouseButton b, int x, int y) override { return api_.mouseUp(w, ButtonCode(b), x, y) == 1; }

    // The window system's return value says whether the send worked, and the message result comes
    // back through the out parameter. This lets a failed send (nullopt) be told apart from a
    // message whose result is 0.
    std::optional<std::int64_t> Send(WindowId w, std::uint32_t message, std::uint64_t wParam,
                                     std::int64_t lParam) override
    {
        std::int64_t result = 0;
        if (api_.windowSendMessage(w, message, wParam, lParam, &result) != 1) return std::nullopt;
        return result;
    }

    // Asks for the client size first and gives up on a failed call or a zero or negative size. The
    // buffer then holds 4 bytes per pixel, so 100 by 50 needs 20000 bytes.
    std::optional<RgbaImage> Capture(WindowId w) override
    {
        RgbaImage image;
        if (api_.windowClientSize(w, &image.width, &image.height) != 1 || image.width <= 0 || image.height <= 0)
            return std::nullopt;
        image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
        if (api_.windowRenderRgba(w, image.rgba.data(), image.rgba.size()) != 1) return std::nullopt;
        return image;
    }

    // Makes an off-screen device context of the requested size and sends the window the host
    // control message to paint into it, then reads the pixels back. The && skips the read when the
    // send fails. The context is destroyed on both paths before the result is checked.
    std::optional<RgbaImage> PaintIntoDeviceContext(WindowId w, int width, int height) override
    {
        ixh_dc dc = api_.dcCreate(width, height);
        if (!dc) return std::nullopt;
        RgbaImage image;
        image.width = width;
        image.height = height;
        image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
        bool ok = api_.windowSendMessage(w, kHostControlMessage, dc, kPaintIntoDeviceContext, nullptr) == 1 &&
                  api_.dcReadRgba(dc, image.rgba.data(), image.rgba.size()) == 1;
        api_.dcDestroy(dc);
        if (!ok) return std::nullopt;
        return image;
    }

    // The drivers read answers_ through this pointer each time the plug-in calls them, so the
    // DialogAnswers must stay alive while they are installed. Each driver gets this stage as its
    // context.
    void InstallDialogDrivers(DialogAnswers& answers) override
    {
        answers_ = &answers;
        api_.setModalDriver(&ModalDriver, this);
        api_.setMessageBoxDriver(&MessageBoxDriver, this);
        api_.setColorDriver(&ColorDriver, this);
        api_.setFileDriver(&FileDriver, this);
    }

private:
    // Uses two calls. The first, with no buffer, returns the value's length n, or a negative
    // number when there is no such property. The second fills n+1 bytes, leaving room for the
    // terminator. Its result must equal n again, or the value is treated as missing. For "abc", n
    // is 3, the buffer is 4 bytes and the final resize drops the terminator.
    std::optional<std::string> FormGet(ixh_form form, const std::string& control, const char* property)
    {
        int n = api_.formGet(form, control.c_str(), property, nullptr, 0);
        if (n < 0) return std::nullopt;
        std::string value(static_cast<std::size_t>(n) + 1, '\0');
        if (api_.formGet(form, control.c_str(), property, value.data(), value.size()) != n) return std::nullopt;
        value.resize(static_cast<std::size_t>(n));
        return value;
    }

    // A missing property reads as an empty string, so tests such as == "1" below count it as
    // false.
    std::string FormText(ixh_form form, const std::string& control, const char* property)
    {
        return FormGet(form, control, property).value_or(std::string());
    }

    // The form's controls as the window system's own tree has them.
    ControlList ListControls(ixh_form form)
    {
        ControlList list;
        // Walks the controls by index and keeps only the named ones whose type is in kListedTypes.
        const int count = api_.formControlCount(form);
        for (int i = 0; i < count; ++i) {
            const int n = api_.formControlName(form, i, nullptr, 0);
            if (n <= 0) continue; // an unnamed control cannot be asked for by name
            std::string name(static_cast<std::size_t>(n) + 1, '\0');
            // Asked with the exact length learned above. If the name's length has changed between
            // the calls, the control is skipped instead of being listed under a cut name.
            if (api_.formControlName(form, i, name.data(), name.size()) != n) continue;
            name.resize(static_cast<std::size_t>(n));
            const std::string type = FormText(form, name, "type");
            const ListedType* listed = nullptr;
            // The loop does not stop at the first match, but the type strings in the table are
            // distinct, so at most one entry matches.
            for (const ListedType& t : kListedTypes)
                if (type == t.type) listed = &t;
            if (!listed) continue;
            ListedControl c;
            c.name = name;
            c.kind = listed->kind;
            c.place = ReadPlace(FormText(form, name, "place"), 0);
            c.visible = FormText(form, name, "showing") == "1";
            c.enabled = FormText(form, name, "working") == "1";
            // Edit, spin and combo controls report their content under "text"; the other listed
            // kinds report it under "caption".
            const bool typed =
                c.kind == ControlKind::Edit || c.kind == ControlKind::Spin || c.kind == ControlKind::Combo;
            c.text = FormText(form, name, typed ? "text" : "caption");
            if (c.kind == ControlKind::Spin) c.value = FormText(form, name, "value");
            // A combo gets its selected index as its value and its item list split into lines.
            if (c.kind == ControlKind::Combo) {
                c.value = FormText(form, name, "itemindex");
                c.items = Lines(FormText(form, name, "items"));
            }
            list.push_back(std::move(c));
        }
        return list;
    }

    void Failure(int line, const std::string& text)
    {
        answers_->failures.push_back("line " + std::to_string(line) + ": " + text);
    }

    // Walks the combo's items, treating "\r", "\n" or "\r\n" as one break and counting items from
    // 0. The first exact match becomes the itemindex. For "red\r\ngreen" with "green", "red" is
    // index 0, the '\n' after '\r' is skipped, and "green" sets "1". Because the loop runs while
    // pos <= size, empty items text or a trailing break yields a final empty item that an empty
    // answer matches. A missing items property or no match returns false.
    bool Choose(ixh_form form, const FormStep& step)
    {
        std::optional<std::string> items = FormGet(form, step.args[0], "items");
        if (!items) return false;
        int index = 0;
        std::size_t pos = 0;
        while (pos <= items->size()) {
            std::size_t end = items->find_first_of("\r\n", pos);
            if (end == std::string::npos) end = items->size();
            if (items->compare(pos, end - pos, step.args[1]) == 0)
                return api_.formSet(form, step.args[0].c_str(), "itemindex", std::to_string(index).c_str()) == 1;
            if (end < items->size() && (*items)[end] == '\r' && end + 1 < items->size() && (*items)[end + 1] == '\n')
                ++end;
            pos = end + 1;
            ++index;
        }
        return false;
    }

    // Plays the steps in order, assuming each one carries the arguments its kind reads. A failing
    // step is recorded and play goes on. Ok and Cancel return at once, so any steps after them are
    // never played. Running out of steps returns IXH_MODAL_FROM_FORM.
    int RunForm(ixh_form form, const FormAnswer& answer)
    {
        int result = IXH_MODAL_FROM_FORM;
        for (const FormStep& step : answer.steps) {
            const std::vector<std::string>& a = step.args;
            switch (step.kind) {
            case FormStep::Kind::Set:
                if (api_.formSet(form, a[0].c_str(), a[1].c_str(), a[2].c_str()) != 1)
                    Failure(step.line, "cannot set " + ToUtf8(a[1]) + " of " + ToUtf8(a[0]));
                break;
            case FormStep::Kind::Type:
                if (api_.formSet(form, a[0].c_str(), "text", a[1].c_str()) != 1)
                    Failure(step.line, "cannot type into " + ToUtf8(a[0]));
                break;
            case FormStep::Kind::Choose:
                if (!Choose(form, step)) Failure(step.line, ToUtf8(a[0]) + " offers no item " + ToUtf8(a[1]));
                break;
            case FormStep::Kind::Press:
                if (api_.formPress(form, a[0].c_str()) != 1) Failure(step.line, "cannot press " + ToUtf8(a[0]));
                break;
            case FormStep::Kind::Key: {
                // Only "enter" and "escape" are known. Any other name leaves key at 0 and is
                // reported without formKey being called.
                int key = SameName(a[0], "enter") ? IXH_KEY_ENTER : SameName(a[0], "escape") ? IXH_KEY_ESCAPE : 0;
                if (!key || api_.formKey(form, key) != 1) Failure(step.line, "cannot press the key " + ToUtf8(a[0]));
                break;
            }
            case FormStep::Kind::Expect: {
                // A property the form cannot give and a value that differs from the expected one
                // are reported as different failures.
                std::optional<std::string> got = FormGet(form, a[0], a[1].c_str());
                if (!got)
                    Failure(step.line, "the form has no " + ToUtf8(a[1]) + " of " + ToUtf8(a[0]));
                else if (*got != a[2])
                    Failure(step.line, ToUtf8(a[1]) + " of " + ToUtf8(a[0]) + " is \"" + ToUtf8(*got) +
                                           "\", expected \"" + ToUtf8(a[2]) + "\"");
                break;
            }
            case FormStep::Kind::Snapshot: {
                RgbaImage image;
                // The first call passes no buffer, only to learn the form's size. The second
                // renders into width times height times 4 bytes.
                if (api_.formRenderRgba(form, nullptr, 0, &image.width, &image.height) < 0 || image.width <= 0 ||
                    image.height <= 0) {
                    Failure(step.line, "cannot render the form");
                    break;
                }
                image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
                if (api_.formRenderRgba(form, image.rgba.data(), image.rgba.size(), &image.width, &image.height) < 0) {
                    Failure(step.line, "cannot render the form");
                    break;
                }
                // A failed write is recorded rather than thrown, so the remaining steps of the
                // form still play.
                try {
                    WritePng(a[0], image, step.line);
                } catch (const ScriptError& e) {
                    Failure(step.line, e.what());
                }
                break;
            }
            case FormStep::Kind::Controls:
            case FormStep::Kind::Shown:
            // The list is read from the form at this moment, so it shows what the earlier steps
            // changed.
            case FormStep::Kind::See: PlayListStep(step, ListControls(form), answers_->failures); break;
            case FormStep::Kind::Ok: return IXH_MODAL_OK;
            case FormStep::Kind::Cancel: return IXH_MODAL_CANCEL;
            }
        }
        return result;
    }

    // Called by the plug-in when a form goes modal, and answers it with the next queued
    // FormAnswer. An empty queue cancels the form and leaves a note. Any exception is caught here,
    // so none leaves the callback into the plug-in.
    static int ModalDriver(void* context, ixh_form form)
    {
        auto* self = static_cast<HeadlessStage*>(context);
        DialogAnswers& answers = *self->answers_;
        if (answers.forms.empty()) {
            answers.notes.push_back("a form was shown with no answer queued: cancelled");
            return IXH_MODAL_CANCEL;
        }
        // The answer is taken off the queue before it is played. A form that opens while this one
        // plays therefore takes the following answer.
        FormAnswer answer = std::move(answers.forms.front());
        answers.forms.pop_front();
        try {
            return self->RunForm(form, answer);
        } catch (...) {
            answers.failures.push_back("the form answer could not be played");
            return IXH_MODAL_CANCEL;
        }
    }

    // Records the box's text for later checks and a note with its caption. The try keeps a failing
    // allocation from leaving the callback. Without a queued answer, a box with 2 or more buttons
    // gets Yes and any other box gets OK. A queued value other than cancel, yes or no also answers
    // OK.
    static int MessageBoxDriver(void* context, const char* text, const char* caption, int, int buttons)
    {
        DialogAnswers& answers = *static_cast<HeadlessStage*>(context)->answers_;
        try {
            answers.messageTexts.push_back(text ? text : "");
            answers.notes.push_back("message box \"" + ToUtf8(caption ? caption : "") +
                                    "\": " + ToUtf8(text ? text : ""));
        } catch (...) {
        }
        int first = buttons >= 2 ? IXH_MB_YES : IXH_MB_OK;
        if (answers.messageBoxes.empty()) return first;
        ChoiceAnswer a = answers.messageBoxes.front();
        answers.messageBoxes.pop_front();
        if (SameName(a.value, "cancel")) return IXH_MB_CANCEL;
        if (SameName(a.value, "yes")) return IXH_MB_YES;
        if (SameName(a.value, "no")) return IXH_MB_NO;
        return IXH_MB_OK;
    }

    // Takes the next queued colour. It returns 0 for an empty queue, a cancel answer, a null out
    // pointer or a colour ReadColor rejects; the queued answer is used up in each case except the
    // empty queue. Otherwise the colour is packed low byte first: {255,128,0} gives 255 + 32768 =
    // 33023, and 1 is returned.
    static int ColorDriver(void* context, uint32_t, uint32_t* chosen)
    {
        DialogAnswers& answers = *static_cast<HeadlessStage*>(context)->answers_;
        if (answers.colors.empty()) {
            answers.notes.push_back("a colour dialog was shown with no answer queued: cancelled");
            return 0;
        }
        ChoiceAnswer a = answers.colors.front();
        answers.colors.pop_front();
        if (a.cancel || !chosen) return 0;
        try {
            std::array<std::uint8_t, 4> c = ReadColor(a.value, a.line);
            *chosen = c[0] + 256u * c[1] + 65536u * c[2];
            return 1;
        } catch (...) {
            return 0;
        }
    }

    // Takes the next queued file answer and copies the name with its terminator into the dialog's
    // buffer. The name must fit with one spare byte: a 10-character name needs a buffer of at
    // least 11. The filter index is the answer's own when it is positive, else the request's, else
    // 1 when there is no request.
    static int FileDriver(void* context, const ixh_file_request* request, char* fileName, size_t fileNameSize,
                          int* filterIndex)
    {
        DialogAnswers& answers = *static_cast<HeadlessStage*>(context)->answers_;
        if (answers.files.empty()) {
            answers.notes.push_back("a file dialog was shown with no answer queued: cancelled");
            return 0;
        }
        ChoiceAnswer a = answers.files.front();
        answers.files.pop_front();
        if (a.cancel || !fileName) return 0;
        if (a.value.size() + 1 > fileNameSize) {
            answers.failures.push_back("the file name answered is too long for the dialog");
            return 0;
        }
        std::memcpy(fileName, a.value.c_str(), a.value.size() + 1);
        if (filterIndex) *filterIndex = a.filterIndex > 0 ? a.filterIndex : (request ? request->filter_index : 1);
        return 1;
    }

    // Every slot is filled by the constructor's ResolveApi.
    Api api_;
    // Stays 0 until CreatePage.
    ixh_window page_ = 0;
    // Stays null until InstallDialogDrivers.
    DialogAnswers* answers_ = nullptr;
};

} // namespace

// Throws the ScriptError from ResolveApi when the loaded library lacks any headless export.
std::unique_ptr<Stage> CreateStage(const DynamicLibrary& plugin) { return std::make_unique<HeadlessStage>(plugin); }
#else
// Built before the headless window system's header existed: no windows to play on.
std::unique_ptr<Stage> CreateStage(const DynamicLibrary&)
{
    // Always throws, whatever library is passed.
    throw ScriptError(0, "this ixhost was built without the headless window system");
}
#endif

} // namespace ix::host
