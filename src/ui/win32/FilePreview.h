// FilePreview: the picture preview beside the file list of the open and save dialogs.
//
// The dialog gets a child template (built in memory) that places the system's controls
// (stc32) on the left and a picture frame on the right; the hook fills the frame with a
// thumbnail of the selected file, read by our codecs and scaled to fit on white. With
// `animate`, a file of several frames (an animated GIF) plays in the frame on a timer.
// A file no codec reads, or a folder, leaves the frame empty.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <memory>
#include <vector>

namespace ix::ui::win32 {

// The control id of the preview frame in the child dialog, and the animation timer's id.
inline constexpr int kPreviewFrameId = 0x5A01;
inline constexpr UINT_PTR kPreviewTimerId = 0x5A02;

class FilePreview {
public:
    explicit FilePreview(bool animate);
    ~FilePreview();
    FilePreview(const FilePreview&) = delete;
    FilePreview& operator=(const FilePreview&) = delete;

    // Sets up `ofn` to use the preview: the template, the hook and this object.
    void Attach(OPENFILENAMEW& ofn);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace ix::ui::win32
