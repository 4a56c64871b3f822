// "Export as Video..." (show mode only): the show is saved first, as before presenting it; the
// dialog chooses format, size, rate, file and the password of scrambled pictures; the video is
// then drawn and encoded on a worker behind a progress dialog with the time left and Cancel
// (which leaves no file).
#pragma once

#include "editor/gui/publish/VideoExportDialog.h"

#include <functional>

namespace platform {
class Prompter;
} // namespace platform

namespace quillet {

class CMainFrame;

struct VideoExportWindows {
    // Runs the dialog (exec() when empty); true when it ended with OK.
    std::function<bool(VideoExportDialog& dialog)> runDialog;
    // Replaces the dialog's file chooser.
    std::function<std::optional<std::string>(const std::string&)> chooseFile;
    // Messages (message boxes when nullptr).
    platform::Prompter* prompter = nullptr;
};

void registerVideoExportCommands(CMainFrame& frame, VideoExportWindows windows = {});

} // namespace quillet
