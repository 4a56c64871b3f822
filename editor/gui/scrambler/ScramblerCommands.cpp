#include "editor/gui/scrambler/ScramblerCommands.h"

#include "editor/app/CQuilletApp.h"
#include "editor/files/AppSettingsNames.h"
#include "editor/gui/common/GuiThreadPrompter.h"
#include "editor/gui/common/MessageBoxPrompter.h"
#include "editor/gui/dialogs/FolderChooser.h"
#include "editor/gui/frame/CMainFrame.h"
#include "editor/gui/scrambler/ScramblerDialog.h"
#include "editor/res/Strings.h"

#include <QEventLoop>
#include <QProgressDialog>

#include <atomic>
#include <memory>
#include <thread>

namespace quillet {

int runScramblerWithProgress(QWidget* parent, const ScramblerDialogData& data,
                             platform::Prompter& prompter) {
    QProgressDialog progress(parent);
    progress.setWindowTitle(QString::fromUtf8(text(kScramblerCaption)));
    progress.setLabelText(QString::fromStdString(textWith(kScramblerWorking, data.folder)));
    progress.setMinimumDuration(300);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setRange(0, 0);

    // The worker asks and reports through the bridge; its progress reaches the dialog as
    // queued calls, which Qt drops once the dialog is gone.
    platform::GuiThreadPrompter bridge(prompter);
    QEventLoop loop;
    std::atomic<int> count = 0;
    std::jthread worker([&](std::stop_token stop) {
        const auto report = [&progress](const platform::Progress& step) {
            QMetaObject::invokeMethod(
                &progress,
                [&progress, done = static_cast<int>(step.done),
                 total = static_cast<int>(step.total)] {
                    progress.setRange(0, total);
                    progress.setValue(done);
                },
                Qt::QueuedConnection);
        };
        const platform::WorkControl work{stop, report};
        count = runScramblerCommand(data, bridge, work);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QObject::connect(&progress, &QProgressDialog::canceled, &progress,
                     [&worker] { worker.request_stop(); });
    loop.exec();
    worker.join();
    return count;
}

void registerScramblerCommands(CMainFrame& frame, CQuilletApp& app,
                               std::function<void(std::string_view page)> openHelp,
                               ScramblerWindows windows) {
    if (!windows.askScrambler)
        windows.askScrambler = [&frame, &app, openHelp](int command) {
            MessageBoxPrompter boxes(&frame);
            ScramblerDialogHooks hooks;
            hooks.openHelp = openHelp;
            ScramblerDialogData data = openScramblerDialog(app.settings(), command);
            // Before the first use the folder the window shows is the one meant.
            if (app.settings().readString(kSettingsSection, "SCRAMBLE_FOLDER", "").empty())
                data.folder = frame.currentFolder();
            ScramblerDialog dialog(
                std::move(data), app.settings(), boxes, hooks,
                [&frame](const std::string& start) { return chooseFolder(&frame, start); }, &frame);
            return dialog.exec() == QDialog::Accepted ? std::optional(dialog.data()) : std::nullopt;
        };
    const auto run = [&frame, windows](int command) {
        const std::optional<ScramblerDialogData> data = windows.askScrambler(command);
        if (!data) return;
        MessageBoxPrompter boxes(&frame);
        platform::Prompter& prompter = windows.prompter ? *windows.prompter : boxes;
        runScramblerWithProgress(&frame, *data, prompter);
        // The grid shows the new files (or the originals back) when it shows that folder.
        if (frame.currentFolder() == data->folder) frame.runCommand(CommandId::UpdateMainWindow);
    };
    frame.commands().handle(CommandId::ScrambleFolder, [run] { run(kScrambleCommand); });
    frame.commands().handle(CommandId::DescrambleFolder, [run] { run(kDescrambleCommand); });
}

} // namespace quillet
