// The dialog actions, ids 93 to 95.
#include "actions/DialogActions.h"

#include "actions/ActionFrame.h"
#include "actions/PictureDialogs.h"
#include "base/Guarded.h"
#include "boundary/HostSlots.h"
#include "gfx/codecs/FileSystem.h"

namespace ix::actions {

bool ExecCanvasColorBox(const ActionParams& p)
{
    // A cancelled dialog sets nothing, and the action still returns true; parameter 0 names the
    // host variable that receives the result.
    return base::Guarded(false, [&] {
        if (const auto colour = ShowColorDialog()) boundary::SetHostVariable(Param(p, 0), gfx::ColorText(*colour));
        return true;
    });
}

bool ExecCanvasOpenDialog(const ActionParams& p)
{
    return base::Guarded(false, [&] {
        OpenPictureSettings settings;
        const std::string_view folder = Param(p, 1);
        // An empty or missing folder leaves initialDir as OpenPictureSettings sets it.
        if (!folder.empty() && gfx::codecs::FolderExists(folder)) settings.initialDir = std::string(folder);
        settings.fileName = std::string(Param(p, 2));
        // An unreadable flag counts as false, and an unreadable filter index as 2.
        settings.alwaysAnimate = base::ReadBoolean(Param(p, 3)).value_or(false);
        settings.filterIndex = base::ReadIntegerOr(Param(p, 4), 2);
        settings.title = std::string(Param(p, 5));
        if (const auto name = ShowOpenPictureDialog(settings)) boundary::SetHostVariable(Param(p, 0), *name);
        return true;
    });
}

bool ExecCanvasSaveDialog(const ActionParams& p)
{
    return base::Guarded(false, [&] {
        // Unlike the open dialog, the save dialog takes no settings, so only parameter 0 is read.
        if (const auto name = ShowSavePictureDialog()) boundary::SetHostVariable(Param(p, 0), *name);
        return true;
    });
}

} // namespace ix::actions
