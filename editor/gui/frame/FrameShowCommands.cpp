// The main window's show commands: new, open, save and the mode switch of the File and Slide
// Show menus, and the show editing of the grid's context menu (add, remove, sort, image
// properties, password).
#include "editor/gui/frame/CMainFrame.h"

#include "editor/app/CQuilletApp.h"
#include "editor/doc/ShowEditing.h"
#include "editor/gui/common/QtText.h"
#include "editor/gui/grid/CQuilletView.h"
#include "editor/gui/showedit/ImagePropertiesDialog.h"
#include "editor/views/GridActions.h"
#include "platform/ui/Prompter.h"

namespace quillet {

void CMainFrame::registerShowCommands() {
    using enum CommandId;
    commands_.handle(NewShow, [this] { newShow(); });
    commands_.handle(OpenShow, [this] { openShow(); });
    commands_.handle(SaveShow, [this] { saveShow(); });
    commands_.handle(SaveShowAs, [this] { saveShowAs(); });
    commands_.handle(Exit, [this] { close(); });
    commands_.handle(ToggleMode, [this] { toggleMode(); });
    commands_.handle(Present, [this] { present(); });
    // The grid's show editing. Adding and sorting stop a production run first and run once it
    // has ended; removing asks before it stops one (message 228).
    commands_.handle(
        ImageProperties, [this] { editFocusItem(); }, CommandModes::ShowMode);
    commands_.handle(AddImages, [this] { whenIdle(&CMainFrame::addImages, false); });
    commands_.handle(AddClips, [this] { whenIdle(&CMainFrame::addClips, false); });
    commands_.handle(AddSubShow, [this] { whenIdle(&CMainFrame::addSubShowFile, false); });
    commands_.handle(SortImages, [this] { whenIdle(&CMainFrame::sortImages, false); });
    commands_.handle(
        DeleteImage, [this] { whenIdle(&CMainFrame::removeShowSelection, true); },
        CommandModes::ShowMode);
    commands_.handle(ImagePassword, [this] { setImagePassword(); });
    commands_.handle(SelectAllImages, [this] { view_->toggleSelectAll(); });
    commands_.handle(StopProduction, [this] { view_->stopProduction(); });
}

void CMainFrame::whenIdle(void (CMainFrame::*work)(), bool ask) {
    if (view_->guard([this, work] { (this->*work)(); }, true, ask)) (this->*work)();
}

bool CMainFrame::openAtStart(const std::string& path) {
    const platform::Result opened = doc_->open(path);
    report(opened);
    if (!opened) return false;
    // As after every open: the show is displayed in show mode.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!app_.showMode())
                switchMode();
            else
                showCurrentList(false);
        },
        Qt::QueuedConnection);
    return true;
}

void CMainFrame::newShow() {
    const std::optional<NewShowRequest> request = dialogs_.askNewShow();
    if (!request) return;
    const platform::Result made = doc_->newShow(*request);
    report(made);
    if (!made) return;
    if (!app_.showMode())
        switchMode(); // an empty show list is filled from the new show's folder
    else
        showCurrentList(false);
    if (services_.settingsWizard) {
        report(services_.settingsWizard(this, *doc_));
        openHelpAssistant(); // after the wizard, as its last step asks
    }
}

void CMainFrame::openShow() {
    std::string folder = app_.imageFolder();
    if (folder.empty()) folder = app_.currentFolder({});
    view_->stopProduction();
    const std::optional<std::string> path = dialogs_.askOpenPath(folder);
    if (path) openShowFile(*path);
}

void CMainFrame::itemActivated(int index) {
    const CThumbItem* item = view_->list().item(static_cast<std::size_t>(index));
    if (!item) return;
    const DoubleClickDecision decision = decideDoubleClick(
        app_.showMode(), thumbKindFromName(item->path), item->path, app_.imageFolder());
    switch (decision.action) {
    case DoubleClickDecision::Action::ImageProperties:
        editImageProperties(this, *doc_, static_cast<std::size_t>(index), prompter(),
                            imagePropertiesHooks());
        break;
    case DoubleClickDecision::Action::AskOpenSubShow:
        if (prompter().askYesNo(decision.question) == platform::Answer::Yes) {
            view_->stopProduction();
            openShowFile(decision.showPath);
        }
        break;
    case DoubleClickDecision::Action::ViewImage:
        // The cell is the focus item now; the browser's area registers the viewer.
        runCommand(CommandId::ViewImage);
        break;
    case DoubleClickDecision::Action::None:
        break;
    }
}

