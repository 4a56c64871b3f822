// The hand-over of a production run's reports to the GUI thread: a report pushed on another
// thread is seen by a caller waiting for its kind, and the wake-up is asked for once per batch.
#include "editor/gui/grid/ThumbReportQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace quillet;

TEST(ThumbReportQueue, AWaitEndsWhenTheKindArrivesFromAnotherThread) {
    ThumbReportQueue queue;
    // Nothing of that kind yet: the wait gives up at its limit.
    EXPECT_TRUE(queue.push(ThumbReport{1, ThumbListChange{}}));
    EXPECT_FALSE(queue.waitFor<ThumbResult>(std::chrono::milliseconds(1)));
    std::thread worker([&] {
        EXPECT_FALSE(queue.push(ThumbReport{1, ThumbProgress{1, 2}})); // not the first: no wake
        EXPECT_FALSE(queue.push(ThumbReport{1, ThumbResult{0, "/p/a.png", {}}}));
    });
    EXPECT_TRUE(queue.waitFor<ThumbResult>(std::chrono::minutes(1)));
    worker.join();
    // The wait takes nothing: every report is still there, in order.
    const auto reports = queue.takeAll();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<ThumbListChange>(reports[0].body));
    EXPECT_TRUE(std::holds_alternative<ThumbProgress>(reports[1].body));
    EXPECT_TRUE(std::holds_alternative<ThumbResult>(reports[2].body));
    EXPECT_TRUE(queue.takeAll().empty());
    EXPECT_TRUE(queue.push(ThumbReport{2, ThumbRunEnd{}})); // empty again: wake the taker
}
