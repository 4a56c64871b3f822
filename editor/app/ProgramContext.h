// The program's state that several windows follow: the mode, whether a thumbnail run is busy,
// the image folder, the grid's selection, the open folder windows. One owner (the application
// object) keeps it; every change reaches the listeners after it is made, so the main window,
// the grid, the explorer and the folder windows follow it instead of asking each other.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quillet {

enum class ContextChange {
    Mode,            // show mode on or off
    Busy,            // a thumbnail run started or ended
    ImageFolder,     // the folder browser mode shows
    Selection,       // the number of selected cells
    ExternalWindows, // the number of open folder windows
};

class ProgramContext {
public:
    using Listener = std::function<void(ContextChange)>;

    // The process is a folder window: fixed for its life.
    explicit ProgramContext(bool folderWindowMode = false) : folderWindowMode_(folderWindowMode) {}

    bool showMode() const { return showMode_; }
    bool busy() const { return busy_; }
    const std::string& imageFolder() const { return imageFolder_; }
    int selectionCount() const { return selectionCount_; }
    int externalWindows() const { return externalWindows_; }
    bool folderWindowMode() const { return folderWindowMode_; }

    // Each setter tells the listeners only when the value really changes.
    void setShowMode(bool on);
    void setBusy(bool on);
    void setImageFolder(std::string folder);
    void setSelectionCount(int count);
    void setExternalWindows(int count);
    void setFolderWindowMode(bool on) { folderWindowMode_ = on; }

    // A listener stays until removed with the number this returns. A listener must not add or
    // remove listeners from inside a notice.
    std::size_t listen(Listener listener);
    void stopListening(std::size_t id);

private:
    void tell(ContextChange change) const;

    bool showMode_ = false;
    bool busy_ = false;
    std::string imageFolder_;
    int selectionCount_ = 0;
    int externalWindows_ = 0;
    bool folderWindowMode_ = false;
    std::vector<std::pair<std::size_t, Listener>> listeners_;
    std::size_t nextListener_ = 1;
};

} // namespace quillet
