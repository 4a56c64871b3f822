// The hand-over of a production run's reports from its worker thread to the GUI thread. The
// worker appends under a lock and wakes the GUI thread once per batch; the GUI thread takes
// what has arrived and applies it. Every report carries the number of the run that made it, so
// the view can drop what a run it has already left behind still sends.
#pragma once

#include "editor/views/ThumbMessages.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>
#include <variant>

namespace quillet {

struct ThumbProgress {
    std::size_t done = 0;
    std::size_t total = 0;
};

struct ThumbReport {
    std::uint64_t run = 0;
    std::variant<ThumbListChange, ThumbResult, ThumbProgress, ThumbRunEnd> body;
};

class ThumbReportQueue {
public:
    // True when the queue was empty before: the caller then wakes the GUI thread.
    bool push(ThumbReport report) {
        std::lock_guard lock(mutex_);
        const bool wasEmpty = reports_.empty();
        reports_.push_back(std::move(report));
        arrived_.notify_all();
        return wasEmpty;
    }
    std::deque<ThumbReport> takeAll() {
        std::lock_guard lock(mutex_);
        return std::exchange(reports_, {});
    }
    // Blocks until a report of this kind waits in the queue, at most for the limit; whether one
    // does. For a caller that holds the taking thread on purpose (a test stopping a run that
    // has made something).
    template <typename Body> bool waitFor(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, limit, [&] {
            return std::any_of(reports_.begin(), reports_.end(), [](const ThumbReport& report) {
                return std::holds_alternative<Body>(report.body);
            });
        });
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<ThumbReport> reports_;
};

} // namespace quillet
