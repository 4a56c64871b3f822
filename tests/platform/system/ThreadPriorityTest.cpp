// Background work below the window's thread: a worker lowers itself, and the pool it starts to
// make pictures inherits that, while the thread that started it keeps its own priority.
#include "platform/system/ThreadPriority.h"
#include "platform/system/OrderedWork.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

TEST(ThreadPriority, AWorkerAndThePoolItStartsRunBelowItsStarter) {
    const int starter = platform::thisThreadNiceness();
    if (starter >= 19) GTEST_SKIP() << "already at the lowest priority";
    int worker = starter;
    std::mutex mutex;
    std::vector<int> pool;
    std::thread([&] {
        platform::lowerThisThreadPriority();
        worker = platform::thisThreadNiceness();
        platform::runOrdered(
            8, 2, 4, {},
            [&](std::size_t) {
                std::lock_guard lock(mutex);
                pool.push_back(platform::thisThreadNiceness());
            },
            [](std::size_t) {});
    }).join();

    EXPECT_EQ(worker, std::min(19, starter + platform::kBackgroundNiceSteps));
    ASSERT_EQ(pool.size(), 8u);
    for (const int nice : pool)
        EXPECT_EQ(nice, worker);
    EXPECT_EQ(platform::thisThreadNiceness(), starter); // the starter is untouched
}

// A thread that lowers itself below a reference when its work turns heavy: once is enough,
// however often it asks, and a thread already lower stays where it is.
TEST(ThreadPriority, LoweringBelowAReferenceHappensOnce) {
    const int starter = platform::thisThreadNiceness();
    if (starter >= 19) GTEST_SKIP() << "already at the lowest priority";
    const int below = std::min(19, starter + platform::kBackgroundNiceSteps);
    struct Case {
        const char* what;
        int calls;
        int firstLowered; // steps the thread went down by itself before
        int expected;
    };
    const Case cases[] = {
        {"never asked", 0, 0, starter},
        {"asked once", 1, 0, below},
        {"asked for every item", 5, 0, below},
        {"already lower than asked", 1, 15, std::min(19, starter + 15)},
    };
    for (const Case& c : cases) {
        int result = starter;
        std::thread([&] {
            if (c.firstLowered > 0) platform::lowerThisThreadPriority(c.firstLowered);
            for (int i = 0; i < c.calls; ++i)
                platform::lowerThisThreadBelow(starter);
            result = platform::thisThreadNiceness();
        }).join();
        EXPECT_EQ(result, c.expected) << c.what;
    }
    EXPECT_EQ(platform::thisThreadNiceness(), starter);
}

} // namespace
