/*
 * Fills the platform's colour and file dialog requests for the dialog actions and hands them to
 * the platform, returning nothing when a dialog is cancelled. Both filter strings are built once
 * and reused.
 */
#include "actions/PictureDialogs.h"

#include "gfx/codecs/FileFilters.h"
#include "ui/Dialogs.h"
#include "ui/Platform.h"

#include <iterator>

namespace ix::actions {

const std::string& OpenPictureFilter()
{
    // The string is built on the first call and kept; every later call returns the same object.
    static const std::string filter = gfx::codecs::FilterText(gfx::codecs::OpenPictureFilters());
    return filter;
}

const std::string& SavePictureFilter()
{
    static const std::string filter = gfx::codecs::FilterText(gfx::codecs::SavePictureFilters());
    return filter;
}

std::string_view SaveFilterExtension(int index) { return gfx::codecs::SaveFilterExtension(index); }

std::optional<gfx::Color> ShowColorDialog()
{
    ui::ColorDialogRequest request;
    // The colour dialog always starts on black, whatever colour was chosen before.
    request.initial = gfx::colors::Black;
    return ui::ThePlatform().ChooseColor(request);
}

std::optional<std::string> ShowOpenPictureDialog(const OpenPictureSettings& settings)
{
    ui::FileDialogRequest request;
    request.kind = ui::FileDialogKind::Open;
    request.title = settings.title;
    request.initialDir = settings.initialDir;
    request.fileName = settings.fileName;
    request.filter = OpenPictureFilter();
    // The caller's index is 1-based; the default of 2 is the "All Files (*.*)" filter.
    request.filterIndex = settings.filterIndex;
    request.preview = true;
    request.alwaysAnimate = settings.alwaysAnimate;
    auto result = ui::ThePlatform().ChooseFile(request);
    if (!result) return std::nullopt;
    return std::move(result->fileName);
}

std::optional<std::string> ShowSavePictureDialog()
{
    ui::FileDialogRequest request;
    request.kind = ui::FileDialogKind::Save;
    request.filter = SavePictureFilter();
    // Preselects the first save filter (1-based); the filter the user finally picks decides the
    // extension added.
    request.filterIndex = 1;
    request.preview = true;
    auto result = ui::ThePlatform().ChooseFile(request);
    // A cancelled dialog gives nothing, and no extension work is done.
    if (!result) return std::nullopt;
    // The save dialog only names the file; the file actions take the format from the last
    // extension, which the chosen filter's is unless the name already ends in it.
    return gfx::codecs::NameWithSaveExtension(std::move(result->fileName), result->filterIndex);
}

} // namespace ix::actions
