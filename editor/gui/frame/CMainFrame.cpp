/*
 * Implements the program's window in both of its forms. The constructor wires the dialogs, creates
 * the document and its grid view, and registers the commands and their actions. It then builds
 * either the full main window (menus, toolbar, status bar, explorer dock) or the bare folder
 * window, as the application's mode says. Context, folder-message and show notices keep the title
 * and command states current, and every command run is followed by an action update. start() runs
 * after construction: it restores placement, shows the window and opens the current folder. A
 * close first stops any production run and is retried once the busy state ends; it then saves
 * placement, asks the document, and emits closing.
 */
#include "editor/gui/frame/CMainFrame.h"

#include "editor/app/CQuilletApp.h"
#include "editor/files/AppSettingsNames.h"
#include "editor/gui/commands/CommandActions.h"
#include "editor/gui/common/QtText.h"
#include "editor/gui/dialogs/FolderChooser.h"
#include "editor/gui/dialogs/HelpAssistantDialog.h"
#include "editor/gui/dialogs/ImagePasswordDialog.h"
#include "editor/gui/dialogs/NewShowDialog.h"
#include "editor/gui/frame/ForwardingPrompter.h"
#include "editor/gui/grid/CQuilletView.h"
#include "editor/gui/settings/SaveShowDialog.h"
#include "editor/gui/showedit/ShowEditDialogs.h"
#include "editor/res/Strings.h"
#include "editor/views/ThumbLayout.h"
#include "platform/font/FontCheck.h"
#include "platform/system/Launcher.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace quillet {
namespace {

// Placement is stored as two binary values, from saveGeometry and saveState, in this settings
// section.
constexpr std::string_view kPlacementSection = "Settings";
constexpr std::string_view kPlacementValue = "Window Position";
constexpr std::string_view kStateValue = "Window State";
constexpr std::string_view kHelpAssistantValue = "Help-Assistant";

// Copies the bytes; an empty vector gives an empty array.
QByteArray toBytes(const std::vector<std::uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

std::vector<std::uint8_t> fromBytes(const QByteArray& bytes) {
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// The open-file dialog for shows: Qt's own dialog, whose filter matches the extension in any
// case (show.INI like show.ini).
std::optional<std::string> askShowFile(QWidget* parent, const std::string& folder) {
    // The title comes from the menu text with the '&' markers removed and everything from the
    // first tab cut. For example, "&Open Show...\tCtrl+O" becomes "Open Show...".
    QFileDialog dialog(parent, qs(text(kMenuOpenShow)).remove(QLatin1Char('&')).section('\t', 0, 0),
                       qs(folder), qs(text(kOpenShowFilter)));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A cancelled dialog, or one with nothing selected, gives nullopt. ExistingFile mode allows
    // one file, so only the first entry is used.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

// Dialog 156 in its naming way: the name of a new sub folder; the caller makes or opens it.
std::optional<std::string> askFolderName(QWidget* parent, const std::string& folder) {
    MessageBoxPrompter prompter(parent);
    // The prompter is local to this call and lives as long as the dialog's exec.
    CreateFolderDialog dialog(folder, CreateFolderMode::NameOnly, prompter, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.result();
}

} // namespace

// launcher_ points at the window's own launcher until setLauncher replaces it. The command
// registry asks commandState() for the state whenever it needs it.
CMainFrame::CMainFrame(CQuilletApp& app, FrameServices services, QWidget* parent)
    : QMainWindow(parent), app_(app), services_(std::move(services)),
      prompter_(std::make_unique<ForwardingPrompter>(this)),
      ownLauncher_(std::make_unique<platform::DesktopLauncher>()), launcher_(ownLauncher_.get()),
      commands_([this] { return commandState(); }) {
    // Every dialog is reached through dialogs_. The document hooks and the view's password asker
    // call through it when they run, so a replaced entry is used by them as well.
    dialogs_.askNewShow = [this] { return askNewShow(this, app_.imageFolder()); };
    dialogs_.askOpenPath = [this](const std::string& folder) { return askShowFile(this, folder); };
    dialogs_.askSaveAs = [this](const std::string& folder) {
        return askSaveShow(this, app_, folder);
    };
    dialogs_.askImagePassword = [this] { return askImagePassword(this); };
    dialogs_.chooseFolder = [this](const std::string& start) { return chooseFolder(this, start); };
    dialogs_.askImageFiles = [this](const std::string& folder) {
        return quillet::askImageFiles(this, folder);
    };
    dialogs_.askClipFiles = [this](const std::string& folder) {
        return quillet::askClipFiles(this, folder);
    };
    dialogs_.askSubShowFile = [this](const std::string& folder) {
        return quillet::askSubShowFile(this, folder);
    };
    dialogs_.askSortOrder = [this] { return quillet::askSortOrder(this); };
    dialogs_.askSubfolderName = [this](const std::string& folder) {
        return askFolderName(this, folder);
    };

    doc_ = std::make_unique<CQuilletDoc>(app_, *prompter_, documentHooks());
    // Without a THUMB_SIZE setting, index 0 chooses the cell size.
    doc_->applyThumbSize(
        thumbCellSizeForIndex(app_.settings().readInt(kSettingsSection, "THUMB_SIZE", 0)));
    view_ = new CQuilletView(*doc_, this);
    view_->setApplication(&app_);
    view_->setPasswordAsker([this] { return dialogs_.askImagePassword(); });
    setCentralWidget(view_);
    connect(view_, &CQuilletView::selectionChanged, this,
            [this] { app_.context().setSelectionCount(view_->selectedCount()); });
    connect(view_, &CQuilletView::itemActivated, this, &CMainFrame::itemActivated);
    // The Delete key runs the menu's Delete: in show mode the selected entries leave the show and
    // their files stay (command 131).
    connect(view_, &CQuilletView::removeRequested, this,
            [this] { runCommand(CommandId::DeleteImage); });
    connect(view_, &CQuilletView::contextMenuRequested, this, &CMainFrame::showGridMenu);
    // The filter on the viewport only records pointer movement, for idleTimePassed.
    viewport_ = view_->viewport();
    viewport_->installEventFilter(this);
    viewport_->setMouseTracking(true);

    // The assistant starts by itself unless the setting is 0; an absent setting counts as 1.
    assistant_.autoStart = app_.settings().readInt(kSettingsSection, kHelpAssistantValue, 1) != 0;
    registerShowCommands();
    registerFolderCommands();
    registerHelpCommands();
    // The actions are made after every command is registered. buildMenus and buildToolbar take
    // their actions from here, so the window can only be built after this line.
    actions_ = new CommandActions(commands_, this);
    commands_.setAfterRun([this](CommandId) { updateCommands(); });
    if (app_.folderWindowMode())
        buildFolderWindow();
    else
        buildMainWindow();
    // Both listener handles are kept so the destructor can stop them.
    contextListener_ =
        app_.context().listen([this](ContextChange change) { contextChanged(change); });
    folderMessagesListener_ = app_.folderMessages().listen(
        [this](const FolderMessage& message) { folderMessageHeard(message); });
    // Registers this window for show notices, which arrive in showChanged; the destructor removes
    // it.
    doc_->show().addListener(*this);
    updateTitle();
    updateCommands();
}

CMainFrame::~CMainFrame() {
    app_.context().stopListening(contextListener_);
    app_.folderMessages().stopListening(folderMessagesListener_);
    doc_->show().removeListener(*this);
    // No command runs once the window goes: the registry goes before the window's children.
    delete actions_;
    actions_ = nullptr;
    // The view and the assistant go before the document they show.
    delete helpAssistant_.data();
    // The filter is removed while the viewport still exists; deleting the view takes the viewport
    // with it.
    viewport_->removeEventFilter(this);
    delete view_;
    view_ = nullptr;
}

DocumentHooks CMainFrame::documentHooks() {
    DocumentHooks hooks;
    hooks.askSaveAs = [this](const std::string& folder) { return dialogs_.askSaveAs(folder); };
    hooks.askImagePassword = [this] { return dialogs_.askImagePassword(); };
    // view_ is null once the destructor has deleted the view, so a late call from the document
    // does nothing.
    hooks.stopProduction = [this] {
        if (view_) view_->stopProduction();
    };
    // The result is dropped: a face without a file simply writes none.
    hooks.writeInfoFontFile = [](const std::string& faceName, const std::string& showFolder) {
        // Without the face's file the show simply has no font file: nothing to report.
        (void)platform::writeInfoFontFile(faceName, showFolder);
    };
    return hooks;
}

// prompter() always returns the forwarding prompter; this only changes where it forwards.
void CMainFrame::setPrompter(platform::Prompter* prompter) {
    prompter_->setTarget(prompter);
}

void CMainFrame::setLauncher(platform::Launcher* launcher) {
    // Null goes back to the window's own launcher, so launcher_ is never null.
    launcher_ = launcher ? launcher : ownLauncher_.get();
}

platform::Prompter& CMainFrame::prompter() {
    return *prompter_;
}

void CMainFrame::report(const platform::Result& result) {
    // A successful result shows nothing.
    if (result.failed()) prompter().showMessage(result.message(), platform::MessageKind::Error);
}

// Building -------------------------------------------------------------------------------------

void CMainFrame::buildFolderWindow() {
    // Only the view: no menu, toolbar, status bar or explorer bar. The keys stay.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, a fixed rectangle stands in for the screen size. The window is sized
    // from it and from the current cell width.
    const QRect available = screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
    const WindowSize size = folderWindowSize(available.width(), available.height(),
                                             doc_->folderThumbs().cellSize().width);
    resize(size.width, size.height);
}

void CMainFrame::buildMainWindow() {
    buildMenus();
    buildToolbar();
    buildStatusBar();
    // The explorer bar is optional: the factory may be missing or may return null. When present,
    // it docks only on the left, 300 pixels wide.
    if (services_.createExplorerBar) {
        explorerBar_ = services_.createExplorerBar(*this);
        if (explorerBar_) {
            explorerBar_->setAllowedAreas(Qt::LeftDockWidgetArea);
            addDockWidget(Qt::LeftDockWidgetArea, explorerBar_);
            resizeDocks({explorerBar_}, {300}, Qt::Horizontal);
        }
    }
    // A default size, which restorePlacement in start() replaces when a saved geometry exists.
    resize(1000, 700);
}

void CMainFrame::buildMenus() {
    for (const MenuInfo& menuInfo : quillet::menuBar()) {
        QMenu* menu = menuBar()->addMenu(qs(text(menuInfo.title)));
        menu->setObjectName(QStringLiteral("menu%1").arg(static_cast<int>(menuInfo.place)));
        menus_[menuInfo.place] = menu;
        // Commands enter each menu in the command table's order, those whose menu field names this
        // menu, each with a separator before it when asked.
        for (const CommandInfo& command : commandTable()) {
            if (command.menu != menuInfo.place) continue;
            if (command.separatorBefore) menu->addSeparator();
            menu->addAction(actions_->action(command.id));
        }
        // The texts that follow the state are written when the menu opens.
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::updateCommands);
    }
}

void CMainFrame::buildToolbar() {
    QToolBar* toolbar = addToolBar(qs(text(kToolbarCaption)));
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setAccessibleName(qs(text(kToolbarCaption)));
    // A kSeparator entry in the layout becomes a separator instead of an action.
    for (CommandId id : toolbarLayout()) {
        if (id == kSeparator)
            toolbar->addSeparator();
        else
            toolbar->addAction(actions_->action(id));
    }
}

void CMainFrame::buildStatusBar() {
    // The prompt pane is the status bar's message area: QAction's status tips land there.
    statusBar()->setAccessibleName(qs(text(kStatusBarName)));
    // The prompt pane exists only in the main window, hence the null checks in contextChanged.
    promptPane_ = new QLabel(this);
    // Its text is its accessible name, so a screen reader reads the progress itself.
    promptPane_->setAccessibleDescription(qs(text(kProgressPaneName)));
    statusBar()->addPermanentWidget(promptPane_);
    connect(view_, &CQuilletView::statusMessage, this,
            [this](const QString& message) { statusBar()->showMessage(message, 5000); });
    connect(view_, &CQuilletView::productionProgress, this, [this](int done, int total) {
        // The count is shown only while production runs. A progress signal that arrives after the
        // end blanks the pane.
        promptPane_->setText(
            view_->productionRunning()
                ? qs(textWith(kProducingThumbnails, {std::to_string(done), std::to_string(total)}))
                : QString());
    });
}

// State ----------------------------------------------------------------------------------------

bool CMainFrame::showMode() const {
    return app_.showMode();
}

CommandState CMainFrame::commandState() const {
    const ProgramContext& context = app_.context();
    CommandState state;
    state.showMode = context.showMode();
    state.busy = context.busy();
    state.selectionCount = context.selectionCount();
    state.externalWindows = context.externalWindows();
    state.folderWindowMode = context.folderWindowMode();
    // False while doc_ is not yet made, because the registry can ask for state before the document
    // exists.
    state.showHasName = doc_ && doc_->show().hasName();
    state.helpAssistantAutoStart = assistant_.autoStart;
    return state;
}

void CMainFrame::contextChanged(ContextChange change) {
    switch (change) {
    case ContextChange::Mode:
    case ContextChange::ImageFolder:
        updateTitle();
        break;
    case ContextChange::Busy:
        // Only the end of a busy period acts; the start only updates commands below.
        if (app_.busy()) break;
        // The count belongs to a run: it goes when the run ends. What waited for the end of the
        // run goes on once this notice is over.
        if (promptPane_) promptPane_->clear();
        // Both are queued, so the mode switch or close runs after this notice and every other
        // listener of it has finished.
        if (modeSwitchPending_)
            QMetaObject::invokeMethod(this, &CMainFrame::finishPendingModeSwitch,
                                      Qt::QueuedConnection);
        if (closeWhenIdle_) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        break;
    case ContextChange::Selection:
    case ContextChange::ExternalWindows:
        break;
    }
    // Every context change, including selection and window count, refreshes the actions.
    updateCommands();
}

void CMainFrame::showChanged(const ShowChange& change) {
    // Only binding a file, saving and a change of the modified flag touch the title. All other
    // show changes are ignored here.
    switch (change.kind) {
    case ShowChange::Kind::FileBound:
    case ShowChange::Kind::Saved:
    case ShowChange::Kind::ModifiedChanged:
        updateTitle();
        updateCommands();
        break;
    default:
        break;
    }
}

QAction* CMainFrame::action(CommandId id) const {
    return actions_ ? actions_->action(id) : nullptr;
}

void CMainFrame::runCommand(CommandId id, const CommandTarget& target) {
    // The actions are brought up to date before the run, so the registry sees the current state.
    updateCommands();
    commands_.run(id, target);
}

void CMainFrame::updateCommands() {
    if (actions_) actions_->update();
}

void CMainFrame::updateTitle() {
    if (app_.folderWindowMode()) {
        // A folder window is named by its number and folder, which never change.
        setWindowTitle(qs(textWith(kFolderWindowTitle, {std::to_string(app_.folderWindowNumber()),
                                                        app_.imageFolder()})) +
                       QStringLiteral(" - Quillet"));
        return;
    }
    std::string title = doc_->title(app_.showMode());
    // The document's "Untitled" is replaced by the text from the string table.
    if (title == "Untitled") title = std::string(text(kUntitledTitle));
    setWindowTitle(qs(title) + QStringLiteral(" - Quillet"));
}

std::string CMainFrame::currentFolder() const {
    // The first non-empty folder wins, in this order: the show's folder and then the new-show
    // folder in show mode, then the image folder, then the application's current folder. For
    // example, an unsaved show in show mode falls through to newShowFolder().
    std::string folder;
    if (app_.showMode()) {
        folder = doc_->show().showFolder();
        if (folder.empty()) folder = doc_->newShowFolder();
    }
    if (folder.empty()) folder = app_.imageFolder();
    if (folder.empty()) folder = app_.currentFolder({});
    return folder;
}

// Start ----------------------------------------------------------------------------------------

void CMainFrame::start() {
    // A folder window keeps the size set in buildFolderWindow and restores no saved placement.
    if (!app_.folderWindowMode()) restorePlacement();
    show();
    const std::string folder = currentFolder();
    // An empty image folder is set to the folder about to open, so the title and later calls see
    // it.
    if (app_.imageFolder().empty()) app_.setImageFolder(folder);
    syncExplorerFolder(qs(folder));
    openFolder(folder);
}

void CMainFrame::restorePlacement() {
    const auto geometry = app_.settings().readBinary(kPlacementSection, kPlacementValue);
    // A missing value leaves the default geometry or state untouched.
    if (geometry) restoreGeometry(toBytes(*geometry));
    const auto state = app_.settings().readBinary(kPlacementSection, kStateValue);
    if (state) restoreState(toBytes(*state));
    // The saved state remembers the explorer as it was at the close; the mode decides.
    showExplorerBar(!app_.showMode());
}

void CMainFrame::savePlacement() {
    (void)app_.settings().writeBinary(kPlacementSection, kPlacementValue,
                                      fromBytes(saveGeometry()));
    (void)app_.settings().writeBinary(kPlacementSection, kStateValue, fromBytes(saveState()));
}

// The grid's context menu ----------------------------------------------------------------------

std::unique_ptr<QMenu> CMainFrame::makeGridMenu() {
    // The items depend on the build's language, show mode and folder-window mode, so the menu is
    // made anew each time.
    const GridMenuContext context{buildLanguage(), app_.showMode(), app_.folderWindowMode()};
    std::vector<ContextMenuItem> items;
    for (const GridMenuEntry& entry : gridContextMenu(context))
        items.push_back({entry.command, qs(entry.text)});
    auto menu = actions_->contextMenu(items, QStringLiteral("gridCommand"), this);
    menu->setObjectName(QStringLiteral("gridMenu"));
    menu->setTitle(qs(text(kGridMenuName)));
    menu->setAccessibleName(menu->title());
    return menu;
}

void CMainFrame::showGridMenu(const QPoint& globalPos) {
    // The actions are refreshed first, so the menu shows current enabled states.
    updateCommands();
    const std::unique_ptr<QMenu> menu = makeGridMenu();
    actions_->runChosen(menu->exec(globalPos));
}

// Idle and close -------------------------------------------------------------------------------

void CMainFrame::idleTimePassed() {
    // The flag is cleared on every idle pass. The assistant is offered only when the pointer has
    // not moved over the grid since the previous pass.
    const bool moved = pointerMovedSinceIdle_;
    pointerMovedSinceIdle_ = false;
    // Files changed by other programs show without a refresh by hand.
    if (view_) view_->idleCheck();
    if (!moved) offerHelpAssistant();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed and is always passed on.
    if (watched == viewport_ && event->type() == QEvent::MouseMove) pointerMovedSinceIdle_ = true;
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Set once a close has gone through, so any later close event is accepted at once.
    if (closeAllowed_) {
        event->accept();
        return;
    }
    // The close is refused for now. When the busy state ends, contextChanged queues close() again
    // because closeWhenIdle_ is set.
    if (view_->productionRunning()) {
        // Never refused: the run is stopped and the close tried again once it has ended.
        if (!waitCursorShown_) QApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursorShown_ = true;
        closeWhenIdle_ = true;
        view_->stopProduction();
        event->ignore();
        return;
    }
    closeWhenIdle_ = false;
    if (waitCursorShown_) QApplication::restoreOverrideCursor();
    waitCursorShown_ = false;
    // The explorer folder and the placement are saved before queryClose, so they are kept even
    // when the document then keeps the window open.
    if (!app_.folderWindowMode()) {
        if (explorerBar_ && services_.explorerFolder) {
            const QString folder = services_.explorerFolder(explorerBar_);
            if (!folder.isEmpty()) app_.setImageFolder(folder.toStdString());
        }
        savePlacement();
    }
    // A refusal or a failed save ignores the event; the reason is reported only when the result
    // carries a failure.
    const platform::Result mayClose = doc_->queryClose();
    if (!mayClose) {
        report(mayClose); // a failed save keeps the program open with its reason
        event->ignore();
        return;
    }
    closeHelpAssistant();
    // closeAllowed_ is set before closing is emitted, so a close requested by a listener passes
    // straight through.
    closeAllowed_ = true;
    emit closing();
    event->accept();
}

} // namespace quillet
