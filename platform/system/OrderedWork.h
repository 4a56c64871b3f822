// Work on every core with the results taken in order: items are made on a pool of threads, but
// the caller receives them one after the other, first to last, on its own thread. The thumbnail
// grid fills its cells from the top this way while all cores decode.
#pragma once

#include <cstddef>
#include <functional>
#include <stop_token>

namespace platform {

// The cores of the machine (at least 1).
unsigned machineThreads();

// The threads a run uses: `limit` when it is between 1 and the machine's cores, else every core.
unsigned workerThreads(int limit);

struct OrderedWorkEnd {
    std::size_t delivered = 0; // items handed to deliver, 0 .. delivered - 1
    bool stopped = false;      // the stop token ended the run before the last item
};

// Calls make(i) for every i below count on up to `threads` threads, and deliver(i) on the
// calling thread in the order 0, 1, 2 ..., each after make(i) has returned, so that what make(i)
// stored for item i can be read in deliver(i) without a lock. No make starts more than `window`
// items ahead of the last delivery (that bounds what waits in memory). Once the stop token is
// set, no further make starts and nothing more is delivered (made items that were not delivered
// are dropped); the call returns when every make that had started has returned. With one thread
// everything runs on the calling thread, one item after the other. An exception thrown by make
// ends the run and is thrown again from here; deliver runs outside any lock.
OrderedWorkEnd runOrdered(std::size_t count, unsigned threads, std::size_t window,
                          std::stop_token stop, const std::function<void(std::size_t)>& make,
                          const std::function<void(std::size_t)>& deliver);

} // namespace platform
