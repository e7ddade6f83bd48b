#pragma once
// ParameterForm: the common frame of the design-time parameter dialogs.
//
// Every dialog class derives from it and adds its field rows with the helpers below. The
// frame holds the decorative left strip and the bottom panel: the action-name band
// (GradientLabel with LabelCommand on it), the description box (LabelInfo), the maker's
// link, and the OK and Cancel buttons that end the modal run. A form knows nothing about
// actions; the editors decide what the rows show.
//
// Controls are found by their component names (LEdit1, ComboBox1, SpinEdit1, Kn1, ...);
// the typed lookups throw std::logic_error for a name the class does not have, which is a
// programming error of an editor and ends the edit as a failed one.
#include "editors/Glyphs.h"
#include "editors/Pickers.h"
#include "ui/ComboBox.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/LabeledEdit.h"
#include "ui/Panel.h"
#include "ui/SpinEdit.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ix::ui {
class Button;
class SpeedButton;
} // namespace ix::ui

namespace ix::editors {

// Names of the bottom panel and its two buttons; most classes use the first set.
struct FrameNames {
    std::string_view panel = "pnl1";
    std::string_view ok = "ButtonOK50";
    std::string_view cancel = "ButtonCancel50";
};
inline constexpr FrameNames kNumberFrameNames{"pnl3", "btnOK", "btnCancel"};

// Where the bottom panel and its parts sit; one class places them differently.
struct BottomLayout {
    int left = 91, width = 430, height = 134;
    int infoWidth = 425, infoHeight = 70;   // the description box at (3, 24)
    int labelWidth = 415, labelHeight = 64; // the description in it, at (9, 26)
    int okLeft = 272, cancelLeft = 353, buttonTop = 103;
    int linkLeft = 111, linkTop = 102;
    int logoTop = 98; // the 32 x 32 picture at x 16
};
inline constexpr BottomLayout kStandardBottom{};

inline constexpr int kRowLeft = 91;
inline constexpr int kRowWidth = 430;
inline constexpr int kRowHeight = 46;
inline constexpr int kBottomHeight = 134;

class ParameterForm : public ui::Form {
public:
    // A form of the given class and client size; the bottom panel goes to `bottomTop`
    // (below the rows). The left strip's frame is 320 high on the 336-high forms and
    // reaches 14 pixels short of the bottom on the taller ones, its picture at its foot.
    ParameterForm(std::string className, int width, int height, int bottomTop, FrameNames names = {},
                  const BottomLayout& bottom = kStandardBottom);

    ui::LabeledEdit& Edit(std::string_view name);
    ui::ComboBox& Combo(std::string_view name);
    ui::SpinEdit& Spin(std::string_view name);
    ui::Label& Caption(std::string_view name);
    ui::Control& Named(std::string_view name);

    // The filter the open-picture picker shows; classes set their resource filter,
    // editors may replace it.
    std::string openFilter;

    // The colour dialog the colour pickers share: it lives with the form, so within one
    // edit it reopens on the colour chosen last and keeps the author's custom colours.
    ColorDialogState colorDialog;

    // Called once the class has built its rows: the bottom panel goes after them, so that
    // Tab reaches the fields first and OK and Cancel last.
    void FinishLayout();

    // What the picker button `name` does (its picture says the same), or nothing for a
    // name that is no picker of this class.
    std::optional<Glyph> PickerKind(std::string_view name) const;

protected:
    // A borderless field row at (x, y) of the form with its decorative caption band.
    ui::Panel& AddRow(int y, int height = kRowHeight, int x = kRowLeft, int width = kRowWidth);
    // The first row of most classes: LEdit1 with the object picker Kn1.
    void AddCanvasRow(int y);
    // A row of a colour field: the edit with its variable picker at x 399 and its colour
    // picker at x 367.
    void AddColourRow(int y, std::string edit, std::string variableButton, std::string colourButton, bool visible);
    // A labelled edit at (5, 20) of the row, 325 wide unless told.
    ui::LabeledEdit& AddTextField(ui::Panel& row, std::string name, int width = 325, int x = 5);
    ui::Label& AddCaption(ui::Panel& row, std::string name, int x, bool visible = true);
    ui::ComboBox& AddList(ui::Panel& row, std::string name, int x, int width, bool visible = true);
    ui::SpinEdit& AddSpin(ui::Panel& row, std::string name, int x, int width, int min, int max, int value,
                          int maxLength, bool visible = true);
    ui::SpeedButton& AddButton(ui::Panel& row, std::string name, int x, bool visible, Glyph glyph);

    // The pickers wired to a button: each acts on `field` of this form.
    void AddObjectPicker(ui::Panel& row, std::string name, ui::LabeledEdit& field, int x = 399, bool visible = true);
    void AddVariablePicker(ui::Panel& row, std::string name, ui::LabeledEdit& field, int x, bool visible);
    void AddSubroutinePicker(ui::Panel& row, std::string name, ui::LabeledEdit& field, int x, bool visible);
    void AddColorPicker(ui::Panel& row, std::string name, ui::LabeledEdit& field, int x, bool visible);
    void AddOpenPicturePicker(ui::Panel& row, std::string name, ui::LabeledEdit& field, int x, bool visible);
    void AddSavePicturePicker(ui::Panel& row, std::string name, ui::LabeledEdit& field, int x, bool visible);

private:
    void BuildStrip(int height);
    void BuildBottom(int top, FrameNames names, const BottomLayout& layout);
    int rowCount_ = 0;
    ui::Panel* bottom_ = nullptr;
    std::vector<std::pair<std::string, Glyph>> pickers_;
};

} // namespace ix::editors
