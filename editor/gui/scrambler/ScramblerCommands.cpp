/*
 * Registers the scramble and descramble commands on the main window and runs their work behind a
 * progress dialog. Each handler asks for the dialog's data, then runs the work with it. It
 * refreshes the main window afterwards when the folder worked on is the one it currently shows.
 * The dialog step can be replaced through ScramblerWindows; by default it builds and runs a
 * ScramblerDialog.
 */
#include "editor/gui/scrambler/ScramblerCommands.h"

#include "editor/app/CQuilletApp.h"
#include "editor/gui/common/MessageBoxPrompter.h"
#include "editor/gui/common/QtText.h"
#include "editor/gui/common/WorkerProgress.h"
#include "editor/gui/dialogs/FolderChooser.h"
#include "editor/gui/frame/CMainFrame.h"
#include "editor/gui/scrambler/ScramblerDialog.h"
#include "editor/res/Strings.h"

namespace quillet {

int runScramblerWithProgress(QWidget* parent, const ScramblerDialogData& data,
                             platform::Prompter& prompter) {
    // The worker lambda writes `count` through its reference capture; the value is returned after
    // runWithProgress comes back.
    int count = 0;
    runWithProgress(parent, qtextWith(kScramblerWorking, data.folder), prompter,
                    [&](platform::Prompter& asker, const platform::WorkControl& work) {
                        count = runScramblerCommand(data, asker, work);
                    });
    return count;
}

void registerScramblerCommands(CMainFrame& frame, CQuilletApp& app,
                               std::function<void(std::string_view page)> openHelp,
                               ScramblerWindows windows) {
    // The default dialog step is installed only when the caller gave none; it captures `openHelp`
    // by value and `frame` and `app` by reference.
    if (!windows.askScrambler)
        windows.askScrambler = [&frame, &app, openHelp](int command) {
            MessageBoxPrompter boxes(&frame);
            ScramblerDialogHooks hooks;
            hooks.openHelp = openHelp;
            ScramblerDialogData data =
                openScramblerDialog(app.settings(), command, frame.currentFolder());
            ScramblerDialog dialog(
                std::move(data), app.settings(), boxes, hooks,
                [&frame](const std::string& start) { return chooseFolder(&frame, start); }, &frame);
            // The dialog's data is returned only when the dialog was accepted; Cancel, or an OK
            // that ended in rejection, gives nullopt.
            return dialog.exec() == QDialog::Accepted ? std::optional(dialog.data()) : std::nullopt;
        };
    // `run` holds its own copy of `windows`, including the default askScrambler set above, so both
    // handlers keep working after this function returns.
    const auto run = [&frame, windows](int command) {
        const std::optional<ScramblerDialogData> data = windows.askScrambler(command);
        if (!data) return;
        MessageBoxPrompter boxes(&frame);
        platform::Prompter& prompter = windows.prompter ? *windows.prompter : boxes;
        // The returned count is not used here.
        runScramblerWithProgress(&frame, *data, prompter);
        // The grid shows the new files (or the originals back) when it shows that folder.
        if (frame.currentFolder() == data->folder) frame.runCommand(CommandId::UpdateMainWindow);
    };
    // Both commands share `run` and differ only in the command value, which openScramblerDialog
    // uses to preset the direction.
    frame.commands().handle(CommandId::ScrambleFolder, [run] { run(kScrambleCommand); });
    frame.commands().handle(CommandId::DescrambleFolder, [run] { run(kDescrambleCommand); });
}

} // namespace quillet
