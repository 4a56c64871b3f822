/*
 * Runs numbered work items on a pool of threads while the calling thread delivers them strictly in
 * index order. Pool threads claim the next index under one mutex, make it unlocked and mark it
 * made. The caller waits for the lowest undelivered index to be made, delivers it unlocked and
 * moves the window on. A stop request, a thrown make or the end of delivery makes every thread
 * quit; the pool is then joined and any captured exception is rethrown.
 */
#include "platform/system/OrderedWork.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// hardware_concurrency reports 0 when the count is unknown; that becomes 1.
unsigned machineThreads() {
    return std::max(1u, std::thread::hardware_concurrency());
}

// With 8 cores, a limit of 4 gives 4, while a limit of 0, -1 or 16 gives 8.
unsigned workerThreads(int limit) {
    const unsigned cores = machineThreads();
    if (limit >= 1 && static_cast<unsigned>(limit) < cores) return static_cast<unsigned>(limit);
    return cores;
}

namespace {

// What the pool's threads and the delivering thread share; everything under the one mutex.
class OrderedRun {
public:
    OrderedRun(std::size_t count, std::size_t window, std::stop_token stop,
               const std::function<void(std::size_t)>& make)
        : count_(count), window_(std::max<std::size_t>(window, 1)), stop_(std::move(stop)),
          made_(count, false), make_(make) {}

    // A pool thread: takes the next item while there is one within the window.
    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] {
                // An item may start only while it lies less than window_ past the next delivery:
                // with window 4 and 2 delivered, items up to 5 may be made and item 6 waits.
                return quitting() || next_ >= count_ || next_ < delivered_ + window_;
            });
            if (quitting() || next_ >= count_) break;
            const std::size_t item = next_++;
            lock.unlock();
            try {
                make_(item);
            } catch (...) {
                lock.lock();
                if (!failure_) failure_ = std::current_exception();
                changed_.notify_all();
                continue;
            }
            lock.lock();
            made_[item] = true;
            changed_.notify_all();
        }
    }

    // The calling thread: hands over the items in order.
    OrderedWorkEnd deliverAll(unsigned threads, const std::function<void(std::size_t)>& deliver) {
        // Wakes the waiting threads when the stop is asked for from elsewhere.
        std::stop_callback wake(stop_, [this] {
            std::lock_guard lock(mutex_);
            changed_.notify_all();
        });
        std::vector<std::jthread> pool;
        pool.reserve(threads);
        for (unsigned i = 0; i < threads; ++i)
            pool.emplace_back([this] { work(); });

        OrderedWorkEnd end;
        std::unique_lock lock(mutex_);
        while (delivered_ < count_) {
            // Waits only for the lowest undelivered item, so items made out of order stay until
            // their turn.
            changed_.wait(lock, [&] { return quitting() || made_[delivered_]; });
            if (quitting()) break;
            const std::size_t item = delivered_;
            lock.unlock();
            deliver(item);
            lock.lock();
            ++delivered_;
            changed_.notify_all(); // the window moved on
        }
        end.delivered = delivered_;
        // A run that quit because make threw, with no stop requested, is not reported as stopped;
        // its exception is thrown below instead.
        end.stopped = delivered_ < count_ && stop_.stop_requested();
        abandoned_ = true; // the pool takes nothing more
        changed_.notify_all();
        lock.unlock();
        // The threads are joined only after the lock is released, because each work loop must take
        // the mutex to see abandoned_.
        pool.clear(); // joins: every make that started has returned
        if (failure_) std::rethrow_exception(failure_);
        return end;
    }

private:
    bool quitting() const { return abandoned_ || failure_ || stop_.stop_requested(); }

    const std::size_t count_;
    const std::size_t window_;
    std::stop_token stop_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<bool> made_;
    std::size_t next_ = 0;
    std::size_t delivered_ = 0;
    bool abandoned_ = false;
    std::exception_ptr failure_;
    // A reference to the argument of runOrdered; the run object lives only within that call.
    const std::function<void(std::size_t)>& make_;
};

} // namespace

OrderedWorkEnd runOrdered(std::size_t count, unsigned threads, std::size_t window,
                          std::stop_token stop, const std::function<void(std::size_t)>& make,
                          const std::function<void(std::size_t)>& deliver) {
    OrderedWorkEnd end;
    // On the serial path each item is made and delivered in turn on the calling thread; an item
    // whose make finished after a stop request is not delivered.
    if (threads <= 1 || count <= 1) {
        for (std::size_t i = 0; i < count; ++i) {
            if (stop.stop_requested()) {
                end.stopped = true;
                break;
            }
            make(i);
            if (stop.stop_requested()) {
                end.stopped = true;
                break;
            }
            deliver(i);
            ++end.delivered;
        }
        return end;
    }
    OrderedRun run(count, window, std::move(stop), make);
    // More threads than items would only wait, so the pool is capped at count.
    return run.deliverAll(std::min<std::size_t>(threads, count), deliver);
}

} // namespace platform
