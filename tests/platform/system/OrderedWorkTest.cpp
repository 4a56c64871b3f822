/*
 * Tests runOrdered(count, threads, window, stop token, make, deliver). make runs for each index on
 * pool threads, and deliver runs on the calling thread in index order. The call returns whether it
 * was stopped and how many items it delivered. The tests force items to be made out of order, stop
 * the run from inside deliver, check that making never runs a window's width ahead of delivery,
 * let an exception from make reach the caller, and check that workerThreads limits a setting to
 * machineThreads.
 */
#include "platform/system/OrderedWork.h"

#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using platform::runOrdered;

namespace {

// Lets item 0 finish only after the items behind it were made, so the pool certainly makes them
// out of order.
class FirstItemLast {
public:
    // waitFor is how many items other than item 0 must be made before item 0 may return.
    explicit FirstItemLast(std::size_t waitFor) : waitFor_(waitFor) {}
    // Item 0 blocks until others_ reaches waitFor_; every other item counts itself and wakes the
    // waiter. The run only ends if the pool can make waitFor_ other items while item 0 still holds
    // its thread.
    void made(std::size_t item) {
        if (item == 0) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return others_ >= waitFor_; });
            return;
        }
        std::lock_guard lock(mutex_);
        ++others_;
        changed_.notify_all();
    }

private:
    std::size_t waitFor_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t others_ = 0;
};

} // namespace

TEST(OrderedWork, DeliversInOrderOnTheCallingThreadWhateverOrderTheItemsAreMadeIn) {
    const std::size_t count = 40;
    // With item 0 holding one of the 4 threads and a window of 16, the other three threads are
    // free to make items 1 to 3.
    FirstItemLast order(3); // with 4 threads, items 1 to 3 are made while item 0 waits
    std::vector<std::size_t> values(count, 0);
    std::vector<std::size_t> delivered;
    const auto caller = std::this_thread::get_id();
    std::atomic<int> offCaller{0};
    const auto end = runOrdered(
        count, 4, 16, {},
        [&](std::size_t i) {
            order.made(i);
            // Written on a pool thread and read in deliver on the caller without a lock, so the
            // check in deliver passes only if runOrdered makes each item's writes visible before
            // delivering it.
            values[i] = i * i; // read back in deliver without a lock
            if (std::this_thread::get_id() != caller) ++offCaller;
        },
        [&](std::size_t i) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            EXPECT_EQ(values[i], i * i);
            delivered.push_back(i);
        });
    EXPECT_FALSE(end.stopped);
    EXPECT_EQ(end.delivered, count);
    ASSERT_EQ(delivered.size(), count);
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(delivered[i], i);
    // Every item counted off the caller, so with 4 threads the calling thread did no making.
    EXPECT_EQ(offCaller.load(), static_cast<int>(count)); // the pool made them all
}

TEST(OrderedWork, AStopEndsTheDeliveriesAndStartsNothingMore) {
    for (const unsigned threads : {1u, 2u, 4u}) {
        std::stop_source stop;
        std::atomic<int> started{0};
        std::atomic<int> finished{0};
        std::vector<std::size_t> delivered;
        const auto end = runOrdered(
            100, threads, 8, stop.get_token(),
            [&](std::size_t) {
                ++started;
                ++finished;
            },
            [&](std::size_t i) {
                delivered.push_back(i);
                // Stopping while item 2 is delivered leaves exactly items 0, 1 and 2 delivered,
                // for every thread count.
                if (i == 2) stop.request_stop(); // as Esc does from the window
            });
        EXPECT_TRUE(end.stopped) << threads;
        EXPECT_EQ(end.delivered, 3u) << threads;
        EXPECT_EQ(delivered, (std::vector<std::size_t>{0, 1, 2})) << threads;
        // Nothing is still being made once the call has returned, and the window kept the pool
        // from running far ahead.
        EXPECT_EQ(started.load(), finished.load()) << threads;
        // At most the 3 delivered items plus the window of 8 may have been started.
        EXPECT_LE(started.load(), 3 + 8) << threads;
    }
}

TEST(OrderedWork, NoItemIsStartedFurtherAheadThanTheWindow) {
    std::mutex mutex;
    std::size_t deliveredSoFar = 0;
    std::size_t furthest = 0;
    runOrdered(
        200, 4, 5, {},
        [&](std::size_t i) {
            std::lock_guard lock(mutex);
            // The lead of a starting item over the deliveries so far; a window of 5 must keep it
            // at 4 or less.
            furthest = std::max(furthest, i - deliveredSoFar);
        },
        [&](std::size_t) {
            std::lock_guard lock(mutex);
            ++deliveredSoFar;
        });
    EXPECT_EQ(deliveredSoFar, 200u);
    EXPECT_LT(furthest, 5u);
}

TEST(OrderedWork, AnExceptionWhileMakingEndsTheRunAndReachesTheCaller) {
    for (const unsigned threads : {1u, 3u}) {
        std::vector<std::size_t> delivered;
        EXPECT_THROW(runOrdered(
                         50, threads, 4, {},
                         [](std::size_t i) {
                             // Item 7 throws, so at most items 0 to 6 can be delivered before the
                             // exception ends the run.
                             if (i == 7) throw std::runtime_error("bad item");
                         },
                         [&](std::size_t i) { delivered.push_back(i); }),
                     std::runtime_error)
            << threads;
        EXPECT_LE(delivered.size(), 7u) << threads;
    }
}

TEST(OrderedWork, ASettingLimitsTheThreadsToTheMachine) {
    const unsigned cores = platform::machineThreads();
    EXPECT_GE(cores, 1u);
    // Zero and negative settings mean every machine thread; a setting above the machine's count is
    // cut down to it.
    EXPECT_EQ(platform::workerThreads(0), cores);
    EXPECT_EQ(platform::workerThreads(-3), cores);
    EXPECT_EQ(platform::workerThreads(1), 1u);
    EXPECT_EQ(platform::workerThreads(static_cast<int>(cores) + 5), cores);
}