void CMainFrame::openShowFile(const std::string& path) {
    const platform::Result opened = doc_->open(path);
    report(opened);
    if (!opened) return;
    if (app_.showMode())
        showCurrentList(false);
    else
        switchMode();
}

void CMainFrame::saveShow() {
    report(doc_->save());
}

void CMainFrame::saveShowAs() {
    report(doc_->saveAs());
}

void CMainFrame::present() {
    report(doc_->present(*launcher_, app_.showMode()));
}

void CMainFrame::toggleMode() {
    // Show mode needs a show: a show that has no file yet starts "New Show" instead.
    if (!app_.showMode() && !doc_->show().isBound() && doc_->newShowFolder().empty()) {
        newShow();
        return;
    }
    switchMode();
}

void CMainFrame::switchMode() {
    if (view_->productionRunning()) {
        // Deferred, not lost: the switch runs once the run has stopped (the end of the run is a
        // notice of the program context).
        modeSwitchPending_ = true;
        view_->stopProduction();
        if (!view_->productionRunning())
            QMetaObject::invokeMethod(this, &CMainFrame::finishPendingModeSwitch,
                                      Qt::QueuedConnection);
        return;
    }
    modeSwitchPending_ = false;
    if (app_.showMode()) doc_->enterBrowserMode();
    app_.setShowMode(!app_.showMode());
    const std::string folder = currentFolder();
    syncExplorerFolder(qs(folder));
    showExplorerBar(!app_.showMode());
    view_->setShowMode(app_.showMode());
    CThumbList& list = app_.showMode() ? doc_->showThumbs() : doc_->folderThumbs();
    showCurrentList(list.sizeChanged());
    resetHelpAssistant();
}

void CMainFrame::finishPendingModeSwitch() {
    if (modeSwitchPending_ && !view_->productionRunning()) switchMode();
}

void CMainFrame::showCurrentList(bool sizeChanged) {
    const std::string folder = currentFolder();
    if (app_.showMode()) {
        // An empty show list is filled from the show's folder; a filled one is made again.
        const bool empty = doc_->show().entryCount() == 0;
        view_->startProduction(folder, sizeChanged, empty);
        return;
    }
    if (folder != shownFolder_ || sizeChanged || !doc_->folderThumbs().filled()) {
        openFolder(folder);
        return;
    }
    view_->refresh();
}

void CMainFrame::editFocusItem() {
    const std::optional<std::size_t> focus = view_->focusItem();
    const CThumbItem* item = focus ? view_->list().item(*focus) : nullptr;
    // Only an image has properties; a clip or a sub-show has none.
    if (!item || thumbKindFromName(item->path) != ThumbKind::Image) return;
    editImageProperties(this, *doc_, *focus, prompter(), imagePropertiesHooks());
}

ImagePropertiesHooks CMainFrame::imagePropertiesHooks() {
    ImagePropertiesHooks hooks;
    hooks.openHelp = [this](std::string_view page) { openHelpPage(qs(page)); };
    return hooks;
}

void CMainFrame::showEdited() {
    // New entries get their cells made.
    view_->refresh();
}

void CMainFrame::addImages() {
    const std::vector<std::string> files = dialogs_.askImageFiles(currentFolder());
    if (files.empty()) return;
    if (addImagesToShow(*doc_, files, prompter()) > 0) showEdited();
}

void CMainFrame::addClips() {
    const std::vector<std::string> files = dialogs_.askClipFiles(currentFolder());
    if (files.empty()) return;
    if (addClipsToShow(*doc_, files, prompter()) > 0) showEdited();
}

void CMainFrame::addSubShowFile() {
    const std::optional<std::string> file = dialogs_.askSubShowFile(currentFolder());
    if (!file) return;
    if (addSubShow(*doc_, *file, prompter()) == SubShowOutcome::Added) showEdited();
}

void CMainFrame::removeShowSelection() {
    if (removeSelectedShowEntries(*doc_) > 0) showEdited();
}

void CMainFrame::sortImages() {
    const std::optional<ShowSortOrder> order = dialogs_.askSortOrder();
    if (!order) return;
    if (sortShow(*doc_, *order)) showEdited();
}

void CMainFrame::setImagePassword() {
    const std::optional<std::string> password = dialogs_.askImagePassword();
    if (!password) return;
    // Stored with the list shown, for its folder; the cells are made again with it.
    view_->stopProduction();
    view_->list().setPassword(*password, currentFolder());
    showCurrentList(true);
}

} // namespace quillet
