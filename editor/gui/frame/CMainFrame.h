// Quillet's main window: menu bar, toolbar and status bar made from the command table, the
// thumbnail view in the middle, the explorer bar on the left in browser mode, the switch
// between browser and show mode, and the orderly close. In a folder window (the "-F" start) it
// is a plain window with the view alone. The window follows the program context and the show
// through their notices (title, command states); its commands are registered by area:
// FrameShowCommands.cpp (the show document and the grid's show editing),
// FrameFolderCommands.cpp (folders, the explorer, presentations, settings) and
// FrameHelpCommands.cpp (help pages and the help assistant). Other areas register theirs
// through commands().
#pragma once

#include "editor/app/ProgramContext.h"
#include "editor/doc/CQuilletDoc.h"
#include "editor/doc/CommandRegistry.h"
#include "editor/doc/HelpAssistant.h"
#include "editor/doc/ShowEditing.h"
#include "editor/folders/FolderWindowMessages.h"
#include "editor/gui/frame/FrameServices.h"
#include "editor/model/ShowListener.h"

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QDockWidget;
class QLabel;
class QMenu;

namespace platform {
class Launcher;
class Prompter;
} // namespace platform

namespace quillet {

class CHelpAssistantDlg;
struct ImagePropertiesHooks;
class CQuilletApp;
class CQuilletView;
class ForwardingPrompter;

// The dialogs the document's commands open. The main window fills them with its own windows;
// tests put scripted answers in their place.
struct FrameDialogs {
    std::function<std::optional<NewShowRequest>()> askNewShow;                  // dialog 167
    std::function<std::optional<std::string>(const std::string&)> askOpenPath;  // file dialog
    std::function<std::optional<SaveAsChoice>(const std::string&)> askSaveAs;   // dialog 164
    std::function<std::optional<std::string>()> askImagePassword;               // dialog 158
    std::function<std::optional<std::string>(const std::string&)> chooseFolder; // dialog 134
    // The grid's context menu: the open-file dialogs of the show-editing commands (at the show's
    // folder; empty or nullopt on Cancel), the sort dialog 203, and the name of a new sub folder
    // of the given folder (dialog 156).
    std::function<std::vector<std::string>(const std::string&)> askImageFiles;
    std::function<std::vector<std::string>(const std::string&)> askClipFiles;
    std::function<std::optional<std::string>(const std::string&)> askSubShowFile;
    std::function<std::optional<ShowSortOrder>()> askSortOrder;
    std::function<std::optional<std::string>(const std::string&)> askSubfolderName;
};

class CommandActions;

class CMainFrame : public QMainWindow, private ShowListener {
    Q_OBJECT
public:
    explicit CMainFrame(CQuilletApp& app, FrameServices services = {}, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CQuilletDoc& document() { return *doc_; }
    CQuilletView& view() { return *view_; }
    FrameDialogs& dialogs() { return dialogs_; }
    // Questions and messages go here instead of message boxes (nullptr: message boxes again).
    void setPrompter(platform::Prompter* prompter);
    void setLauncher(platform::Launcher* launcher);
    // Where the window's questions and messages go (message boxes unless a test set another).
    platform::Prompter& prompter();

    // The first show: restores the saved placement (main instance), shows the window and opens
    // the image folder in the view.
    void start();
    // "-O PATH", "-N PATH" and a plain show path: open the show and switch to show mode.
    bool openAtStart(const std::string& path);

    // Where every area registers the work of its commands, and every command runs.
    CommandRegistry& commands() { return commands_; }
    CommandActions& commandActions() { return *actions_; }
    // A command of the table, as its menu item, button, key or context menu item would run it;
    // nothing when it is disabled.
    void runCommand(CommandId id, const CommandTarget& target = {});
    QAction* action(CommandId id) const;
    CommandState commandState() const;
    bool showMode() const;

    // The grid's context menu for the present state (mode, language, selection), as the right
    // button shows it; the actions carry their command in data().
    std::unique_ptr<QMenu> makeGridMenu();

    // The explorer bar's side: select a folder, follow the current folder, show or hide.
    void selectExplorerFolder(const QString& path);
    void syncExplorerFolder(const QString& path);
    void showExplorerBar(bool visible);
    QDockWidget* explorerBar() const { return explorerBar_; }

    // The help assistant.
    void resetHelpAssistant();
    void offerHelpAssistant();
    CHelpAssistantDlg* helpAssistant() const;
    const HelpAssistantState& helpAssistantState() const { return assistant_; }

    // The folder the current mode shows: the show's folder in show mode (the new show's
    // folder before it is saved), else the image folder, else the program's folder.
    std::string currentFolder() const;

signals:
    // The close goes ahead (the show was saved or given up): sent once, before the window goes.
    void closing();

public slots:
    // The explorer tree chose a folder (command 101).
    void explorerFolderChosen(const QString& path);
    // The idle time has passed (command 142): the assistant is offered when the pointer did
    // not move over the view since the last time.
    void idleTimePassed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFolderWindow();
    void buildMainWindow();
    void buildActions();
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void restorePlacement();
    void savePlacement();
    void updateCommands();
    void updateTitle();
    void contextChanged(ContextChange change);
    void showChanged(const ShowChange& change) override;

    // Each area's commands, registered once at construction.
    void registerShowCommands();
    void registerFolderCommands();
    void registerHelpCommands();

    void newShow();
    void openShow();
    // Opens the show file and shows it in show mode; a failure is reported and changes nothing.
    void openShowFile(const std::string& path);
    // A double-click on a cell: image properties or a sub-show to open (show mode).
    void itemActivated(int index);
    void saveShow();
    void saveShowAs();
    void toggleMode();
    void switchMode();
    void finishPendingModeSwitch();
    void showCurrentList(bool sizeChanged);
    void openFolderInMainWindow(const std::string& folder);
    void openFolder(const std::string& folder);
    void refresh();
    // A message of the running instances: a folder update for the folder the grid shows
    // refreshes it (command 136), whichever instance moved the files.
    void folderMessageHeard(const FolderMessage& message);
    void present();
    // "Start as presentation" for a folder: the player presents its pictures.
    void presentFolder(const std::string& folder);
    void openFileManager();
    void chooseUserSettings();
    void toggleHelpAssistant();
    void toggleHelpAssistantAutoStart();
    void openHelpAssistant();
    void closeHelpAssistant();
    void openHelpPage(const QString& page);
    void showSettings();
    void thumbnailSettings();

    // The grid's context menu and its commands.
    void showGridMenu(const QPoint& globalPos);
    void editFocusItem();
    ImagePropertiesHooks imagePropertiesHooks();
    void addImages();
    void addClips();
    void addSubShowFile();
    void removeShowSelection();
    void sortImages();
    void setImagePassword();
    void createAndOpenSubfolder(const std::string& parent);
    // After a change of the show's entries: the new cells made.
    void showEdited();
    // Runs `work` now, or once a running production has stopped (asking first when `ask`).
    void whenIdle(void (CMainFrame::*work)(), bool ask);

    // A failure is shown with its reason; success and cancel say nothing.
    void report(const platform::Result& result);
    DocumentHooks documentHooks();

    CQuilletApp& app_;
    FrameServices services_;
    FrameDialogs dialogs_;
    std::unique_ptr<ForwardingPrompter> prompter_;
    std::unique_ptr<platform::Launcher> ownLauncher_;
    platform::Launcher* launcher_ = nullptr;
    std::unique_ptr<CQuilletDoc> doc_;
    CommandRegistry commands_;
    CommandActions* actions_ = nullptr;
    std::size_t contextListener_ = 0;
    std::size_t folderMessagesListener_ = 0;
    CQuilletView* view_ = nullptr;
    QWidget* viewport_ = nullptr; // the view's, watched for the pointer
    QDockWidget* explorerBar_ = nullptr;
    QLabel* promptPane_ = nullptr;
    std::map<MenuPlace, QMenu*> menus_;
    QPointer<CHelpAssistantDlg> helpAssistant_;
    HelpAssistantState assistant_;
    QString rememberedExplorerFolder_;
    std::string shownFolder_; // the folder the browser list was last filled from
    bool modeSwitchPending_ = false;
    bool closeAllowed_ = false;
    bool closeWhenIdle_ = false; // a close waits for the end of the production run
    bool pointerMovedSinceIdle_ = false;
    bool waitCursorShown_ = false;
};

} // namespace quillet
