#include "editor/gui/frame/CMainFrame.h"

#include "editor/doc/ShowEditing.h"
#include "editor/files/FileRoutines.h"
#include "editor/gui/showedit/ImagePropertiesDialog.h"
#include "editor/gui/showedit/ShowEditDialogs.h"
#include "editor/views/GridActions.h"
#include "platform/font/FontCheck.h"

#include "editor/app/CQuilletApp.h"
#include "editor/files/AppSettingsNames.h"
#include "editor/gui/common/MessageBoxPrompter.h"
#include "editor/gui/dialogs/FolderChooser.h"
#include "editor/gui/dialogs/HelpAssistantDialog.h"
#include "editor/gui/dialogs/ImagePasswordDialog.h"
#include "editor/gui/dialogs/NewShowDialog.h"
#include "editor/gui/frame/CommandIcons.h"
#include "editor/gui/grid/CQuilletView.h"
#include "editor/gui/settings/SaveShowDialog.h"
#include "editor/publish/Presentation.h"
#include "editor/res/Strings.h"
#include "editor/views/ThumbLayout.h"
#include "platform/system/Launcher.h"
#include "platform/text/Paths.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace quillet {
namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

constexpr std::string_view kPlacementSection = "Settings";
constexpr std::string_view kPlacementValue = "Window Position";
constexpr std::string_view kStateValue = "Window State";
constexpr std::string_view kHelpAssistantValue = "Help-Assistant";
constexpr int kCloseRetryMilliseconds = 250;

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
    QFileDialog dialog(parent, qs(text(kMenuOpenShow)).remove(QLatin1Char('&')).section('\t', 0, 0),
                       qs(folder), qs(text(kOpenShowFilter)));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

// Dialog 156 in its naming way: the name of a new sub folder; the caller makes or opens it.
std::optional<std::string> askFolderName(QWidget* parent, const std::string& folder) {
    MessageBoxPrompter prompter(parent);
    CreateFolderDialog dialog(folder, CreateFolderMode::NameOnly, prompter, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.result();
}

// A name that names one folder inside another: not empty, no separator, not "." or "..".
bool isPlainFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

} // namespace

// The prompter the document keeps for its life: message boxes over the main window, or
// whatever was put in their place.
class ForwardingPrompter : public platform::Prompter {
public:
    explicit ForwardingPrompter(QWidget* parent) : boxes_(parent) {}
    void setTarget(platform::Prompter* target) { target_ = target; }

    platform::Answer askYesNo(std::string_view text, std::string_view caption) override {
        return target().askYesNo(text, caption);
    }
    platform::Answer askYesNoCancel(std::string_view text, std::string_view caption) override {
        return target().askYesNoCancel(text, caption);
    }
    platform::Answer askOkCancel(std::string_view text, std::string_view caption) override {
        return target().askOkCancel(text, caption);
    }
    void showMessage(std::string_view text, platform::MessageKind kind,
                     std::string_view caption) override {
        target().showMessage(text, kind, caption);
    }

private:
    platform::Prompter& target() { return target_ ? *target_ : boxes_; }

    MessageBoxPrompter boxes_;
    platform::Prompter* target_ = nullptr;
};

CMainFrame::CMainFrame(CQuilletApp& app, FrameServices services, QWidget* parent)
    : QMainWindow(parent), app_(app), services_(std::move(services)),
      prompter_(std::make_unique<ForwardingPrompter>(this)),
      ownLauncher_(std::make_unique<platform::DesktopLauncher>()), launcher_(ownLauncher_.get()) {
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
    doc_->applyThumbSize(
        thumbCellSizeForIndex(app_.settings().readInt(kSettingsSection, "THUMB_SIZE", 0)));
    view_ = new CQuilletView(*doc_, this);
    view_->setApplication(&app_);
    view_->setPasswordAsker([this] { return dialogs_.askImagePassword(); });
    setCentralWidget(view_);
    connect(view_, &CQuilletView::productionRunningChanged, this,
            &CMainFrame::productionRunningChanged);
    connect(view_, &CQuilletView::selectionChanged, this, &CMainFrame::updateCommands);
    connect(view_, &CQuilletView::itemActivated, this, &CMainFrame::itemActivated);
    // The Delete key runs the menu's Remove: in show mode the selected entries leave the show and
    // their files stay (command 131); the browser's Delete Image comes with the file commands.
    connect(view_, &CQuilletView::removeRequested, this,
            [this] { runGridCommand(GridCommand::RemoveOrDelete); });
    connect(view_, &CQuilletView::contextMenuRequested, this, &CMainFrame::showGridMenu);
    viewport_ = view_->viewport();
    viewport_->installEventFilter(this);
    viewport_->setMouseTracking(true);

    assistant_.autoStart = app_.settings().readInt(kSettingsSection, kHelpAssistantValue, 1) != 0;
    if (app_.folderWindowMode())
        buildFolderWindow();
    else
        buildMainWindow();
    updateTitle();
    updateCommands();
}

