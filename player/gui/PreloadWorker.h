// Decodes pictures ahead of the show on one worker thread, nearest request first, and hands
// each finished picture to the window by a queued call, so advancing never waits on a decode.
#pragma once

#include "player/PictureSource.h"

#include <QEvent>
#include <QImage>
#include <QObject>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

namespace orvane {

struct PreloadRequest {
    std::size_t index = 0;
    std::string path;
    std::string password;
    QSize target;            // fitted drawing area in physical pixels
    unsigned generation = 0; // the window's size generation the request was made for
    PictureFit fit = PictureFit::Canvas;
};

struct PreloadResult {
    std::size_t index = 0;
    QImage picture; // fitted into the target, ready to paint
    bool needsPassword = false;
    bool incomplete = false; // shown, but the file ended early or holds damaged data
    QString error;
    unsigned generation = 0;
};

class PreloadWorker {
public:
    using Deliver = std::function<void(PreloadResult)>;
    // Finished pictures wait in a queue under the worker's mutex. The receiver is only woken by
    // an event of type kPicturesReady, upon which it calls deliverDone() on its own thread, so
    // the hand-over is ordered by that mutex and no object is shared between the threads.
    static constexpr QEvent::Type kPicturesReady = static_cast<QEvent::Type>(QEvent::User + 17);
    // The worker thread's name, as the system lists it.
    static constexpr const char* kThreadName = "orvane-preload";
    // deliver runs on the receiver's thread (queued). The receiver owns the worker.
    PreloadWorker(QObject* receiver, Deliver deliver);
    ~PreloadWorker(); // stops and joins the thread

    // Requests are served first come first served; a repeated index replaces the older one.
    void request(PreloadRequest request);
    void clear();
    // Hands the finished pictures to deliver; on the receiver's thread, after kPicturesReady.
    void deliverDone();

private:
    void run(std::stop_token stop);

    QObject* receiver_; // outlives the worker: the window owns it
    Deliver deliver_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<PreloadRequest> queue_;
    std::deque<PreloadResult> done_;
    std::jthread thread_; // last: starts after the members it uses exist
};

} // namespace orvane
