/*
 * Runs one action editor over the host's parameter array. Add fills one dialog field per parameter
 * in order and records each text field's text as filled; Run then checks the field count against
 * the catalogue, shows the form modally and, on OK, writes every field back. Changes to list and
 * number fields are tracked in changed_ only while the form is shown, and text fields are compared
 * with filled_, so an untouched field returns its parameter unchanged. Captions pass from UTF-8 to
 * Windows-1251 before any localization lookup.
 */
#include "editors/EditorSession.h"

#include "base/Cp1251.h"
#include "boundary/Catalogue.h"
#include "boundary/HostString.h"
#include "boundary/Localization.h"
#include "ui/GradientLabel.h"

#include <climits>

namespace ix::editors {

std::string Text1251(std::string_view utf8) { return base::Utf8ToCp1251(utf8); }

std::string Localized(std::string_view key, std::string_view defaultUtf8)
{
    return boundary::LocalizedText(key, Text1251(defaultUtf8));
}

std::optional<int> DigitsValue(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Once the value passes INT_MAX it stops growing, so at most INT_MAX * 10 + 9 is held in
        // the long long; "99999999999" gives INT_MAX, while "-3" and "" give nothing.
        if (value <= INT_MAX) value = value * 10 + (c - '0');
    }
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

EditorSession::EditorSession(EditorParams params, ParameterForm& form) : params_(params), form_(form) {}

std::string EditorSession::Parameter(std::size_t index) const
{
    // An index past the array reads empty, so a spec with more fields than parameters still fills;
    // Run then refuses to write.
    return index < params_.size() ? boundary::HostStringText(params_[index]) : std::string();
}

void EditorSession::SetCaptionText(ui::Control& target, const Field& field)
{
    const std::string_view text = DefaultCaption(field);
    target.SetCaption(field.key.empty() ? Text1251(text) : Localized(field.key, text));
}

void EditorSession::Add(const Field& field)
{
    switch (field.kind) {
    case FieldKind::None: return;
    case FieldKind::Canvas:
    case FieldKind::CanvasBare:
    case FieldKind::Text: AddText(field); break;
    case FieldKind::List: AddList(field); break;
    case FieldKind::Number: AddNumber(field); break;
    }
    // A negative x keeps the place the dialog gave; otherwise the control and its label move
    // together to x, as .At(200) does.
    if (field.x >= 0) {
        form_.Named(field.control).SetLeft(field.x);
        if (!field.label.empty()) form_.Named(field.label).SetLeft(field.x);
    }
    // Pushed after filling, so inside the Add helpers fields_.size() is this field's parameter
    // index.
    fields_.push_back(field);
}

void EditorSession::AddText(const Field& f)
{
    ui::LabeledEdit& edit = form_.Edit(f.control);
    if (ui::Label* label = edit.EditLabel()) SetCaptionText(*label, f);
    edit.SetText(Parameter(fields_.size()));
    filled_.resize(fields_.size() + 1);
    // The text is read back after SetText, so a text the edit cut to its length limit still
    // compares equal when left untouched.
    filled_[fields_.size()] = edit.Text();
    edit.Show();
    ForEachWord(f.pickers, [this](std::string_view button) { Show(button); });
}

void EditorSession::AddList(const Field& f)
{
    ui::Label& caption = form_.Caption(f.label);
    SetCaptionText(caption, f);
    caption.Show();
    ui::ComboBox& combo = form_.Combo(f.control);
    combo.ClearItems();
    for (std::string_view item : f.items) combo.AddItem(std::string(item));
    const std::string parameter = Parameter(fields_.size());
    int index = combo.IndexOf(parameter);
    // Two lists also take the lower-case spelling of "True" and "False" that scripts write.
    if (index < 0 && f.lowerCaseTrueFalse) {
        if (parameter == "true") index = combo.IndexOf("True");
        if (parameter == "false") index = combo.IndexOf("False");
    }
    combo.SetItemIndex(index);
    combo.Show();
}

void EditorSession::AddNumber(const Field& f)
{
    ui::Label& caption = form_.Caption(f.label);
    SetCaptionText(caption, f);
    caption.Show();
    const NumberSpec& spec = f.number;
    ui::SpinEdit& spin = form_.Spin(f.control);
    spin.SetRange(spec.min, spec.max);
    spin.SetMaxLength(spec.maxLength);
    // The start value is set first, so it remains whenever the parameter is unreadable and there
    // is no Else value.
    spin.SetValue(spec.start);
    std::optional<int> shown = DigitsValue(Parameter(fields_.size()));
    // Comparing the optional with 0 holds only when it holds 0, so with rule P a stored "0" falls
    // through to the Else value.
    if (spec.rule == NumberRule::P && shown == 0) shown.reset();
    if (shown)
        spin.SetValue(*shown);
    else if (spec.otherwise)
        spin.SetValue(*spec.otherwise);
    spin.Show();
}

void EditorSession::Show(std::string_view control) { form_.Named(control).Show(); }
void EditorSession::Hide(std::string_view control) { form_.Named(control).Hide(); }
void EditorSession::HideAll(std::string_view controls)
{
    ForEachWord(controls, [this](std::string_view control) { Hide(control); });
}

bool EditorSession::Run(std::int32_t id, std::string_view descriptionKey, std::string_view descriptionUtf8)
{
    const boundary::CatalogueRow* row = boundary::CatalogueAction(id);
    // Each parameter is shown in exactly one field; an editor that disagrees with the
    // catalogue would write the wrong strings, so it edits nothing.
    if (row == nullptr || fields_.size() != params_.size()) return false;

    form_.SetCaption(row->name);
    form_.Named("LabelCommand").SetCaption(row->name);
    // 10 pixels per byte of the name: a 12-byte name gives width 120.
    form_.Named("GradientLabel").SetWidth(10 * static_cast<int>(row->name.size()));
    form_.Named("LabelInfo").SetCaption(Localized(descriptionKey, descriptionUtf8));

    // Watching starts only after every Add, so the values set while filling are never taken for
    // the author's changes.
    WatchChanges();
    const ui::ModalResult result = form_.ShowModal();
    // The handlers capture this session, so they are dropped before the writes and before the
    // session ends.
    StopWatching();
    if (result != ui::ModalResult::Ok) return false;

    bool stored = true;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // A block the allocator refuses leaves that parameter as it was; the author is
        // then told the edit failed rather than that it was stored.
        stored = boundary::SetHostString(params_[i], WrittenText(i)) && stored;
    }
    return stored;
}

