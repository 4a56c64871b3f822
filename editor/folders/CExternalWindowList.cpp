/*
 * Keeps the main window's list of folder windows as "[n]folder" strings and drives them by folder
 * messages. open either shows a listed window that has the same folder or takes the next number
 * from counter_ and starts a new process; heard drops the entries whose number an OnFolderExit
 * names. Each change in the list's size reaches the count listener, and messages go through the
 * sender when one is set, else straight onto the channel.
 */
#include "editor/folders/CExternalWindowList.h"

#include "editor/folders/FolderWindowSwitch.h"
#include "platform/text/Paths.h"

#include <algorithm>

namespace quillet {
namespace {

FolderMessage messageFor(FolderMessageKind kind, int window = 0, WindowPosition at = {}) {
    FolderMessage message;
    message.kind = kind;
    message.window = window;
    message.x = at.x;
    message.y = at.y;
    return message;
}

} // namespace

// k = 3 gives (31, 76); k = 12 gives (121 + 100, 51) = (221, 51); k = 25 gives (251 + 200, 126) =
// (451, 126).
WindowPosition arrangePosition(int k) {
    WindowPosition position{10 * k + 1, 25 * (k % 10) + 1};
    if (k >= 10) position.x += 100;
    if (k >= 20) position.x += 100;
    return position;
}

CExternalWindowList::CExternalWindowList(FolderMessageChannel& channel, Starter starter,
                                         Sender sender)
    : channel_(channel), starter_(std::move(starter)), sender_(std::move(sender)) {
    // The receiver captures this, so the destructor has to stop listening before the object is
    // gone.
    listener_ = channel_.listen([this](const FolderMessage& message) { heard(message); });
}

CExternalWindowList::~CExternalWindowList() {
    channel_.stopListening(listener_);
}

CExternalWindowList::Opened CExternalWindowList::open(const std::string& folder) {
    if (folder.empty() || !platform::isExistingFolder(folder)) return Opened::Nothing;
    // Entries are parsed again on every look-up; an entry that does not parse is passed over.
    for (const std::string& entry : entries_) {
        const auto window = parseFolderWindowEntry(entry);
        if (!window || window->folder != folder) continue;
        send(messageFor(FolderMessageKind::Show, window->number), true);
        return Opened::Shown;
    }
    // The number is used up whether or not the window starts.
    const int number = ++counter_;
    // A missing starter counts as a failed start, and the number is still spent.
    if (!starter_ || !starter_(folderWindowArguments(number, folder))) return Opened::StartFailed;
    entries_.push_back(folderWindowEntry(number, folder));
    countChanged();
    return Opened::Started;
}

void CExternalWindowList::arrange() {
    int k = 0;
    for (const std::string& entry : entries_) {
        const auto window = parseFolderWindowEntry(entry);
        if (!window) continue;
        // k counts only entries that parse, so the places given stay consecutive.
        send(messageFor(FolderMessageKind::Arrange, window->number, arrangePosition(k++)), true);
    }
}

void CExternalWindowList::minimizeAll() {
    send(messageFor(FolderMessageKind::MinimizeAll), false);
}

void CExternalWindowList::closeAll() {
    send(messageFor(FolderMessageKind::CloseAll), false);
}

void CExternalWindowList::heard(const FolderMessage& message) {
    if (message.kind != FolderMessageKind::OnFolderExit) return;
    // Removes every entry with that number; an exit of a window not in the list changes nothing
    // and calls no listener.
    const auto removed = std::erase_if(entries_, [&](const std::string& entry) {
        const auto window = parseFolderWindowEntry(entry);
        return window && window->number == message.window;
    });
    if (removed > 0) countChanged();
}

void CExternalWindowList::send(const FolderMessage& message, bool pauseAfter) {
    if (sender_)
        sender_(message, pauseAfter);
    else
        channel_.broadcast(message);
}

void CExternalWindowList::countChanged() {
    if (countListener_) countListener_(static_cast<int>(entries_.size()));
}

} // namespace quillet