CMainFrame::~CMainFrame() {
    // The view and the assistant go before the document they show.
    delete helpAssistant_.data();
    viewport_->removeEventFilter(this);
    delete view_;
    view_ = nullptr;
}

DocumentHooks CMainFrame::documentHooks() {
    DocumentHooks hooks;
    hooks.askSaveAs = [this](const std::string& folder) { return dialogs_.askSaveAs(folder); };
    hooks.askImagePassword = [this] { return dialogs_.askImagePassword(); };
    hooks.stopProduction = [this] {
        if (view_) view_->stopProduction();
    };
    hooks.writeInfoFontFile = [](const std::string& faceName, const std::string& showFolder) {
        // Without the face's file the show simply has no font file: nothing to report.
        (void)platform::writeInfoFontFile(faceName, showFolder);
    };
    return hooks;
}

void CMainFrame::setPrompter(platform::Prompter* prompter) {
    prompter_->setTarget(prompter);
}

void CMainFrame::setLauncher(platform::Launcher* launcher) {
    launcher_ = launcher ? launcher : ownLauncher_.get();
}

platform::Prompter& CMainFrame::prompter() {
    return *prompter_;
}

// Building -------------------------------------------------------------------------------------

void CMainFrame::buildFolderWindow() {
    // Only the view: no menu, toolbar, status bar or explorer bar. The keys stay.
    buildActions();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
    const WindowSize size = folderWindowSize(available.width(), available.height(),
                                             doc_->folderThumbs().cellSize().width);
    resize(size.width, size.height);
}

void CMainFrame::buildMainWindow() {
    buildActions();
    buildMenus();
    buildToolbar();
    buildStatusBar();
    if (services_.createExplorerBar) {
        explorerBar_ = services_.createExplorerBar(*this);
        if (explorerBar_) {
            explorerBar_->setAllowedAreas(Qt::LeftDockWidgetArea);
            addDockWidget(Qt::LeftDockWidgetArea, explorerBar_);
            resizeDocks({explorerBar_}, {300}, Qt::Horizontal);
        }
    }
    resize(1000, 700);
}

void CMainFrame::buildActions() {
    const CommandState state = commandState();
    for (const CommandInfo& command : commandTable()) {
        auto* action = new QAction(qs(menuLabel(command.id, state)), this);
        action->setObjectName(QStringLiteral("command%1").arg(static_cast<int>(command.id)));
        action->setStatusTip(qs(statusText(command.id)));
        action->setToolTip(qs(toolTipText(command.id)));
        if (!command.shortcut.empty()) action->setShortcut(QKeySequence(qs(command.shortcut)));
        if (!command.iconName.empty()) action->setIcon(commandIcon(command));
        // Keys reach the command from anywhere in the window, with or without a menu bar.
        addAction(action);
        connect(action, &QAction::triggered, this, [this, id = command.id] { runCommand(id); });
        actions_[command.id] = action;
    }
}

void CMainFrame::buildMenus() {
    for (const MenuInfo& menuInfo : quillet::menuBar()) {
        QMenu* menu = menuBar()->addMenu(qs(text(menuInfo.title)));
        menu->setObjectName(QStringLiteral("menu%1").arg(static_cast<int>(menuInfo.place)));
        menus_[menuInfo.place] = menu;
        for (const CommandInfo& command : commandTable()) {
            if (command.menu != menuInfo.place) continue;
            if (command.separatorBefore) menu->addSeparator();
            menu->addAction(actions_.at(command.id));
        }
        // The texts that follow the state are written when the menu opens.
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::updateCommands);
    }
}

