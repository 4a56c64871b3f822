// The main window's folder commands: the folder shown in browser mode (open, refresh, new sub
// folders), the explorer bar kept in step with it, presentations of a folder, the file manager,
// and the settings windows that change what the grid shows.
#include "editor/gui/frame/CMainFrame.h"

#include "editor/app/CQuilletApp.h"
#include "editor/files/AppSettingsNames.h"
#include "editor/files/FileRoutines.h"
#include "editor/folders/FolderUpdate.h"
#include "editor/gui/common/QtText.h"
#include "editor/gui/grid/CQuilletView.h"
#include "editor/publish/Presentation.h"
#include "editor/res/Strings.h"
#include "editor/views/ThumbLayout.h"
#include "platform/system/Launcher.h"
#include "platform/text/Paths.h"
#include "platform/ui/Prompter.h"

#include <QDockWidget>

namespace quillet {
namespace {

// A name that names one folder inside another: not empty, no separator, not "." or "..".
bool isPlainFolderName(const std::string& name) {
    // The view is built with an explicit length of 3 so that the NUL character is part of the set;
    // without the length it would end at the NUL. For example, "a/b", "a\b", "." and ".." are
    // refused, while "a.b" is accepted.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

} // namespace

void CMainFrame::registerFolderCommands() {
    using enum CommandId;
    // A command run from a menu, button or key carries no folder, so it acts on the folder of the
    // current mode; a context menu item on a clicked folder carries that folder instead.
    const auto orCurrent = [this](const CommandTarget& target) {
        return target.folder.empty() ? currentFolder() : target.folder;
    };
    // The empty folder makes openFolderInMainWindow ask for one through chooseFolder.
    commands_.handle(OpenFolderInMainWindow, [this] { openFolderInMainWindow({}); });
    // The grid's "open new folder" asks for one; the explorer's names the folder clicked.
    commands_.handleTarget(OpenNewFolder, [this](const CommandTarget& target) {
        openFolderInMainWindow(target.folder);
    });
    commands_.handleTarget(CreateAndOpenSubfolder, [this, orCurrent](const CommandTarget& target) {
        createAndOpenSubfolder(orCurrent(target));
    });
    commands_.handle(UpdateMainWindow, [this] { refresh(); });
    commands_.handleTarget(StartAsPresentation, [this, orCurrent](const CommandTarget& target) {
        presentFolder(orCurrent(target));
    });
    commands_.handleTarget(PresentClickedFolder, [this, orCurrent](const CommandTarget& target) {
        presentFolder(orCurrent(target));
    });
    commands_.handle(OpenFileManager, [this] { openFileManager(); });
    commands_.handle(UserSettings, [this] { chooseUserSettings(); });
    // Without the hook the command is never registered, so it stays disabled.
    if (services_.showSettings) commands_.handle(ShowSettings, [this] { showSettings(); });
    if (services_.thumbnailSettings)
        commands_.handle(ThumbnailSettings, [this] { thumbnailSettings(); });
}

void CMainFrame::openFolder(const std::string& folder) {
    // In show mode the grid shows the show's entries, so a folder is never loaded into it. The
    // running production is stopped before shownFolder_ and the image folder change, so only one
    // run is active at a time.
    if (app_.showMode()) return;
    view_->stopProduction();
    shownFolder_ = folder;
    app_.setImageFolder(folder);
    view_->startProduction(folder, true);
}

void CMainFrame::openFolderInMainWindow(const std::string& folder) {
    // Only an empty folder opens the dialog. A Cancel (nullopt) or a path that is not an existing
    // folder changes nothing.
    std::optional<std::string> chosen = folder;
    if (folder.empty()) chosen = dialogs_.chooseFolder(app_.imageFolder());
    if (!chosen || !platform::isExistingFolder(*chosen)) return;
    // The explorer is set before the grid loads, and only when the folder differs from the one it
    // last showed.
    syncExplorerFolder(qs(*chosen));
    openFolder(*chosen);
}

void CMainFrame::refresh() {
    // If the current folder no longer matches the one the list was filled from (for example, after
    // the image folder changed), the whole folder is reopened instead of refreshing a list of the
    // wrong folder.
    if (!app_.showMode() && currentFolder() != shownFolder_) {
        openFolder(currentFolder());
        return;
    }
    view_->refresh();
}

void CMainFrame::folderMessageHeard(const FolderMessage& message) {
    // Going through runCommand means nothing happens while the update command is disabled.
    if (folderUpdateConcerns(message, view_->folder())) runCommand(CommandId::UpdateMainWindow);
}

void CMainFrame::presentFolder(const std::string& folder) {
    (void)quillet::presentFolder(app_.settings(), folder, *launcher_);
}

void CMainFrame::openFileManager() {
    std::string error;
    // A failure is shown only when it comes with a reason; a failure with an empty error stays
    // silent.
    if (!launcher_->openDocument(currentFolder(), &error) && !error.empty())
        prompter().showMessage(error, platform::MessageKind::Error);
}

void CMainFrame::chooseUserSettings() {
    // The dialog starts at the present user settings folder; a Cancel or a path that is not an
    // existing folder creates nothing.
    const std::optional<std::string> folder =
        dialogs_.chooseFolder(app_.userSettingsLocation().folder);
    if (!folder || !platform::isExistingFolder(*folder)) return;
    report(app_.createUserSettings(*folder));
}

void CMainFrame::showSettings() {
    services_.showSettings(this, *doc_);
}

void CMainFrame::thumbnailSettings() {
    // A false answer means nothing changed, so the grid is left as it is. Otherwise the cell size
    // is read from the saved setting (0 when it is missing) and the list is rebuilt with the size
    // marked as changed.
    if (!services_.thumbnailSettings(this)) return;
    doc_->applyThumbSize(
        thumbCellSizeForIndex(app_.settings().readInt(kSettingsSection, "THUMB_SIZE", 0)));
    showCurrentList(true);
}

void CMainFrame::createAndOpenSubfolder(const std::string& parent) {
    const std::optional<std::string> name = dialogs_.askSubfolderName(parent);
    if (!name) return;
    if (!isPlainFolderName(*name)) {
        prompter().showMessage(textWith(kFolderNameRefused, *name), platform::MessageKind::Warning);
        return;
    }
    // A folder of that name is there already: it is simply opened.
    std::string folder = platform::joinPath(parent, *name);
    // createFolderIn reports its own failures through the prompter, so a nullopt just stops here.
    if (!platform::isExistingFolder(folder)) {
        const std::optional<std::string> made = createFolderIn(parent, *name, &prompter());
        if (!made) return; // message 235 said why
        folder = *made;
    }
    syncExplorerFolder(qs(folder));
    openFolder(folder);
}

// Explorer bar ---------------------------------------------------------------------------------

void CMainFrame::selectExplorerFolder(const QString& path) {
    // Does nothing when there is no explorer bar or no hook to set its folder.
    if (explorerBar_ && services_.setExplorerFolder)
        services_.setExplorerFolder(explorerBar_, path);
}

void CMainFrame::syncExplorerFolder(const QString& path) {
    // Skips selecting the same folder again in the tree.
    if (path == rememberedExplorerFolder_) return;
    rememberedExplorerFolder_ = path;
    selectExplorerFolder(path);
}

void CMainFrame::showExplorerBar(bool visible) {
    if (explorerBar_) explorerBar_->setVisible(visible);
}

void CMainFrame::explorerFolderChosen(const QString& path) {
    // An echo of the folder already remembered is ignored.
    if (path == rememberedExplorerFolder_) return;
    if (app_.showMode()) {
        // The tree cannot change the folder while a show is edited.
        selectExplorerFolder(rememberedExplorerFolder_);
        return;
    }
    rememberedExplorerFolder_ = path;
    view_->setFocus();
    // The open is queued, so it runs from the event loop after the tree's signal has returned. The
    // path is copied as a std::string into the lambda.
    QMetaObject::invokeMethod(
        this, [this, folder = path.toStdString()] { openFolder(folder); }, Qt::QueuedConnection);
}

} // namespace quillet
