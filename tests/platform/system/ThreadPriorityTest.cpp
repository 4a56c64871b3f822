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

} // namespace
