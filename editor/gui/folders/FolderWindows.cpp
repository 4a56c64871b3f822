#include "editor/gui/folders/FolderWindows.h"

#include "editor/app/CQuilletApp.h"
#include "editor/gui/commands/CommandActions.h"
#include "editor/gui/dialogs/FolderChooser.h"
#include "editor/gui/folders/FolderMessagePacer.h"
#include "editor/gui/frame/CMainFrame.h"
#include "editor/res/Strings.h"
#include "platform/system/Launcher.h"
#include "platform/ui/Prompter.h"

#include <QGuiApplication>

namespace quillet {
namespace {

// Wayland lets no program place its own windows: there a folder window only comes forward.
bool windowsCanBeMoved() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

// The main window's side ----------------------------------------------------------------------

ExternalWindows::ExternalWindows(CMainFrame& frame, CQuilletApp& app, FolderWindowHooks hooks)
    : QObject(&frame), frame_(frame), app_(app), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("externalWindows"));
    if (!hooks_.start)
        hooks_.start = [&app](const std::vector<std::string>& arguments, std::string* error) {
            platform::DesktopLauncher launcher;
            return launcher.startProgram(app.programPath(), arguments, {}, error);
        };
    if (!hooks_.createFolder)
        hooks_.createFolder = [&frame](const std::string& parentFolder) {
            return askCreateFolder(&frame, parentFolder);
        };
    pacer_ = new FolderMessagePacer(app_.folderMessages(), hooks_.pause, this);
    list_ = std::make_unique<CExternalWindowList>(
        app_.folderMessages(),
        [this](const std::vector<std::string>& arguments) {
            startError_.clear();
            return hooks_.start(arguments, &startError_);
        },
        [this](const FolderMessage& message, bool pauseAfter) {
            pacer_->send(message, pauseAfter);
        });
    // The three window commands follow the number of entries.
    list_->setCountListener([this](int count) { app_.context().setExternalWindows(count); });
    app_.context().setExternalWindows(0);
    registerCommands();
    frame_.commandActions().update();
    // Every folder window goes with the main window (those of another main window too).
    connect(&frame_, &CMainFrame::closing, this, [this] {
        pacer_->discardPending();
        list_->closeAll();
    });
}

ExternalWindows::~ExternalWindows() = default;

void ExternalWindows::registerCommands() {
    using enum CommandId;
    CommandRegistry& commands = frame_.commands();
    // F3 and the menu ask for the folder; the explorer tree names the folder it was opened on.
    commands.handleTarget(OpenFolderInExternalWindow, [this](const CommandTarget& target) {
        if (target.folder.empty())
            openChosenFolder();
        else
            open(target.folder);
    });
    commands.handleTarget(CreateAndOpenInExternalWindow, [this](const CommandTarget& target) {
        createAndOpen(target.folder.empty() ? frame_.currentFolder() : target.folder);
    });
    commands.handle(MinimizeExternalWindows, [this] { list_->minimizeAll(); });
    commands.handle(ArrangeExternalWindows, [this] { list_->arrange(); });
    commands.handle(CloseExternalWindows, [this] { list_->closeAll(); });
}

void ExternalWindows::open(const std::string& folder) {
    if (list_->open(folder) != CExternalWindowList::Opened::StartFailed) return;
    frame_.prompter().showMessage(textWith(kFolderWindowNotStarted, {folder, startError_}),
                                  platform::MessageKind::Error);
}

void ExternalWindows::openChosenFolder() {
    const std::optional<std::string> folder = frame_.dialogs().chooseFolder(app_.imageFolder());
    if (folder) open(*folder);
}

void ExternalWindows::createAndOpen(const std::string& parentFolder) {
    const std::optional<std::string> made = hooks_.createFolder(parentFolder);
    if (made) open(*made);
}

// A folder window's side ----------------------------------------------------------------------

FolderWindowRole::FolderWindowRole(CMainFrame& frame, CQuilletApp& app)
    : QObject(&frame), frame_(frame), app_(app) {
    setObjectName(QStringLiteral("folderWindowRole"));
    listener_ = app_.folderMessages().listen([this](const FolderMessage& message) {
        // Never from inside the channel's notice: closing or hiding may run a while.
        QMetaObject::invokeMethod(
            this, [this, message] { heard(message); }, Qt::QueuedConnection);
    });
    connect(&frame_, &CMainFrame::closing, this, [this] {
        FolderMessage exit;
        exit.kind = FolderMessageKind::OnFolderExit;
        exit.window = app_.folderWindowNumber();
        app_.folderMessages().broadcast(exit);
    });
}

FolderWindowRole::~FolderWindowRole() {
    app_.folderMessages().stopListening(listener_);
}

bool FolderWindowRole::mine(const FolderMessage& message) const {
    return message.window == app_.folderWindowNumber();
}

void FolderWindowRole::heard(const FolderMessage& message) {
    switch (message.kind) {
    case FolderMessageKind::Minimize:
        if (mine(message)) frame_.showMinimized();
        break;
    case FolderMessageKind::MinimizeAll:
        frame_.showMinimized();
        break;
    case FolderMessageKind::Arrange:
        if (mine(message)) moveTo(message.x, message.y);
        break;
    case FolderMessageKind::ArrangeAll:
        frame_.showNormal();
        break;
    case FolderMessageKind::Close:
        if (mine(message)) frame_.runCommand(CommandId::Exit);
        break;
    case FolderMessageKind::CloseAll:
        frame_.runCommand(CommandId::Exit);
        break;
    case FolderMessageKind::Show:
        if (mine(message)) bringToFront();
        break;
    case FolderMessageKind::OnFolderOpen:
    case FolderMessageKind::OnFolderExit:
    case FolderMessageKind::FolderUpdate: // the grid's own refresh follows that one
        break;
    }
}

void FolderWindowRole::moveTo(int x, int y) {
    if (x + y != 0 && windowsCanBeMoved()) {
        // Hidden while it moves, so that it is shown again on top at its new place.
        frame_.showNormal();
        frame_.hide();
        frame_.move(x, y);
    }
    frame_.showNormal();
    frame_.raise();
}

void FolderWindowRole::bringToFront() {
    // Shown anew, a window comes in front of the others; a window manager that keeps it behind
    // at least marks it as asking for attention.
    if (windowsCanBeMoved()) frame_.hide();
    frame_.showNormal();
    frame_.raise();
    frame_.activateWindow();
}

// ---------------------------------------------------------------------------------------------

QObject* installFolderWindows(CMainFrame& frame, CQuilletApp& app, FolderWindowHooks hooks) {
    if (app.folderWindowMode()) return new FolderWindowRole(frame, app);
    return new ExternalWindows(frame, app, std::move(hooks));
}

} // namespace quillet
