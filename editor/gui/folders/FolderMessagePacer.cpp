/*
 * Sends messages through the channel in the order they are given. A single-shot timer, started
 * after each message that asks for a pause, holds later messages in the queue. Its timeout drains
 * the queue again until the queue is empty or another pause begins.
 */
#include "editor/gui/folders/FolderMessagePacer.h"

namespace quillet {

FolderMessagePacer::FolderMessagePacer(FolderMessageChannel& channel,
                                       std::chrono::milliseconds pause, QObject* parent)
    : QObject(parent), channel_(channel), pause_(pause) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &FolderMessagePacer::sendWaiting);
}

void FolderMessagePacer::send(const FolderMessage& message, bool pauseAfter) {
    queue_.emplace_back(message, pauseAfter);
    if (!timer_.isActive()) sendWaiting();
}

void FolderMessagePacer::discardPending() {
    queue_.clear();
    timer_.stop();
}

void FolderMessagePacer::sendWaiting() {
    while (!queue_.empty() && !timer_.isActive()) {
        // Taken off first: a receiver in this process may send again from inside the notice.
        const auto [message, pauseAfter] = queue_.front();
        queue_.pop_front();
        // The timer starts before the broadcast, so a send made from inside the broadcast finds it
        // active and waits in the queue.
        if (pauseAfter) timer_.start(pause_);
        channel_.broadcast(message);
    }
}

} // namespace quillet