void EditorSession::WatchChanges()
{
    changed_.assign(fields_.size(), 0);
    // Gives filled_ a slot for every field, since AddText grew it only up to the last text field.
    filled_.resize(fields_.size());
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const auto mark = [this, i](ui::Control&) { changed_[i] = 1; };
        if (fields_[i].kind == FieldKind::List) form_.Combo(fields_[i].control).onChange = mark;
        if (fields_[i].kind == FieldKind::Number) form_.Spin(fields_[i].control).onChange = mark;
    }
}

void EditorSession::StopWatching()
{
    for (const Field& f : fields_) {
        if (f.kind == FieldKind::List) form_.Combo(f.control).onChange = nullptr;
        if (f.kind == FieldKind::Number) form_.Spin(f.control).onChange = nullptr;
    }
}

std::string EditorSession::WrittenText(std::size_t index)
{
    const Field& f = fields_[index];
    switch (f.kind) {
    case FieldKind::None: return {};
    case FieldKind::Canvas:
    case FieldKind::CanvasBare:
    case FieldKind::Text: {
        // The field may have cut what it was given (a length limit); left alone, it gives
        // the parameter back whole.
        std::string text = form_.Edit(f.control).Text();
        return text == filled_[index] ? Parameter(index) : text;
    }
    case FieldKind::List:
        // An untouched list returns the parameter, even one that matched no item or a lower-case
        // "true".
        if (!changed_[index]) return Parameter(index);
        return form_.Combo(f.control).Text();
    case FieldKind::Number: {
        if (!changed_[index]) return Parameter(index);
        ui::SpinEdit& spin = form_.Spin(f.control);
        spin.Commit();
        return std::to_string(spin.Value());
    }
    }
    return {};
}

} // namespace ix::editors
