/*
 * Builds the shared frame of every parameter dialog and the helpers that place rows, fields and
 * picker buttons in it. The constructor sets the window up and lays out the left strip and bottom
 * panel; derived classes then add rows through the protected helpers and call FinishLayout last.
 * Each picker button is recorded with its glyph for PickerKind, and its click handler calls the
 * matching Pickers function on the edit it was wired to.
 */
#include "editors/ParameterForm.h"

#include "editors/Glyphs.h"
#include "editors/Pickers.h"
#include "ui/Button.h"
#include "ui/GradientLabel.h"
#include "ui/Image.h"
#include "ui/LinkLabel.h"
#include "ui/Shape.h"

#include <stdexcept>

namespace ix::editors {
namespace {

// Colours of the description box: a pale fill with wine-red text; the grey also draws the strip
// frame, the row rules and the box outline.
constexpr gfx::Color kInfoFill = gfx::Color::FromRgb(255, 255, 225);
constexpr gfx::Color kInfoText = gfx::Color::FromRgb(128, 0, 64);
constexpr gfx::Color kLineGrey = gfx::Color::FromRgb(160, 160, 160);
constexpr std::string_view kMakerUrl = "https://ixcanvas.example.org";

// Every label and edit here uses Arial; only height and colour vary, black unless given.
ui::Font Arial(int height, gfx::Color color = gfx::colors::Black)
{
    ui::Font f;
    f.name = "Arial";
    f.height = height;
    f.color = color;
    return f;
}

template <class T>
T& Typed(ui::Form& form, std::string_view name)
{
    // Turns a null from FindAs into an exception carrying the name, so callers always get a
    // reference.
    T* control = form.FindAs<T>(name);
    if (control == nullptr) throw std::logic_error("dialog has no control " + std::string(name));
    return *control;
}

// Fill and pen share the grey, so the rectangle reads as a solid rule of the given thickness.
void AddLine(ui::Control& parent, int left, int top, int width, int height)
{
    auto& line = parent.Add<ui::Shape>({});
    line.SetBounds(left, top, width, height);
    line.SetColor(kLineGrey);
    line.SetPenColor(kLineGrey);
    line.SetPenWidth(0);
}

} // namespace

ParameterForm::ParameterForm(std::string className, int width, int height, int bottomTop, FrameNames names,
                             const BottomLayout& bottom)
    : ui::Form(className, className)
{
    SetBorder(ui::BorderStyle::Dialog);
    SetPlacement(ui::FormPosition::ScreenCenter);
    SetColor(ui::kButtonFace);
    SetCaption("Action Properties");
    SetClientSize({width, height});
    // The strip and bottom panel are added before the derived class adds its rows; FinishLayout
    // later moves the panel after them.
    BuildStrip(height);
    BuildBottom(bottomTop, names, bottom);
}

void ParameterForm::BuildStrip(int height)
{
    // At height 336 the frame is 336 - 16 = 320 high; at a taller 400 it is 400 - 14 = 386.
    const int frameHeight = height > 336 ? height - 14 : height - 16;
    auto& frame = Add<ui::Shape>("Shape1");
    frame.SetBounds(8, 8, 80, frameHeight);
    frame.SetPenColor(kLineGrey);
    frame.SetBrushClear(true);
    auto& picture = Add<ui::Image>("Image1");
    // The 316-high picture starts at frameHeight - 310 and ends at frameHeight + 6, inside the
    // frame running from y 8 to frameHeight + 8; with 320 it spans y 10 to 326.
    picture.SetBounds(10, frameHeight - 310, 76, 316);
    picture.SetPicture(StripPicture());
}

void ParameterForm::BuildBottom(int top, FrameNames names, const BottomLayout& layout)
{
    auto& panel = Add<ui::Panel>(std::string(names.panel));
    bottom_ = &panel;
    panel.SetBevelOuter(ui::Bevel::None);
    panel.SetBounds(layout.left, top, layout.width, layout.height);

    // The wine-red name band, with LabelCommand laid transparently over it for the action name.
    auto& band = panel.Add<ui::GradientLabel>("GradientLabel");
    band.SetBounds(3, 0, 145, 25);
    band.SetStartColor(gfx::Color::FromRgb(128, 0, 64));
    band.SetBorderColor(ui::kButtonFace);
    auto& command = panel.Add<ui::Label>("LabelCommand");
    command.SetPosition({9, 3});
    command.SetTransparent(true);
    command.SetFont(Arial(15, gfx::Color::FromRgb(255, 255, 225)));

    // The description box is a filled shape, and LabelInfo is a separate transparent word-wrapping
    // label inset 6 px right and 2 px down from it.
    auto& box = panel.Add<ui::Shape>("Shape2");
    box.SetBounds(3, 24, layout.infoWidth, layout.infoHeight);
    box.SetColor(kInfoFill);
    box.SetPenColor(kLineGrey);
    auto& info = panel.Add<ui::Label>("LabelInfo");
    info.SetAutoSize(false);
    info.SetWordWrap(true);
    info.SetTransparent(true);
    info.SetBounds(9, 26, layout.labelWidth, layout.labelHeight);
    info.SetFont(Arial(13, kInfoText));

    auto& link = panel.Add<ui::LinkLabel>("LinkLabel1");
    link.SetPosition({layout.linkLeft, layout.linkTop});
    link.SetUrl(std::string(kMakerUrl));
    link.SetCaption(kMakerUrl);
    auto& logo = panel.Add<ui::Image>("Image2");
    logo.SetBounds(16, layout.logoTop, 32, 32);
    logo.SetPicture(LogoPicture());

    // The button names come from FrameNames, so classes built with kNumberFrameNames get btnOK and
    // btnCancel inside pnl3.
    auto& ok = panel.Add<ui::Button>(std::string(names.ok));
    ok.SetBounds(layout.okLeft, layout.buttonTop, 75, 25);
    ok.SetCaption("OK");
    ok.SetDefault(true);
    ok.SetModalResultValue(ui::ModalResult::Ok);
    auto& cancel = panel.Add<ui::Button>(std::string(names.cancel));
    cancel.SetBounds(layout.cancelLeft, layout.buttonTop, 75, 25);
    cancel.SetCaption("Cancel");
    cancel.SetDefault(true);
    cancel.SetModalResultValue(ui::ModalResult::Cancel);
}

ui::LabeledEdit& ParameterForm::Edit(std::string_view name) { return Typed<ui::LabeledEdit>(*this, name); }
ui::ComboBox& ParameterForm::Combo(std::string_view name) { return Typed<ui::ComboBox>(*this, name); }
ui::SpinEdit& ParameterForm::Spin(std::string_view name) { return Typed<ui::SpinEdit>(*this, name); }
ui::Label& ParameterForm::Caption(std::string_view name) { return Typed<ui::Label>(*this, name); }
ui::Control& ParameterForm::Named(std::string_view name) { return Typed<ui::Control>(*this, name); }

ui::Panel& ParameterForm::AddRow(int y, int height, int x, int width)
{
    // Rows are named Row1, Row2 and so on in creation order, since the counter is pre-incremented.
    auto& row = Add<ui::Panel>("Row" + std::to_string(++rowCount_));
    row.SetBevelOuter(ui::Bevel::None);
    row.SetBounds(x, y, width, height);
    auto& band = row.Add<ui::GradientLabel>({});
    // The sky-blue band is capped at 329 px: a 430-wide row gets 329, a 300-wide one gets 298.
    band.SetBounds(2, 2, width < 331 ? width - 2 : 329, 20);
    band.SetStartColor(ui::kSkyBlue);
    band.SetEndColor(ui::kButtonFace);
    band.SetBorderColor(ui::kButtonFace);
    band.SetRadius(0);
    // Grey rules along the top and left edges and under the 20-high band, at y 22.
    AddLine(row, 0, 0, width, 2);
    AddLine(row, 0, 0, 2, height);
    AddLine(row, 2, 22, width - 2, 1);
    return row;
}

void ParameterForm::FinishLayout()
{
    if (bottom_ != nullptr) bottom_->BringToFront();
}

std::optional<Glyph> ParameterForm::PickerKind(std::string_view name) const
{
    // Linear search over the buttons recorded by AddButton; with duplicate names the first
    // recorded wins.
    for (const auto& [button, glyph] : pickers_)
        if (button == name) return glyph;
    return std::nullopt;
}

void ParameterForm::AddCanvasRow(int y)
{
    auto& row = AddRow(y);
    AddObjectPicker(row, "Kn1", AddTextField(row, "LEdit1"));
}

void ParameterForm::AddColourRow(int y, std::string edit, std::string variableButton, std::string colourButton,
                                 bool visible)
{
    auto& row = AddRow(y);
    auto& field = AddTextField(row, std::move(edit));
    // Both buttons act on the same edit and take `visible`, so a hidden colour row hides its
    // pickers while the edit itself stays visible.
    AddVariablePicker(row, std::move(variableButton), field, 399, visible);
    AddColorPicker(row, std::move(colourButton), field, 367, visible);
}

ui::LabeledEdit& ParameterForm::AddTextField(ui::Panel& row, std::string name, int width, int x)
{
    auto& edit = row.Add<ui::LabeledEdit>(std::move(name));
    edit.SetBounds(x, 20, width, 23);
    edit.SetFont(Arial(13));
    if (ui::Label* label = edit.EditLabel()) {
        label->SetFont(Arial(13));
        label->SetTransparent(true);
    }
    return edit;
}

ui::Label& ParameterForm::AddCaption(ui::Panel& row, std::string name, int x, bool visible)
{
    auto& label = row.Add<ui::Label>(std::move(name));
    label.SetPosition({x, 2});
    label.SetFont(Arial(13));
    label.SetTransparent(true);
    label.SetVisible(visible);
    return label;
}

ui::ComboBox& ParameterForm::AddList(ui::Panel& row, std::string name, int x, int width, bool visible)
{
    auto& list = row.Add<ui::ComboBox>(std::move(name));
    list.SetBounds(x, 20, width, 21);
    list.SetVisible(visible);
    return list;
}

ui::SpinEdit& ParameterForm::AddSpin(ui::Panel& row, std::string name, int x, int width, int min, int max, int value,
                                     int maxLength, bool visible)
{
    auto& spin = row.Add<ui::SpinEdit>(std::move(name));
    spin.SetBounds(x, 20, width, 22);
    spin.SetRange(min, max);
    spin.SetMaxLength(maxLength);
    spin.SetValue(value);
    spin.SetVisible(visible);
    return spin;
}

ui::SpeedButton& ParameterForm::AddButton(ui::Panel& row, std::string name, int x, bool visible, Glyph glyph)
{
    // The name is copied into pickers_ before it is moved into the control, so this order must
    // stay.
    pickers_.emplace_back(name, glyph);
    auto& button = row.Add<ui::SpeedButton>(std::move(name));
    button.SetBounds(x, 18, 26, 24);
    button.SetVisible(visible);
    button.SetGlyph(GlyphPicture(glyph));
    return button;
}

void ParameterForm::AddObjectPicker(ui::Panel& row, std::string name, ui::LabeledEdit& field, int x, bool visible)
{
    // The handler keeps a reference to field, so the button always writes to the edit it was built
    // with.
    AddButton(row, std::move(name), x, visible, Glyph::Object).onClick = [&field](ui::Control&) { PickObject(field); };
}

void ParameterForm::AddVariablePicker(ui::Panel& row, std::string name, ui::LabeledEdit& field, int x, bool visible)
{
    AddButton(row, std::move(name), x, visible, Glyph::Variable).onClick = [&field](ui::Control&) {
        PickVariable(field);
    };
}

void ParameterForm::AddSubroutinePicker(ui::Panel& row, std::string name, ui::LabeledEdit& field, int x, bool visible)
{
    AddButton(row, std::move(name), x, visible, Glyph::Subroutines).onClick = [&field](ui::Control&) {
        ShowSubroutineList(field);
    };
}

void ParameterForm::AddColorPicker(ui::Panel& row, std::string name, ui::LabeledEdit& field, int x, bool visible)
{
    // The form is captured so the handler reads colorDialog at click time, sharing one colour
    // state across all colour pickers of the form.
    AddButton(row, std::move(name), x, visible, Glyph::Colour).onClick = [this, &field](ui::Control&) {
        PickColor(*this, colorDialog, field);
    };
}

void ParameterForm::AddOpenPicturePicker(ui::Panel& row, std::string name, ui::LabeledEdit& field, int x, bool visible)
{
    // openFilter is read when clicked, not when wired, so an editor may replace it after the rows
    // are built.
    AddButton(row, std::move(name), x, visible, Glyph::Open).onClick = [this, &field](ui::Control&) {
        PickOpenPicture(*this, field, openFilter);
    };
}

void ParameterForm::AddSavePicturePicker(ui::Panel& row, std::string name, ui::LabeledEdit& field, int x, bool visible)
{
    AddButton(row, std::move(name), x, visible, Glyph::Save).onClick = [this, &field](ui::Control&) {
        PickSavePicture(*this, field);
    };
}

} // namespace ix::editors
