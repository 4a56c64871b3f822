// Sends folder messages in order, with a pause after those that ask for one (a folder window
// that is moved or brought to the front needs a moment before the next is), without ever
// blocking the window's thread: what comes during a pause waits in a queue.
#pragma once

#include "editor/folders/FolderMessageChannel.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <deque>
#include <utility>

namespace quillet {

class FolderMessagePacer : public QObject {
    Q_OBJECT
public:
    FolderMessagePacer(FolderMessageChannel& channel, std::chrono::milliseconds pause,
                       QObject* parent = nullptr);

    // Broadcasts the message now, or after the pause that an earlier one asked for.
    void send(const FolderMessage& message, bool pauseAfter);
    // Forgets what still waits (the program is closing); the pause running ends at once.
    void discardPending();
    // Messages that still wait for a pause to end.
    std::size_t pending() const { return queue_.size(); }

private:
    void sendWaiting();

    FolderMessageChannel& channel_;
    std::chrono::milliseconds pause_;
    std::deque<std::pair<FolderMessage, bool>> queue_;
    QTimer timer_;
};

} // namespace quillet
