/*
 * Runs the ExportVideo command on the main window's document. The show is saved when needed, the
 * dialog collects the choices, and they are copied into a request for orvane::exportShowVideo,
 * which runs on the worker that runWithProgress drives. Errors from saving or from the export
 * reach the user through one prompter. VideoExportWindows can replace the dialog run, the file
 * chooser and the prompter.
 */
#include "editor/gui/publish/VideoExportCommands.h"

#include "editor/doc/CQuilletDoc.h"
#include "editor/gui/common/MessageBoxPrompter.h"
#include "editor/gui/common/QtText.h"
#include "editor/gui/common/WorkerProgress.h"
#include "editor/gui/frame/CMainFrame.h"
#include "editor/model/CShowProject.h"
#include "player/gui/VideoExport.h"

#include <cmath>
#include <filesystem>

namespace quillet {
namespace {

void exportVideo(CMainFrame& frame, const VideoExportWindows& windows) {
    CQuilletDoc& doc = frame.document();
    MessageBoxPrompter boxes(&frame);
    // The message boxes are the default; a prompter given in windows replaces them for every
    // message of this run.
    platform::Prompter& prompter = windows.prompter ? *windows.prompter : boxes;
    // The video is made from the show file: a changed show is saved first, as for presenting.
    if (doc.show().isModified() || doc.show().boundPath().empty()) {
        const platform::Result saved = doc.save();
        if (saved.failed()) prompter.showMessage(saved.message(), platform::MessageKind::Error);
        // When the save does not succeed, the command stops before the dialog. A message is shown
        // only when the save reports a failure.
        if (!saved) return;
    }
    const std::string show = doc.show().boundPath();
    const ShowSettings& settings = doc.show().settings();
    std::filesystem::path offered(show);
    // The offered file is the show file with its extension swapped, e.g. "a/trip.x" becomes
    // "a/trip.webm". The dialog fits this to the chosen format.
    offered.replace_extension(".webm");
    VideoExportDialog dialog(&frame, settings.width, settings.height, offered.string(),
                             windows.chooseFile);
    const bool accepted =
        windows.runDialog ? windows.runDialog(dialog) : dialog.exec() == QDialog::Accepted;
    if (!accepted) return;
    const VideoExportChoice choice = dialog.choice();
    orvane::VideoExportRequest request;
    request.show = show;
    request.output = choice.output;
    request.width = choice.width;
    request.height = choice.height;
    request.fps = choice.fps;
    request.format = choice.format;
    request.password = choice.password;

    platform::Result result;
    const QString label = qtextWith(kVideoProgress, request.output);
    runWithProgress(
        &frame, label, prompter,
        [&](platform::Prompter&, const platform::WorkControl& work) {
            // The worker writes result through the reference. It is read only after
            // runWithProgress has returned.
            result = orvane::exportShowVideo(request, work);
        },
        [label](std::size_t done, std::size_t total, double seconds) {
            // With no frame done yet, or all frames done, there is nothing to extrapolate from, so
            // the bare label is shown.
            if (done == 0 || total <= done) return label;
            // The time left assumes an even rate. For example, 40 of 100 frames in 20 seconds
            // gives 20 * 60 / 40 = 30 seconds, which is rounded for the text.
            const double left =
                seconds * static_cast<double>(total - done) / static_cast<double>(done);
            return qtextWith(kVideoTimeLeft,
                             {label.toStdString(), std::to_string(std::lround(left))});
        });
    if (result.failed()) prompter.showMessage(result.message(), platform::MessageKind::Error);
}

} // namespace

void registerVideoExportCommands(CMainFrame& frame, VideoExportWindows windows) {
    // windows is copied into the handler, so its hooks stay valid for as long as the command is
    // registered. The frame is captured by reference and must outlive its own command registry.
    frame.commands().handle(CommandId::ExportVideo,
                            [&frame, windows] { exportVideo(frame, windows); });
}

} // namespace quillet
