/*
 * One worker thread, started by the first want that brings requests, takes requests from the front
 * of the queue under the mutex. It reads each one outside the lock with the settings current at
 * that moment and hands the result to done_. reading_ spans from taking a request until its
 * callback returns, so idle stays false until then.
 */
#include "editor/views/ThumbRereader.h"

#include "platform/system/ThreadPriority.h"

namespace quillet {

ThumbRereader::~ThumbRereader() {
    // Emptying the queue first stops new reads; the join then waits only for the read in progress.
    cancel();
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
}

void ThumbRereader::want(Settings settings, std::vector<Request> requests) {
    {
        std::lock_guard lock(mutex_);
        settings_ = std::move(settings);
        waiting_.assign(std::make_move_iterator(requests.begin()),
                        std::make_move_iterator(requests.end()));
        if (!worker_.joinable() && !waiting_.empty())
            worker_ = std::jthread([this](std::stop_token stop) { work(std::move(stop)); });
    }
    wake_.notify_all();
}

void ThumbRereader::cancel() {
    std::lock_guard lock(mutex_);
    waiting_.clear();
}

bool ThumbRereader::idle() const {
    std::lock_guard lock(mutex_);
    return waiting_.empty() && !reading_;
}

void ThumbRereader::work(std::stop_token stop) {
    // Below the window's thread, like the production of the pictures.
    platform::lowerThisThreadPriority();
    std::unique_lock lock(mutex_);
    for (;;) {
        // The wait returns false once a stop is requested while nothing waits, which ends the
        // thread.
        if (!wake_.wait(lock, stop, [&] { return !waiting_.empty(); })) return;
        Request request = std::move(waiting_.front());
        waiting_.pop_front();
        // The settings are copied under the lock, so a want during the read does not change this
        // result's generation.
        const Settings settings = settings_;
        reading_ = true;
        lock.unlock();
        ThumbContent content =
            loadThumbContent(request.path, settings.cell, settings.password, settings.load);
        if (done_)
            done_(settings.generation,
                  ThumbResult{request.index, std::move(request.path), std::move(content)});
        lock.lock();
        reading_ = false;
    }
}

} // namespace quillet
