// The main window's list of the folder windows it started: one entry "[n]folder" per window,
// numbered from 1 in each run of the main window. It starts a folder window as another process
// of the program ("-F [n]folder"), brings one that shows the folder already to the front
// instead, forgets a window when that window announces its exit, and sends the messages that
// arrange, minimise and close them all.
#pragma once

#include "editor/folders/FolderMessageChannel.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quillet {

// Where "arrange" puts the k-th folder window (k from 0): cascades of ten windows 10 pixels
// right and 25 down from each other, each cascade 100 pixels further right than the straight
// continuation of the one before (from the third cascade on the offset stays 200).
struct WindowPosition {
    int x = 0;
    int y = 0;
    bool operator==(const WindowPosition&) const = default;
};
WindowPosition arrangePosition(int k);

class CExternalWindowList {
public:
    // Starts the program itself with these arguments, detached; false when it did not start.
    using Starter = std::function<bool(const std::vector<std::string>& arguments)>;
    // Sends a message; `pauseAfter`: the folder windows need a moment before the next one
    // (the window that was shown or moved comes to the front in the order of the messages).
    // Empty: every message is broadcast at once.
    using Sender = std::function<void(const FolderMessage& message, bool pauseAfter)>;

    // Listens on the channel for the windows' exit until destroyed.
    CExternalWindowList(FolderMessageChannel& channel, Starter starter, Sender sender = {});
    ~CExternalWindowList();
    CExternalWindowList(const CExternalWindowList&) = delete;
    CExternalWindowList& operator=(const CExternalWindowList&) = delete;

    enum class Opened {
        Nothing,    // the folder does not exist
        Shown,      // a window of the list shows it already and was brought to the front
        Started,    // a new folder window was started and entered in the list
        StartFailed // the start failed: its number is used up, the list is as it was
    };
    // A folder window for the folder (compared exactly with the folders of the entries).
    Opened open(const std::string& folder);

    // Every entry with a number gets an Arrange with its place, in the list's order.
    void arrange();
    void minimizeAll();
    void closeAll();

    const std::vector<std::string>& entries() const { return entries_; }
    // The last number given out (0 before the first start).
    int counter() const { return counter_; }

    // Told the number of entries after every change of it.
    void setCountListener(std::function<void(int)> listener) {
        countListener_ = std::move(listener);
    }

private:
    void heard(const FolderMessage& message);
    void send(const FolderMessage& message, bool pauseAfter);
    void countChanged();

    FolderMessageChannel& channel_;
    Starter starter_;
    Sender sender_;
    std::size_t listener_ = 0;
    std::vector<std::string> entries_;
    int counter_ = 0;
    std::function<void(int)> countListener_;
};

} // namespace quillet
