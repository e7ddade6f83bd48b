/*
 * Carries out the picker actions behind the dialog buttons: object, variable and subroutine
 * requests go to the host through AskInterface, while colours and picture files go to platform
 * dialogs. A picker writes into the given edit only when an answer came back, and the dialog-based
 * ones raise the form afterwards.
 */
#include "editors/Pickers.h"

#include "base/Cp1251.h"
#include "boundary/HostSlots.h"
#include "gfx/ColorText.h"
#include "gfx/codecs/FileFilters.h"
#include "ui/MessageBox.h"
#include "ui/Platform.h"

#include <optional>

namespace ix::editors {
namespace {

void PickThroughHost(boundary::InterfaceRequest request, ui::LabeledEdit& field)
{
    // The edit's current text travels with the request; no answer, or an unanswered one, leaves
    // the edit unchanged.
    std::optional<boundary::InterfaceAnswer> answer = boundary::AskInterface(request, field.Text());
    if (answer && answer->answered) field.SetText(std::move(answer->text));
}

// The system dialog's answer; one that could not be shown answers as a cancel, since the
// author can only try again.
template <class Ask>
auto DialogAnswer(Ask ask) -> decltype(ask())
{
    try {
        return ask();
    } catch (const ui::DialogUnavailable&) {
        return std::nullopt;
    }
}

} // namespace

void PickObject(ui::LabeledEdit& field) { PickThroughHost(boundary::InterfaceRequest::PickObject, field); }

void PickVariable(ui::LabeledEdit& field) { PickThroughHost(boundary::InterfaceRequest::PickVariable, field); }

void ShowSubroutineList(ui::LabeledEdit& field)
{
    const auto answer = boundary::AskInterface(boundary::InterfaceRequest::SubroutineList, field.Text());
    // No answer at all shows nothing; an answered non-empty text is shown after a fixed prefix and
    // two carriage returns, otherwise a second fixed text is shown, with only the fixed texts
    // converted from UTF-8 to code page 1251.
    if (!answer) return;
    if (answer->answered && !answer->text.empty())
        ui::ShowMessage(base::Utf8ToCp1251("Список подпрограмм") + "\r\r" + answer->text);
    else
        ui::ShowMessage(base::Utf8ToCp1251("Подпрограммы отсутствуют"));
}

void PickColor(ui::Form& form, ColorDialogState& dialog, ui::LabeledEdit& field)
{
    ui::ColorDialogRequest request;
    // The dialog opens on the colour last chosen and edits the form's custom colours in place
    // through the pointer.
    request.initial = dialog.color;
    request.customColors = &dialog.customColors;
    const std::optional<gfx::Color> chosen = DialogAnswer([&] { return ui::ThePlatform().ChooseColor(request); });
    if (chosen) {
        // Only a chosen colour updates the remembered colour and the edit; the window is raised
        // either way.
        dialog.color = *chosen;
        field.SetText(gfx::ColorText(*chosen));
    }
    form.BringWindowToTop();
}

void PickOpenPicture(ui::Form& form, ui::LabeledEdit& field, const std::string& filter)
{
    ui::FileDialogRequest request;
    request.kind = ui::FileDialogKind::Open;
    request.filter = filter;
    request.preview = true;
    const std::optional<ui::FileDialogResult> chosen =
        DialogAnswer([&] { return ui::ThePlatform().ChooseFile(request); });
    if (chosen) field.SetText(chosen->fileName);
    form.BringWindowToTop();
}

const std::string& SaveFilter()
{
    // Built once from the save formats; SaveExtension maps the same filter indexes to extensions.
    static const std::string filter = gfx::codecs::FilterText(gfx::codecs::SavePictureFilters());
    return filter;
}

std::string_view SaveExtension(int filterIndex) { return gfx::codecs::SaveFilterExtension(filterIndex); }

void PickSavePicture(ui::Form& form, ui::LabeledEdit& field)
{
    ui::FileDialogRequest request;
    request.kind = ui::FileDialogKind::Save;
    request.filter = SaveFilter();
    request.preview = true;
    const std::optional<ui::FileDialogResult> chosen =
        DialogAnswer([&] { return ui::ThePlatform().ChooseFile(request); });
    // The saved name carries the chosen format, which the host's scripts rely on.
    if (chosen) field.SetText(gfx::codecs::NameWithSaveExtension(chosen->fileName, chosen->filterIndex));
    form.BringWindowToTop();
}

} // namespace ix::editors