void CMainFrame::buildToolbar() {
    QToolBar* toolbar = addToolBar(qs(text(kToolbarCaption)));
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setAccessibleName(qs(text(kToolbarCaption)));
    for (CommandId id : toolbarLayout()) {
        if (id == kSeparator)
            toolbar->addSeparator();
        else
            toolbar->addAction(actions_.at(id));
    }
}

void CMainFrame::buildStatusBar() {
    // The prompt pane is the status bar's message area: QAction's status tips land there.
    statusBar()->setAccessibleName(qs(text(kStatusBarName)));
    promptPane_ = new QLabel(this);
    promptPane_->setAccessibleName(qs(text(kProgressPaneName)));
    statusBar()->addPermanentWidget(promptPane_);
    connect(view_, &CQuilletView::statusMessage, this,
            [this](const QString& message) { statusBar()->showMessage(message, 5000); });
    connect(view_, &CQuilletView::productionProgress, this, [this](int done, int total) {
        promptPane_->setText(
            view_->productionRunning()
                ? qs(textWith(kProducingThumbnails, {std::to_string(done), std::to_string(total)}))
                : QString());
    });
    // The count belongs to a run: it goes when the run ends.
    connect(view_, &CQuilletView::productionRunningChanged, this, [this](bool running) {
        if (!running) promptPane_->clear();
    });
}

// State ----------------------------------------------------------------------------------------

bool CMainFrame::showMode() const {
    return app_.showMode();
}

static CommandState CommandStateOf(const CQuilletApp& app, const CQuilletDoc& doc, int selected,
                                   bool busy, const FrameServices& services,
                                   const HelpAssistantState& assistant) {
    CommandState state;
    state.showMode = app.showMode();
    state.busy = busy;
    state.selectionCount = selected;
    state.externalWindows = 0; // external folder windows come with a later change
    state.folderWindowMode = app.folderWindowMode();
    state.showHasName = doc.show().hasName();
    state.helpAssistantAutoStart = assistant.autoStart;
    const std::pair<CommandId, bool> wired[] = {
        {CommandId::About, static_cast<bool>(services.about)},
        {CommandId::Support, static_cast<bool>(services.support)},
        {CommandId::TipOfTheDay, static_cast<bool>(services.tipOfTheDay)},
        {CommandId::Tutorial, static_cast<bool>(services.openHelpPage)},
        {CommandId::StepByStepTutorial, static_cast<bool>(services.openHelpPage)},
        {CommandId::ThumbnailSettings, static_cast<bool>(services.thumbnailSettings)},
        {CommandId::ShowSettings, static_cast<bool>(services.showSettings)},
    };
    for (const auto& [id, present] : wired)
        if (present) state.servicesWired.push_back(id);
    return state;
}

CommandState CMainFrame::commandState() const {
    const bool busy = view_ && view_->productionRunning();
    return CommandStateOf(app_, *doc_, view_ ? view_->selectedCount() : 0, busy, services_,
                          assistant_);
}

void CMainFrame::updateCommands() {
    const CommandState state = commandState();
    for (const auto& [id, action] : actions_) {
        action->setEnabled(quillet::isEnabled(id, state));
        action->setText(qs(menuLabel(id, state)));
    }
}

void CMainFrame::updateTitle() {
    std::string title = doc_->title(app_.showMode());
    if (title == "Untitled") title = std::string(text(kUntitledTitle));
    setWindowTitle(qs(title) + QStringLiteral(" - Quillet"));
}

std::string CMainFrame::currentFolder() const {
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
    if (!app_.folderWindowMode()) restorePlacement();
    show();
    const std::string folder = currentFolder();
    if (app_.imageFolder().empty()) app_.setImageFolder(folder);
    syncExplorerFolder(qs(folder));
    openFolder(folder);
}

