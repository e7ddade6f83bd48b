// NativeControl: the adapter between a control of the form model and the native window
// that stands for it in a modal dialog (ui/win32/ModalDialog).
//
// There is one adapter per kind of native window, each in its own file: EditAdapter (an
// EDIT for a labelled edit), SpinAdapter (an EDIT with an msctls_updown32 buddy),
// ComboAdapter (a drop-down COMBOBOX), ButtonAdapter (a push BUTTON), StaticAdapter (a
// STATIC for a label) and DrawnAdapter (an owner-drawn BUTTON that shows what our
// renderer painted for a speed button or a link, so it presses like a button). The table
// in AdapterTable.cpp picks the adapter for a control; controls no row takes are drawn by
// our renderer into the dialog's background.
//
// Every adapter creates its window, carries the model to it (Sync) and what the user
// typed or picked back to the model (ReadBack). The base does what all kinds share: the
// control is held by its life token, so a control the form destroyed is hidden instead
// of touched; place, font, text, enabled state and visibility are carried only when they
// changed (everything at the first sync); a companion window (the spin's up-down) moves,
// shows and enables with the main one; and the window carries the control's name as the
// property "ixName" (a global atom, deleted with the adapter), so a driver finds it by the
// name the form model gives it. The adapter must go before its window is destroyed.
#pragma once

#include "gfx/Geometry.h"
#include "gfx/Surface.h"
#include "ui/Control.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

namespace ix::ui::win32 {

class BrushCache;
class FontCache;

// What the dialog does after a control's notification was handled.
enum class FollowUp {
    Nothing,
    Update, // carry what the form's handlers changed back to the native controls
    Press,  // read every field back, commit them, press the control, then update
};

// What a control may fill its background with (WM_CTLCOLORSTATIC, WM_CTLCOLOREDIT).
struct ControlBrushes {
    BrushCache& solid;
    HWND dialog = nullptr;
    HBRUSH backdrop = nullptr; // the dialog's rendered background as a pattern brush, or null
};

class NativeControl {
public:
    // Every control takes two ids from the dialog: its own and one for a companion.
    static constexpr int kIdsPerControl = 2;

    NativeControl(Control& control, int id);
    virtual ~NativeControl();
    NativeControl(const NativeControl&) = delete;
    NativeControl& operator=(const NativeControl&) = delete;

    // Creates the window (and companion) as children of the dialog, at the control's place.
    void Create(HWND dialog);
    // Model to window.
    void Sync(FontCache& fonts);
    // Window to model: what the user typed or picked (may run the control's handlers).
    virtual void ReadBack() {}
    // Applies what a field holds that the model takes only when it is left (a spin
    // edit's range), as before any button runs.
    virtual void Commit() {}
    // A WM_COMMAND notification code of the window.
    virtual FollowUp Notify(int code);
    // The background brush for a WM_CTLCOLORSTATIC (`editMessage` false) or
    // WM_CTLCOLOREDIT; the text colour is set already. Null: the system's default.
    virtual HBRUSH Background(HDC dc, bool editMessage, const ControlBrushes& brushes);
    // WM_DRAWITEM of an owner-drawn window; false when the kind draws nothing itself.
    virtual bool DrawItem(const DRAWITEMSTRUCT& item, const gfx::Surface& backdrop);
    // The window only shows what our renderer painted into the backdrop for the control.
    virtual bool ShowsBackdrop() const { return false; }
    // A button that Enter presses (while it shows and is enabled).
    virtual bool IsDefaultButton() const { return false; }

    // The control, or null once the form destroyed it.
    Control* Live() const { return life_.expired() ? nullptr : &control_; }
    HWND Window() const { return hwnd_; }
    int Id() const { return id_; }
    bool Shown() const { return shown_; }
    bool Enabled() const { return enabled_; }

protected:
    // The kind's window: class name, style and the height of the window for a control of
    // height `height` (a drop-down is taller than its closed box).
    virtual const wchar_t* WindowClass() const = 0;
    virtual DWORD Style() const = 0;
    virtual int WindowHeight(int height) const { return height; }
    // A second window that goes with the main one, made right after it.
    virtual void CreateCompanion(HWND dialog) { (void)dialog; }
    // After the window was created and after every move.
    virtual void Placed() {}
    // The kind's own part of a sync, before the text (the control is live).
    virtual void SyncKind() {}
    // The text the window shows: the caption by default; nullopt for none.
    virtual std::optional<std::string> ShownText() const { return control_.Caption(); }

    // What an edit field shares: the text the user typed goes to the model.
    void ReadText();
    // The control's colour as a solid background.
    HBRUSH SolidBackground(HDC dc, const ControlBrushes& brushes) const;

    Control& control_;
    HWND hwnd_ = nullptr;
    HWND companion_ = nullptr;
    bool fresh_ = true; // the next sync carries everything
    std::string text_;  // what the window shows now

private:
    void SetName();

    std::weak_ptr<const int> life_;
    int id_ = 0;
    gfx::Rect rect_;
    bool shown_ = false;
    bool enabled_ = true;
    Font font_;
};

// A native control adapter for a control of model type T.
template <class T>
class AdapterOf : public NativeControl {
public:
    AdapterOf(T& model, int id) : NativeControl(model, id), model_(model) {}

protected:
    T& model_; // touch only while Live()
};

// The adapter for `control` (the first row of the table in AdapterTable.cpp that takes
// it), or null for a control our renderer draws into the background.
std::unique_ptr<NativeControl> NativeControlFor(Control& control, int id);

} // namespace ix::ui::win32
