/*
 * Wires the web show command into the main window. Registration fills in any assistant hook the
 * caller left empty and installs a handler that reads the document and settings into the
 * assistant's starting state and runs the assistant. Only after Finish does it store the finished
 * values, export the pages on a worker behind a progress dialog, and open the index page. The
 * prompter and launcher fall back to message boxes and a desktop launcher that live only for one
 * run of the command.
 */
#include "editor/gui/publish/WebShowCommands.h"

#include "editor/app/CQuilletApp.h"
#include "editor/doc/CQuilletDoc.h"
#include "editor/gui/common/MessageBoxPrompter.h"
#include "editor/gui/common/QtText.h"
#include "editor/gui/frame/CMainFrame.h"
#include "editor/model/CShowProject.h"
#include "editor/publish/WebAssistantRules.h"
#include "editor/publish/WebImageList.h"
#include "editor/publish/WebShowExport.h"
#include "platform/ini/SettingsStore.h"
#include "platform/system/Launcher.h"

namespace quillet {

namespace {

void createWebShow(CMainFrame& frame, CQuilletApp& app, const PublishWindows& windows) {
    CQuilletDoc& doc = frame.document();
    MessageBoxPrompter boxes(&frame);
    // `boxes` is a local, so this reference is valid only inside this call; the same holds for
    // `desktop` below.
    platform::Prompter& prompter = windows.prompter ? *windows.prompter : boxes;
    platform::DesktopLauncher desktop;
    platform::Launcher& launcher = windows.launcher ? *windows.launcher : desktop;

    // The description starts as "Show Prolog" and keeps that even when the assistant is
    // cancelled.
    if (doc.webDescription().empty()) doc.setWebDescription(std::string(kDefaultShowDescription));
    // The starting state combines the settings, the description (never empty at this point), the
    // show's folder and the image list built from the show.
    WebAssistantState state =
        startWebAssistant(app.settings(), doc.webDescription(), doc.show().showFolder(),
                          buildWebImageList(doc.show()));

    WebAssistant assistant(std::move(state), app.settings(), prompter, launcher,
                           windows.assistantHooks, &frame);
    // A caller-supplied runAssistant replaces the modal exec(); either way, true must mean the
    // assistant ended with Finish.
    const bool finished = windows.runAssistant ? windows.runAssistant(assistant)
                                               : assistant.exec() == QDialog::Accepted;
    if (!finished) return; // nothing stored, nothing generated

    const WebAssistantState& done = assistant.state();
    std::vector<WebImageEntry> exported = finishWebAssistant(done, app.settings());
    // The description is written back only on Finish; a cancelled run keeps whatever the document
    // held after the default above.
    doc.setWebDescription(done.description);

    const WebShowExportRequest request =
        webAssistantExportRequest(done, std::move(exported), webTemplateFolders(app));
    WebShowExportResult result;
    // The worker reads and writes the settings file through a store object of its own.
    platform::SettingsStore workerSettings = app.settings();
    // The worker asks its questions through `bridge`, not `prompter`, and writes into the local
    // `result` that the checks below read.
    runWithProgress(&frame, qtextWith(kWebAsstGenerating, done.settings.folder), prompter,
                    [&](platform::Prompter& bridge, const platform::WorkControl& work) {
                        result = exportWebShow(request, workerSettings, bridge, work);
                    });
    if (result.outcome.failed()) {
        prompter.showMessage(result.outcome.message(), result.failureKind);
        return;
    }
    // An empty index page leaves nothing to open, so the command ends silently.
    if (result.indexPage.empty()) return;
    std::string error;
    // A failed open is reported only when the launcher filled in an error text; a failure with an
    // empty text stays silent.
    if (!launcher.openDocument(result.indexPage, &error) && !error.empty())
        prompter.showMessage(error, platform::MessageKind::Error);
}

} // namespace

void registerPublishCommands(CMainFrame& frame, CQuilletApp& app,
                             std::function<void(std::string_view page)> openHelp,
                             PublishWindows windows) {
    // Hooks the caller supplied win; only the empty ones get the help opener and a hook that runs
    // the graphics editor command.
    if (!windows.assistantHooks.openHelp) windows.assistantHooks.openHelp = openHelp;
    if (!windows.assistantHooks.openGraphicEditorSetting)
        windows.assistantHooks.openGraphicEditorSetting = [&frame] {
            frame.runCommand(CommandId::GraphicEditor);
        };
    // `windows` is copied into the handler, so its hooks outlive this call; `frame` and `app` are
    // captured by reference and must stay alive as long as the handler can run.
    frame.commands().handle(CommandId::CreateWebShow,
                            [&frame, &app, windows] { createWebShow(frame, app, windows); });
}

} // namespace quillet