bool CMainFrame::openAtStart(const std::string& path) {
    const platform::Result opened = doc_->open(path);
    report(opened);
    if (!opened) return false;
    updateTitle();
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

void CMainFrame::restorePlacement() {
    const auto geometry = app_.settings().readBinary(kPlacementSection, kPlacementValue);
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

// Commands -------------------------------------------------------------------------------------

QAction* CMainFrame::action(CommandId id) const {
    const auto found = actions_.find(id);
    return found == actions_.end() ? nullptr : found->second;
}

void CMainFrame::runCommand(CommandId id) {
    updateCommands();
    if (!quillet::isEnabled(id, commandState())) return;
    switch (id) {
    case CommandId::NewShow:
        newShow();
        break;
    case CommandId::OpenShow:
        openShow();
        break;
    case CommandId::SaveShow:
        saveShow();
        break;
    case CommandId::SaveShowAs:
        saveShowAs();
        break;
    case CommandId::Exit:
        close();
        break;
    case CommandId::OpenFolderInMainWindow:
        openFolderInMainWindow();
        break;
    case CommandId::UpdateMainWindow:
        refresh();
        break;
    case CommandId::StartAsPresentation:
        presentFolder();
        break;
    case CommandId::ToggleMode:
        toggleMode();
        break;
    case CommandId::ShowSettings:
        showSettings();
        break;
    case CommandId::ThumbnailSettings:
        thumbnailSettings();
        break;
    case CommandId::UserSettings:
        chooseUserSettings();
        break;
    case CommandId::Tutorial:
        openHelpPage(QStringLiteral("index.htm"));
        break;
    case CommandId::StepByStepTutorial:
        openHelpPage(QStringLiteral("stepbystep_tutorial.htm"));
        break;
    case CommandId::HelpAssistantAutoStart:
        toggleHelpAssistantAutoStart();
        break;
    case CommandId::TipOfTheDay:
        services_.tipOfTheDay(this);
        break;
    case CommandId::Support:
        services_.support(this);
        break;
    case CommandId::About:
        services_.about(this);
        break;
    case CommandId::Present:
        present();
        break;
    case CommandId::OpenFileManager:
        openFileManager();
        break;
    case CommandId::ToggleHelpAssistant:
        toggleHelpAssistant();
        break;
    case CommandId::StopProduction:
        view_->stopProduction();
        break;
    case CommandId::SelectAllImages:
        view_->toggleSelectAll();
        break;
    default:
        break; // the commands of later changes are disabled
    }
    updateCommands();
}

void CMainFrame::report(const platform::Result& result) {
    if (result.failed()) prompter().showMessage(result.message(), platform::MessageKind::Error);
}

void CMainFrame::newShow() {
    const std::optional<NewShowRequest> request = dialogs_.askNewShow();
    if (!request) return;
    const platform::Result made = doc_->newShow(*request);
    report(made);
    if (!made) return;
    updateTitle();
    if (!app_.showMode())
        switchMode(); // an empty show list is filled from the new show's folder
    else
        showCurrentList(false);
    if (services_.settingsWizard) {
        report(services_.settingsWizard(this, *doc_));
        updateTitle();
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
    case DoubleClickDecision::Action::ViewImage: // the image viewer is not built yet
    case DoubleClickDecision::Action::None:
        break;
    }
}

void CMainFrame::openShowFile(const std::string& path) {
    const platform::Result opened = doc_->open(path);
    report(opened);
    updateTitle();
    if (!opened) return;
    if (app_.showMode())
        showCurrentList(false);
    else
        switchMode();
}

void CMainFrame::saveShow() {
    const platform::Result saved = doc_->save();
    report(saved);
    updateTitle();
}

void CMainFrame::saveShowAs() {
    const platform::Result saved = doc_->saveAs();
    report(saved);
    updateTitle();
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
        // Deferred, not lost: the switch runs once the run has stopped.
        modeSwitchPending_ = true;
        view_->stopProduction();
        if (!view_->productionRunning())
            QMetaObject::invokeMethod(this, &CMainFrame::finishPendingModeSwitch,
                                      Qt::QueuedConnection);
        return;
    }
    modeSwitchPending_ = false;
    app_.setShowMode(!app_.showMode());
    if (!app_.showMode()) doc_->enterBrowserMode();
    updateTitle();
    const std::string folder = currentFolder();
    syncExplorerFolder(qs(folder));
    showExplorerBar(!app_.showMode());
    view_->setShowMode(app_.showMode());
    CThumbList& list = app_.showMode() ? doc_->showThumbs() : doc_->folderThumbs();
    showCurrentList(list.sizeChanged());
    resetHelpAssistant();
    updateCommands();
    emit modeChanged(app_.showMode());
}

void CMainFrame::finishPendingModeSwitch() {
    if (modeSwitchPending_ && !view_->productionRunning()) switchMode();
}

void CMainFrame::productionRunningChanged(bool running) {
    app_.setBusy(running);
    updateCommands();
    if (!running && modeSwitchPending_)
        QMetaObject::invokeMethod(this, &CMainFrame::finishPendingModeSwitch, Qt::QueuedConnection);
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

void CMainFrame::openFolder(const std::string& folder) {
    if (app_.showMode()) return;
    view_->stopProduction();
    shownFolder_ = folder;
    app_.setImageFolder(folder);
    updateTitle();
    view_->startProduction(folder, true);
}

void CMainFrame::openFolderInMainWindow() {
    const std::optional<std::string> folder = dialogs_.chooseFolder(app_.imageFolder());
    if (!folder || !platform::isExistingFolder(*folder)) return;
    syncExplorerFolder(qs(*folder));
    openFolder(*folder);
}

void CMainFrame::refresh() {
    if (!app_.showMode() && currentFolder() != shownFolder_) {
        openFolder(currentFolder());
        return;
    }
    view_->refresh();
}

void CMainFrame::present() {
    report(doc_->present(*launcher_, app_.showMode()));
    updateTitle();
}

void CMainFrame::presentFolder() {
    presentFolder(currentFolder());
}

void CMainFrame::presentFolder(const std::string& folder) {
    (void)quillet::presentFolder(app_.settings(), folder, *launcher_);
}

void CMainFrame::openFileManager() {
    std::string error;
    if (!launcher_->openDocument(currentFolder(), &error) && !error.empty())
        prompter().showMessage(error, platform::MessageKind::Error);
}

void CMainFrame::chooseUserSettings() {
    const std::optional<std::string> folder =
        dialogs_.chooseFolder(app_.userSettingsLocation().folder);
    if (!folder || !platform::isExistingFolder(*folder)) return;
    report(app_.createUserSettings(*folder));
}

void CMainFrame::showSettings() {
    services_.showSettings(this, *doc_);
    updateTitle();
}

void CMainFrame::thumbnailSettings() {
    if (!services_.thumbnailSettings(this)) return;
    doc_->applyThumbSize(
        thumbCellSizeForIndex(app_.settings().readInt(kSettingsSection, "THUMB_SIZE", 0)));
    showCurrentList(true);
}

void CMainFrame::openHelpPage(const QString& page) {
    if (services_.openHelpPage) services_.openHelpPage(this, page);
}

// The grid's context menu -------------------------------------------------------------------------

GridMenuContext CMainFrame::gridMenuContext() const {
    return {buildLanguage(), app_.showMode(), app_.folderWindowMode(),
            static_cast<std::size_t>(view_->selectedCount())};
}

std::unique_ptr<QMenu> CMainFrame::makeGridMenu() {
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("gridMenu"));
    menu->setTitle(qs(text(kGridMenuName)));
    menu->setAccessibleName(menu->title());
    for (const GridMenuEntry& entry : gridMenuFor(gridMenuContext(), commandState())) {
        if (entry.separator()) {
            menu->addSeparator();
            continue;
        }
        // The item's text is what a screen reader reads.
        QAction* action = menu->addAction(qs(entry.text));
        action->setObjectName(QStringLiteral("gridCommand%1").arg(static_cast<int>(entry.command)));
        action->setData(static_cast<int>(entry.command));
        action->setEnabled(entry.enabled);
    }
    return menu;
}

void CMainFrame::showGridMenu(const QPoint& globalPos) {
    updateCommands();
    const std::unique_ptr<QMenu> menu = makeGridMenu();
    const QAction* chosen = menu->exec(globalPos);
    if (!chosen) return;
    // Run once the right button's event is over: the command may open dialogs of its own.
    QMetaObject::invokeMethod(
        this,
        [this, command = static_cast<GridCommand>(chosen->data().toInt())] {
            runGridCommand(command);
        },
        Qt::QueuedConnection);
}

void CMainFrame::runGridCommand(GridCommand command) {
    const std::vector<GridMenuEntry> menu = gridMenuFor(gridMenuContext(), commandState());
    const auto entry = std::ranges::find(menu, command, &GridMenuEntry::command);
    if (command == GridCommand::None || entry == menu.end() || !entry->enabled) return;
    // Adding and sorting stop a production run first and run once it has ended; removing asks
    // before it stops one (message 228).
    const auto guarded = [this](void (CMainFrame::*work)(), bool ask) {
        if (view_->guard([this, work] { (this->*work)(); }, true, ask)) (this->*work)();
    };
    switch (command) {
    case GridCommand::ImageProperties:
        editFocusItem();
        break;
    case GridCommand::AddImages:
        guarded(&CMainFrame::addImages, false);
        break;
    case GridCommand::AddClips:
        guarded(&CMainFrame::addClips, false);
        break;
    case GridCommand::AddSubShow:
        guarded(&CMainFrame::addSubShowFile, false);
        break;
    case GridCommand::SortImages:
        guarded(&CMainFrame::sortImages, false);
        break;
    case GridCommand::RemoveOrDelete:
        guarded(&CMainFrame::removeShowSelection, true);
        break;
    case GridCommand::ShowSettings:
        runCommand(CommandId::ShowSettings);
        break;
    case GridCommand::Password:
        setImagePassword();
        break;
    // A folder window has no menus: its context menu reaches these directly.
    case GridCommand::StartAsPresentation:
        presentFolder();
        break;
    case GridCommand::UpdateFolder:
        refresh();
        break;
    case GridCommand::SelectAll:
        view_->toggleSelectAll();
        break;
    case GridCommand::OpenNewFolder:
        openFolderInMainWindow();
        break;
    case GridCommand::CreateAndOpenSubfolder:
        createAndOpenSubfolder();
        break;
    default:
        break; // the browser's file commands come later: their items are disabled
    }
    updateCommands();
}

void CMainFrame::editFocusItem() {
    const std::optional<std::size_t> focus = view_->focusItem();
    const CThumbItem* item = focus ? view_->list().item(*focus) : nullptr;
    // Only an image has properties; a clip or a sub-show has none.
    if (!item || thumbKindFromName(item->path) != ThumbKind::Image) return;
    editImageProperties(this, *doc_, *focus, prompter(), imagePropertiesHooks());
    updateTitle();
}

ImagePropertiesHooks CMainFrame::imagePropertiesHooks() {
    ImagePropertiesHooks hooks;
    hooks.openHelp = [this](std::string_view page) { openHelpPage(qs(page)); };
    return hooks;
}

void CMainFrame::showEdited() {
    // New entries get their cells made; the title and the commands follow the modified show.
    view_->refresh();
    updateTitle();
    updateCommands();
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

void CMainFrame::createAndOpenSubfolder() {
    const std::string parent = currentFolder();
    const std::optional<std::string> name = dialogs_.askSubfolderName(parent);
    if (!name) return;
    if (!isPlainFolderName(*name)) {
        prompter().showMessage(textWith(kFolderNameRefused, *name), platform::MessageKind::Warning);
        return;
    }
    // A folder of that name is there already: it is simply opened.
    std::string folder = platform::joinPath(parent, *name);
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
    if (explorerBar_ && services_.setExplorerFolder)
        services_.setExplorerFolder(explorerBar_, path);
}

void CMainFrame::syncExplorerFolder(const QString& path) {
    if (path == rememberedExplorerFolder_) return;
    rememberedExplorerFolder_ = path;
    selectExplorerFolder(path);
}

void CMainFrame::showExplorerBar(bool visible) {
    if (explorerBar_) explorerBar_->setVisible(visible);
}

void CMainFrame::explorerFolderChosen(const QString& path) {
    if (path == rememberedExplorerFolder_) return;
    if (app_.showMode()) {
        // The tree cannot change the folder while a show is edited.
        selectExplorerFolder(rememberedExplorerFolder_);
        return;
    }
    rememberedExplorerFolder_ = path;
    view_->setFocus();
    QMetaObject::invokeMethod(
        this, [this, folder = path.toStdString()] { openFolder(folder); }, Qt::QueuedConnection);
}

// Help assistant -------------------------------------------------------------------------------

void CMainFrame::openHelpAssistant() {
    if (helpAssistant_ || app_.folderWindowMode()) return;
    auto* dialog = new CHelpAssistantDlg(helpTopics(app_.showMode()), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &CHelpAssistantDlg::topicChosen, this, &CMainFrame::openHelpPage);
    connect(dialog, &CHelpAssistantDlg::dismissed, this, [this](bool deactivate) {
        if (deactivate) {
            assistant_.autoStart = false;
            (void)app_.settings().writeInt(kSettingsSection, kHelpAssistantValue, 0);
        }
        closeHelpAssistant();
        assistant_.dismissed = true;
        updateCommands();
    });
    helpAssistant_ = dialog;
    assistant_.open = true;
    dialog->show();
}

void CMainFrame::closeHelpAssistant() {
    // The window deletes itself once closed; from now on it counts as gone. A close by the
    // program is no dismissal by the user, so the window's notices are cut first.
    const QPointer<CHelpAssistantDlg> dialog = helpAssistant_;
    helpAssistant_ = nullptr;
    assistant_.open = false;
    if (dialog) {
        dialog->disconnect(this);
        dialog->close();
    }
}

CHelpAssistantDlg* CMainFrame::helpAssistant() const {
    return helpAssistant_.data();
}

void CMainFrame::resetHelpAssistant() {
    closeHelpAssistant();
    assistant_.dismissed = false;
}

void CMainFrame::offerHelpAssistant() {
    assistant_.open = static_cast<bool>(helpAssistant_);
    if (shouldOfferHelpAssistant(assistant_, app_.folderWindowMode())) openHelpAssistant();
}

void CMainFrame::toggleHelpAssistant() {
    if (helpAssistant_)
        closeHelpAssistant();
    else
        openHelpAssistant();
}

void CMainFrame::toggleHelpAssistantAutoStart() {
    assistant_.autoStart = !assistant_.autoStart;
    (void)app_.settings().writeInt(kSettingsSection, kHelpAssistantValue,
                                   assistant_.autoStart ? 1 : 0);
    if (assistant_.autoStart)
        openHelpAssistant();
    else
        closeHelpAssistant();
}

void CMainFrame::idleTimePassed() {
    const bool moved = pointerMovedSinceIdle_;
    pointerMovedSinceIdle_ = false;
    // Files changed by other programs show without a refresh by hand.
    if (view_) view_->idleCheck();
    if (!moved) offerHelpAssistant();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport_ && event->type() == QEvent::MouseMove) pointerMovedSinceIdle_ = true;
    return QMainWindow::eventFilter(watched, event);
}

// Close ----------------------------------------------------------------------------------------

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (closeAllowed_) {
        event->accept();
        return;
    }
    if (view_->productionRunning()) {
        // Never refused: the run is stopped and the close tried again until it has ended.
        if (!waitCursorShown_) QApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursorShown_ = true;
        view_->stopProduction();
        event->ignore();
        QTimer::singleShot(kCloseRetryMilliseconds, this, [this] { close(); });
        return;
    }
    if (waitCursorShown_) QApplication::restoreOverrideCursor();
    waitCursorShown_ = false;
    if (!app_.folderWindowMode()) {
        if (explorerBar_ && services_.explorerFolder) {
            const QString folder = services_.explorerFolder(explorerBar_);
            if (!folder.isEmpty()) app_.setImageFolder(folder.toStdString());
        }
        savePlacement();
    }
    const platform::Result mayClose = doc_->queryClose();
    if (!mayClose) {
        report(mayClose); // a failed save keeps the program open with its reason
        event->ignore();
        return;
    }
    closeHelpAssistant();
    closeAllowed_ = true;
    event->accept();
}

} // namespace quillet
