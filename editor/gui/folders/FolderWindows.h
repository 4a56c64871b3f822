// The folder windows in the program. The main window keeps the list of the folder windows it
// started and offers their commands: "Open new Image Folder in External Window..." (F3, 135;
// the explorer tree's "open folder in external window" runs it on the folder clicked), the
// tree's "create new subfolder and open it in an external window..." (134), and minimise (32825),
// arrange (32824) and close (32826) all of them, enabled while the list has entries; when it
// closes it tells every folder window to close. A folder window (the "-F" start) follows the
// messages meant for it -- minimise, arrange, show, close -- and announces its exit.
// Everything travels on the application's folder message channel.
#pragma once

#include "editor/folders/CExternalWindowList.h"

#include <QObject>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

class CMainFrame;
class CQuilletApp;
class FolderMessagePacer;

struct FolderWindowHooks {
    // Starts the program itself with these arguments, detached; false with the reason in
    // `error`. Empty: the running executable, started detached.
    std::function<bool(const std::vector<std::string>& arguments, std::string* error)> start;
    // The create-folder dialog below the parent folder: the new folder, nullopt on Cancel.
    std::function<std::optional<std::string>(const std::string& parentFolder)> createFolder;
    // How long the folder windows get after each Arrange and Show before the next message.
    std::chrono::milliseconds pause{200};
};

// The main window's side: the list and its commands.
class ExternalWindows : public QObject {
    Q_OBJECT
public:
    ExternalWindows(CMainFrame& frame, CQuilletApp& app, FolderWindowHooks hooks);
    ~ExternalWindows() override;

    const CExternalWindowList& list() const { return *list_; }
    // A folder window for the folder; a failed start is reported.
    void open(const std::string& folder);

private:
    void registerCommands();
    void openChosenFolder();
    void createAndOpen(const std::string& parentFolder);

    CMainFrame& frame_;
    CQuilletApp& app_;
    FolderWindowHooks hooks_;
    FolderMessagePacer* pacer_ = nullptr;
    std::unique_ptr<CExternalWindowList> list_;
    std::string startError_;
};

// A folder window's side: what it does with the messages, and its exit announced.
class FolderWindowRole : public QObject {
    Q_OBJECT
public:
    FolderWindowRole(CMainFrame& frame, CQuilletApp& app);
    ~FolderWindowRole() override;

private:
    void heard(const FolderMessage& message);
    bool mine(const FolderMessage& message) const;
    void moveTo(int x, int y);
    void bringToFront();

    CMainFrame& frame_;
    CQuilletApp& app_;
    std::size_t listener_ = 0;
};

// The side of this process: the main window's list and commands, or a folder window's role.
// Made a child of the frame. The channel (app.folderMessages()) must be the one the program
// keeps for its life before this is called.
QObject* installFolderWindows(CMainFrame& frame, CQuilletApp& app, FolderWindowHooks hooks = {});

} // namespace quillet
