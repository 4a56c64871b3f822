#include "editor/views/ThumbRereader.h"

#include "tests/editor/views/ViewsFixtures.h"
#include "tests/support/TestFiles.h"

#include <condition_variable>
#include <future>
#include <gtest/gtest.h>
#include <mutex>

using namespace quillet;
using views_test::fixture;

namespace {

struct Collected {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::pair<std::uint64_t, ThumbResult>> results;
    void add(std::uint64_t generation, ThumbResult result) {
        std::lock_guard lock(mutex);
        results.emplace_back(generation, std::move(result));
        arrived.notify_all();
    }
    // Waits until the rereader is idle and returns what arrived.
    std::vector<std::pair<std::uint64_t, ThumbResult>> settle(const ThumbRereader& rereader) {
        std::unique_lock lock(mutex);
        while (!rereader.idle())
            arrived.wait_for(lock, std::chrono::milliseconds(20));
        return std::exchange(results, {});
    }
};

} // namespace

// Pictures read again come with their request's generation, and a newer wish replaces what
// still waits: the item being read is finished, the older waiting ones are never read.
TEST(ThumbRereader, ReadsTheNewestWishWithItsGeneration) {
    testing_support::TempDir dir;
    const std::string png = testing_support::readFile(fixture("quarters.png"));
    std::vector<ThumbRereader::Request> first;
    for (int i = 0; i < 6; ++i) {
        const std::string path = (dir / ("img" + std::to_string(i) + ".png")).string();
        testing_support::writeFile(path, png);
        first.push_back({static_cast<std::size_t>(i), path});
    }
    Collected collected;
    std::promise<void> firstStarted;
    std::promise<void> goOn;
    std::shared_future<void> released = goOn.get_future().share();
    bool holding = true;
    ThumbRereader rereader([&](std::uint64_t generation, ThumbResult result) {
        if (std::exchange(holding, false)) { // holds the worker in its first result
            firstStarted.set_value();
            released.wait();
        }
        collected.add(generation, std::move(result));
    });
    ThumbRereader::Settings settings;
    settings.generation = 1;
    rereader.want(settings, first);
    firstStarted.get_future().wait();
    // While item 0 is being handed over, the view moved: items 4 and 5 of generation 2.
    settings.generation = 2;
    rereader.want(settings, {first[4], first[5]});
    goOn.set_value();
    const auto results = collected.settle(rereader);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].first, 1u);
    EXPECT_EQ(results[0].second.index, 0u);
    EXPECT_EQ(results[1].first, 2u);
    EXPECT_EQ(results[1].second.path, first[4].path);
    EXPECT_EQ(results[2].second.index, 5u);
    for (const auto& [generation, result] : results) {
        EXPECT_TRUE(result.content.loaded);
        EXPECT_TRUE(result.content.picture);
    }

    // Cancelled: nothing that waited is read.
    rereader.cancel();
    EXPECT_TRUE(rereader.idle());
}
