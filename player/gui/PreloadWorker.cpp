/*
 * Runs one decoding thread fed from a queue under mutex_. request() adds or replaces a job and
 * wakes the thread; run() takes jobs in queue order, decodes and fits each, pushes the result onto
 * done_ and posts kPicturesReady to the receiver, whose event handler calls deliverDone() to drain
 * done_ on its own thread. clear() drops the jobs not yet begun. Stopping goes through the
 * jthread's stop token, which also ends the wait.
 */
#include "player/gui/PreloadWorker.h"

#include "platform/system/ThreadPriority.h"
#include "player/gui/PlayerPicture.h"

#include <QCoreApplication>

#include <pthread.h>

#include <algorithm>

namespace orvane {
PreloadWorker::PreloadWorker(QObject* receiver, Deliver deliver)
    : receiver_(receiver), deliver_(std::move(deliver)),
      thread_([this](std::stop_token stop) { run(stop); }) {}

PreloadWorker::~PreloadWorker() {
    // request_stop also ends the stop-aware wait in run(); the jthread member joins the thread
    // when it is destroyed.
    thread_.request_stop();
    wake_.notify_all();
}

void PreloadWorker::request(PreloadRequest request) {
    {
        std::lock_guard lock(mutex_);
        // A repeated index drops the older job, and the new one goes to the back of the queue.
        std::erase_if(queue_, [&](const PreloadRequest& r) { return r.index == request.index; });
        queue_.push_back(std::move(request));
    }
    wake_.notify_all();
}

void PreloadWorker::deliverDone() {
    while (true) {
        PreloadResult result;
        {
            std::lock_guard lock(mutex_);
            if (done_.empty()) return;
            result = std::move(done_.front());
            done_.pop_front();
        }
        deliver_(std::move(result));
    }
}

void PreloadWorker::clear() {
    std::lock_guard lock(mutex_);
    queue_.clear();
}

void PreloadWorker::run(std::stop_token stop) {
    // Named for top, perf and the debugger (at most 15 characters).
    pthread_setname_np(pthread_self(), kThreadName);
    // Decoding ahead yields to the window's thread, which draws the transitions.
    platform::lowerThisThreadPriority();
    while (!stop.stop_requested()) {
        PreloadRequest request;
        {
            std::unique_lock lock(mutex_);
            // The wait returns false only when a stop was requested with the queue empty.
            if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); })) return;
            request = std::move(queue_.front());
            queue_.pop_front();
        }
        PreloadResult result;
        result.index = request.index;
        result.generation = request.generation;
        const DisplayPicture picture =
            readDisplayPicture(request.path, request.password,
                               {request.target.width(), request.target.height()}, request.fit);
        if (picture.needsPassword) {
            result.needsPassword = true;
        } else if (!picture.ok()) {
            result.error = QString::fromStdString(picture.error);
        } else {
            result.picture = fittedPicture(picture, request.target, request.fit);
            result.incomplete = picture.incomplete;
        }
        // A decode that finishes after a stop is not posted, so no event goes to a receiver being
        // torn down.
        if (stop.stop_requested()) return;
        {
            std::lock_guard lock(mutex_);
            done_.push_back(std::move(result));
        }
        QCoreApplication::postEvent(receiver_, new QEvent(kPicturesReady));
    }
}

} // namespace orvane
