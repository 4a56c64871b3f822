// Reads the pictures of made cells again: a long list lets the pictures of cells far out of
// sight go (ThumbPictureWindow.h), and when such a cell comes back into sight its picture is
// read again on this worker, from the thumbnail cache where it is there. Only the newest wish
// counts: a request replaces what still waits (the cells that were in sight before), the item
// being read is finished. Results go to a callback on the worker's thread with the generation
// of the request, so that the owner can drop what belongs to a list it has left.
#pragma once

#include "editor/views/ThumbContent.h"
#include "editor/views/ThumbMessages.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillet {

class ThumbRereader {
public:
    struct Request {
        std::size_t index = 0;
        std::string path;
        bool operator==(const Request&) const = default;
    };
    struct Settings {
        std::uint64_t generation = 0;
        Size cell{100, 100};
        std::string password;
        ThumbLoadOptions load;
    };
    // Called on the worker's thread, one result at a time.
    using Done = std::function<void(std::uint64_t generation, ThumbResult result)>;

    explicit ThumbRereader(Done done) : done_(std::move(done)) {}
    ~ThumbRereader(); // what waits is dropped; waits for the item being read
    ThumbRereader(const ThumbRereader&) = delete;
    ThumbRereader& operator=(const ThumbRereader&) = delete;

    // These items, in this order, instead of what still waits. The worker starts with the
    // first request.
    void want(Settings settings, std::vector<Request> requests);
    // Nothing more is started; the item being read is still reported.
    void cancel();
    // Whether nothing waits and nothing is being read.
    bool idle() const;

private:
    void work(std::stop_token stop);

    Done done_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    Settings settings_;
    std::deque<Request> waiting_;
    bool reading_ = false;
    std::jthread worker_; // last: it stops and joins before the rest goes
};

} // namespace quillet
