/*
 * Runs thumbnail production over temporary folders filled with copies of one PNG fixture and
 * checks what the run reports. The Inbox collects the four callbacks under a mutex in arrival
 * order and replays them onto a CThumbList only after the run has ended, as the GUI thread would.
 * runAndDeliver chains start, wait and that replay, so the list never changes while a worker is
 * busy. Other tests call runThumbJob directly on the test thread with a stop token, or wrap the
 * callbacks to hold the run or ask for a stop at a chosen item, to check ordering, stopping,
 * priority, show mode and the one-run-at-a-time rule.
 */
#include "editor/views/ThumbProduction.h"

#include "editor/views/CThumbList.h"
#include "platform/system/ThreadPriority.h"
#include "tests/editor/views/ViewsFixtures.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <variant>

using namespace quillet;
using views_test::fixture;

namespace {

// What the GUI does with posted messages: keep them in order, apply them on the owner's thread.
class Inbox {
public:
    // Each callback captures this, so the Inbox must outlive any run it is given to. Progress
    // keeps only the step's done count, which is why a bare size_t is one of the message kinds.
    ThumbCallbacks callbacks() {
        return {[this](ThumbListChange c) { post(std::move(c)); },
                [this](ThumbResult r) { post(std::move(r)); },
                [this](const platform::Progress& step) { post(step.done); },
                [this](ThumbRunEnd end) { post(end); }};
    }
    // Applies everything to the list; returns the run's end.
    ThumbRunEnd deliverTo(CThumbList& list) {
        // The lock is held for the whole replay, so a worker that is still posting blocks until
        // the replay is over. Its messages are then kept for the next delivery.
        std::lock_guard lock(mutex_);
        ThumbRunEnd end;
        for (auto& message : messages_) {
            // A message holds exactly one alternative, so exactly one of these branches runs for
            // it.
            if (auto* change = std::get_if<ThumbListChange>(&message)) {
                EXPECT_TRUE(list.apply(*change));
            }
            if (auto* result = std::get_if<ThumbResult>(&message)) {
                ++results;
                // An index only matches the list once the list changes before it have been
                // applied, so this check depends on the replay keeping arrival order.
                EXPECT_EQ(list.item(result->index)->path, result->path); // index matches the list
                EXPECT_TRUE(list.apply(std::move(*result)));
            }
            if (auto* done = std::get_if<std::size_t>(&message)) progress.push_back(*done);
            if (auto* last = std::get_if<ThumbRunEnd>(&message)) {
                end = *last;
                // The end is also applied to the list (its return value is not checked). When
                // clearSizeChanged is set, this clears the list's size mark, as the refresh test
                // shows.
                list.apply(end);
            }
        }
        // A report posted after the end would make this fail. The end must be the last message.
        EXPECT_TRUE(std::holds_alternative<ThumbRunEnd>(messages_.back())); // the end comes last
        // Cleared so that a later delivery replays only what was posted after this one.
        messages_.clear();
        return end;
    }
    // Counts the ThumbResult messages replayed. Progress keeps each step's done count in order,
    // for example {10, 20} for 23 items.
    int results = 0;
    std::vector<std::size_t> progress;

private:
    using Message = std::variant<ThumbListChange, ThumbResult, std::size_t, ThumbRunEnd>;
    void post(Message message) {
        std::lock_guard lock(mutex_);
        messages_.push_back(std::move(message));
    }
    std::mutex mutex_;
    std::vector<Message> messages_;
};

// The two-digit zero padding keeps the names' alphabetical order equal to their numeric order, for
// example img09 before img10.
void makeFolder(const testing_support::TempDir& dir, int images) {
    const std::string png = testing_support::readFile(fixture("quarters.png"));
    for (int i = 0; i < images; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "img%02d.png", i);
        testing_support::writeFile(dir / name, png);
    }
}

// wait returns only after the run has ended, so every callback has been posted before deliverTo
// replays them.
ThumbRunEnd runAndDeliver(ThumbProduction& production, ThumbJob job, CThumbList& list,
                          Inbox& inbox) {
    EXPECT_TRUE(production.start(std::move(job), inbox.callbacks()));
    production.wait();
    EXPECT_FALSE(production.running());
    return inbox.deliverTo(list);
}

} // namespace

TEST(ThumbProduction, ARebuildScansAndLoadsEveryItem) {
    testing_support::TempDir dir;
    makeFolder(dir, 23);
    CThumbList list;
    list.setCellSize(150);
    ThumbProduction production;
    Inbox inbox;
    const ThumbRunEnd end = runAndDeliver(
        production, ThumbJob::forList(list, dir.str(), true, false, false), list, inbox);
    EXPECT_FALSE(end.stopped);
    EXPECT_TRUE(end.clearSizeChanged);
    EXPECT_EQ(end.itemCount, 23u);
    ASSERT_EQ(list.count(), 23u);
    EXPECT_TRUE(list.filled());
    for (std::size_t i = 0; i < list.count(); ++i)
        EXPECT_TRUE(list.item(i)->loaded()) << i;
    EXPECT_EQ(inbox.results, 23);
    // Progress comes once per ten finished items: 23 items give 10 and 20, and the last three get
    // no step.
    EXPECT_EQ(inbox.progress, (std::vector<std::size_t>{10, 20}));
}

TEST(ThumbProduction, ARefreshReloadsOnlyWhatChanged) {
    testing_support::TempDir dir;
    makeFolder(dir, 4);
    CThumbList list;
    ThumbProduction production;
    Inbox first;
    runAndDeliver(production, ThumbJob::forList(list, dir.str(), true, false, false), list, first);
    ASSERT_EQ(list.count(), 4u);
    // Changing the cell size after the first run marks the list. The refresh's end is expected to
    // clear that mark.
    list.setCellSize(200);
    EXPECT_TRUE(list.sizeChanged());

    // Moving img01.png's modification time three seconds forward makes it look changed. Removing
    // img02.png and adding new.png change the folder's contents.
    const auto touched = dir / "img01.png";
    std::filesystem::last_write_time(touched, std::filesystem::last_write_time(touched) +
                                                  std::chrono::seconds(3));
    std::filesystem::remove(dir / "img02.png");
    testing_support::writeFile(dir / "new.png", testing_support::readFile(fixture("quarters.png")));

    Inbox refresh;
    const ThumbRunEnd end = runAndDeliver(
        production, ThumbJob::forList(list, dir.str(), false, false, false), list, refresh);
    // img00.png and img03.png are unchanged, so they keep their pictures without being read again.
    EXPECT_EQ(refresh.results, 2); // the touched file and the new one
    ASSERT_EQ(list.count(), 4u);
    // The removed file's cell is gone and the new file is appended after img00, img01 and img03.
    EXPECT_EQ(list.item(3)->path, dir.str("new.png"));
    for (std::size_t i = 0; i < list.count(); ++i)
        EXPECT_TRUE(list.item(i)->loaded()) << i;
    EXPECT_TRUE(end.clearSizeChanged);
    EXPECT_FALSE(list.sizeChanged());
}

TEST(ThumbProduction, AStopEndsTheRunAndKeepsWhatWasMade) {
    testing_support::TempDir dir;
    makeFolder(dir, 12);
    CThumbList list;
    ThumbProduction production;
    Inbox inbox;
    ThumbCallbacks callbacks = inbox.callbacks();
    auto itemDone = callbacks.itemDone;
    int made = 0;
    // The stop is requested from inside the worker's own report, after the third item has been
    // forwarded.
    callbacks.itemDone = [&](ThumbResult result) {
        itemDone(std::move(result));
        if (++made == 3) production.requestStop(); // as Esc does from the GUI
    };
    ASSERT_TRUE(
        production.start(ThumbJob::forList(list, dir.str(), true, false, false), callbacks));
    production.wait();
    const ThumbRunEnd end = inbox.deliverTo(list);
    EXPECT_TRUE(end.stopped);
    EXPECT_EQ(list.count(), 12u);
    // Exactly three reports show that nothing is reported once a stop has been asked for, even
    // when the request came from within a report.
    EXPECT_EQ(made, 3);
    EXPECT_TRUE(list.item(2)->loaded());
    EXPECT_FALSE(list.item(3)->loaded());

    // Stopped before the items: the list is laid out, nothing is made, the size stays marked.
    CThumbList other;
    other.setCellSize(100);
    Inbox early;
    // The token is already stopped when runThumbJob runs on this thread. The listing still lays
    // out 12 cells, but no item is made, and clearSizeChanged stays false so the size remains
    // marked.
    std::stop_source stopped;
    stopped.request_stop();
    runThumbJob(ThumbJob::forList(other, dir.str(), true, false, false), early.callbacks(),
                stopped.get_token());
    const ThumbRunEnd earlyEnd = early.deliverTo(other);
    EXPECT_TRUE(earlyEnd.stopped);
    EXPECT_FALSE(earlyEnd.clearSizeChanged);
    EXPECT_EQ(other.count(), 12u);
    EXPECT_EQ(early.results, 0);
}

// The run yields to the window's thread: its thread (which reports the items) runs at a lower
// priority than the thread that started it. The folder's listing, which the window waits for
// before it can show any cell, is made at the starting thread's own priority.
TEST(ThumbProduction, TheRunWorksBelowTheStartingThreadsPriority) {
    // A niceness of 19 is the lowest priority, so the run's thread could not be set below it.
    if (platform::thisThreadNiceness() >= 19) GTEST_SKIP() << "already at the lowest priority";
    testing_support::TempDir dir;
    makeFolder(dir, 3);
    CThumbList list;
    ThumbProduction production;
    Inbox inbox;
    ThumbCallbacks callbacks = inbox.callbacks();
    auto itemDone = callbacks.itemDone;
    auto listChanged = callbacks.listChanged;
    std::vector<int> niceness;
    // 99 lies outside the niceness range, so if listChanged never ran, the equality check below
    // fails.
    int listedAt = 99;
    callbacks.listChanged = [&](ThumbListChange change) {
        listedAt = platform::thisThreadNiceness();
        listChanged(std::move(change));
    };
    callbacks.itemDone = [&](ThumbResult result) {
        niceness.push_back(platform::thisThreadNiceness());
        itemDone(std::move(result));
    };
    ASSERT_TRUE(
        production.start(ThumbJob::forList(list, dir.str(), true, false, false), callbacks));
    production.wait();
    // The listing is reported at the starting thread's niceness. Each item is reported at a higher
    // niceness, which means a lower priority.
    EXPECT_EQ(listedAt, platform::thisThreadNiceness());
    ASSERT_EQ(niceness.size(), 3u);
    for (const int nice : niceness)
        EXPECT_GT(nice, platform::thisThreadNiceness());
}

TEST(ThumbProduction, ShowModeRefillsFromTheShowAndNoticesVanishedFiles) {
    testing_support::TempDir dir;
    makeFolder(dir, 2);
    testing_support::writeFile(dir / "clip.avi",
                               testing_support::readFile(fixture("clip-cinepak.avi")));
    CShowProject show;
    ASSERT_TRUE(show.appendEntries({CShowItem(dir.str("img00.png"), "first", "", 'A', 0, 0),
                                    CShowItem(dir.str("clip.avi"), "", "", 'A', 0, 0),
                                    CShowItem(dir.str("img01.png"), "third", "", 'B', 1, 1)}));
    CThumbList list;
    // The list takes its cells from the show's entries instead of a folder scan.
    list.followShow(&show);

    ThumbProduction production;
    Inbox rebuild;
    // With the fourth argument set, this is a show run. Its three cells come from the show's
    // entries, the clip included, and a clip cell loads with the VideoClip kind.
    runAndDeliver(production, ThumbJob::forList(list, dir.str(), true, true, false), list, rebuild);
    ASSERT_EQ(list.count(), 3u);
    EXPECT_TRUE(list.item(1)->loaded());
    EXPECT_EQ(list.item(1)->kind(), ThumbKind::VideoClip);
    ASSERT_NE(list.showEntry(2), nullptr);
    // showEntry gives the show item behind a cell, here carrying the third entry's info text.
    EXPECT_EQ(list.showEntry(2)->info, "third");

    // A refresh in show mode does not scan: a vanished file turns its cell into an empty frame.
    std::filesystem::remove(dir / "img00.png");
    Inbox refresh;
    runAndDeliver(production, ThumbJob::forList(list, dir.str(), false, true, false), list,
                  refresh);
    ASSERT_EQ(list.count(), 3u);
    // The cell for the vanished file stays in the grid but is no longer loaded. The other cells
    // are unaffected.
    EXPECT_FALSE(list.item(0)->loaded());
    EXPECT_TRUE(list.item(2)->loaded());

    // Fill-from-folder gives a new show every image of its folder.
    Inbox fill;
    // With the fifth argument also set, the show's entries are replaced by the folder's images.
    // img00.png was removed and clip.avi is not an image, so only img01.png remains.
    runAndDeliver(production, ThumbJob::forList(list, dir.str(), true, true, true), list, fill);
    ASSERT_EQ(list.count(), 1u);
    EXPECT_EQ(list.item(0)->path, dir.str("img01.png"));
    EXPECT_TRUE(list.item(0)->loaded());
    ASSERT_EQ(show.entryCount(), 1u); // the show took the folder's images as its entries
    EXPECT_EQ(show.showList().at(0)->image, dir.str("img01.png"));
}

TEST(ThumbProduction, OneRunAtATime) {
    testing_support::TempDir dir;
    makeFolder(dir, 30);
    CThumbList list;
    ThumbProduction production;
    Inbox inbox;
    // The first run waits in each report until the second start has been tried, so it is
    // certainly still running then.
    std::promise<void> release;
    // The future is shared so that all three wrappers can block on the single promise.
    const std::shared_future<void> released = release.get_future().share();
    ThumbCallbacks held = inbox.callbacks();
    // Each wrapper blocks before it forwards, so the worker sits in its first report until the
    // second start has been tried.
    held.listChanged = [released, next = held.listChanged](ThumbListChange c) {
        released.wait();
        next(std::move(c));
    };
    held.itemDone = [released, next = held.itemDone](ThumbResult r) {
        released.wait();
        next(std::move(r));
    };
    held.progress = [released, next = held.progress](const platform::Progress& progress) {
        released.wait();
        if (next) next(progress);
    };
    ASSERT_TRUE(production.start(ThumbJob::forList(list, dir.str(), true, false, false), held));

    Inbox second;
    // The first run is certainly still running here, so this start is refused.
    EXPECT_FALSE(production.start(ThumbJob::forList(list, dir.str(), true, false, false),
                                  second.callbacks()));
    // The run is released and then stopped, so it ends marked stopped without making all 30 items.
    release.set_value();
    production.requestStop();
    production.wait();
    inbox.deliverTo(list);
    EXPECT_FALSE(production.running());

    // Once the run has ended, the next one starts.
    Inbox third;
    // After wait, running() is false, so a new start is accepted.
    ASSERT_TRUE(production.start(ThumbJob::forList(list, dir.str(), true, false, false),
                                 third.callbacks()));
    production.wait();
    EXPECT_FALSE(third.deliverTo(list).stopped);
}

TEST(ThumbProduction, ThePoolReportsInDisplayOrderAndStopsBeforeTheNextFile) {
    testing_support::TempDir dir;
    makeFolder(dir, 30);
    for (const int jobs : {1, 2, 4}) {
        CThumbList list;
        ThumbJob job = ThumbJob::forList(list, dir.str(), true, false, false);
        // The number of workers. Each count must give the same reports.
        job.jobs = jobs;
        std::vector<std::size_t> order;
        ThumbCallbacks callbacks;
        callbacks.itemDone = [&](ThumbResult result) {
            EXPECT_TRUE(result.content.loaded);
            order.push_back(result.index);
        };
        // An empty stop token is never stopped, so this run makes all 30 items on the test thread.
        runThumbJob(job, callbacks, {});
        ASSERT_EQ(order.size(), 30u) << jobs;
        for (std::size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(order[i], i) << jobs; // cells fill from the top

        // A stop asked for while the pool is busy: nothing is reported after it.
        ThumbProduction production;
        Inbox inbox;
        ThumbCallbacks stopping = inbox.callbacks();
        int made = 0;
        stopping.itemDone = [&, next = stopping.itemDone](ThumbResult result) {
            next(std::move(result));
            if (++made == 5) production.requestStop();
        };
        ASSERT_TRUE(production.start(job, stopping));
        production.wait();
        const ThumbRunEnd end = inbox.deliverTo(list);
        EXPECT_TRUE(end.stopped) << jobs;
        EXPECT_EQ(made, 5) << jobs;
        for (std::size_t i = 0; i < list.count(); ++i)
            EXPECT_EQ(list.item(i)->loaded(), i < 5) << jobs << " " << i;
    }
}

TEST(ThumbProduction, TheCellsInSightAreMadeFirstUnlessTheListWasCleared) {
    testing_support::TempDir dir;
    makeFolder(dir, 12);
    struct Case {
        const char* what;
        bool rebuild;
        int scrollTop;
        std::vector<std::size_t> expected;
    };
    // Cells of 100 in a view 400 wide: four columns, three rows.
    const Case cases[] = {
        {"at the top", false, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"one row down", false, 100, {4, 5, 6, 7, 8, 9, 10, 11, 3, 2, 1, 0}},
        {"a cleared list starts at the top", true, 200, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        CThumbList list;
        list.setCellSize(100);
        ThumbJob job = ThumbJob::forList(list, dir.str(), c.rebuild, false, false);
        // 400 / 100 gives four columns. A scrollTop of 100 is one row down, and 200 is two rows
        // down.
        job.viewWidth = 400;
        job.scrollTop = c.scrollTop;
        job.jobs = 2;
        std::vector<std::size_t> order;
        std::vector<std::size_t> progress;
        ThumbCallbacks callbacks;
        callbacks.itemDone = [&](ThumbResult result) { order.push_back(result.index); };
        callbacks.progress = [&](const platform::Progress& step) { progress.push_back(step.done); };
        // runs synchronously with no stop, so the order is complete when this call returns.
        runThumbJob(job, callbacks, {});
        EXPECT_EQ(order, c.expected) << c.what;
        // The steps follow the number of items done, not their order: 12 items give one step at 10
        // in every case.
        EXPECT_EQ(progress, std::vector<std::size_t>{10}) << c.what;
    }
}

// Choosing another folder during a run: the run is left behind and the next one starts at once,
// while the old one is still busy. The old run reports no item after that (its end comes, marked
// stopped), and none of its pictures reaches the new folder's list.
TEST(ThumbProduction, ARunLeftBehindMakesWayAtOnceAndReportsNoMore) {
    testing_support::TempDir oldFolder;
    makeFolder(oldFolder, 30);
    testing_support::TempDir newFolder;
    makeFolder(newFolder, 4);
    for (const int jobs : {1, 2}) {
        ThumbProduction production;
        std::mutex mutex;
        int oldItems = 0;
        int oldItemsAfterLeaving = 0;
        bool left = false;
        std::optional<ThumbRunEnd> oldEnd;
        std::promise<void> leftBehind;
        // The old run is left from inside its third report, so it is certainly still busy.
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        ThumbCallbacks old;
        // The third report signals leftBehind, then blocks this worker on released, so the old run
        // is busy when it is abandoned. The mutex is released first, so the test thread can set
        // left.
        old.itemDone = [&](ThumbResult) {
            std::unique_lock lock(mutex);
            ++oldItems;
            // Anything counted here was reported after the old run was left behind. The test
            // expects none.
            if (left) ++oldItemsAfterLeaving;
            if (oldItems != 3) return;
            lock.unlock();
            leftBehind.set_value();
            released.wait();
        };
        old.finished = [&](ThumbRunEnd end) {
            std::lock_guard lock(mutex);
            oldEnd = end;
        };
        CThumbList oldList;
        ThumbJob oldJob = ThumbJob::forList(oldList, oldFolder.str(), true, false, false);
        oldJob.jobs = jobs;
        ASSERT_TRUE(production.start(oldJob, old));
        // Blocks until the old run is inside its third report.
        leftBehind.get_future().wait();
        {
            std::lock_guard lock(mutex);
            left = true;
        }
        // abandon leaves the blocked run behind. running() is already false although the old
        // worker has not returned.
        production.abandon();
        EXPECT_FALSE(production.running());

        CThumbList list;
        Inbox inbox;
        ThumbJob newJob = ThumbJob::forList(list, newFolder.str(), true, false, false);
        newJob.jobs = jobs;
        // Accepted while the old run's worker is still held in its report.
        EXPECT_TRUE(production.start(newJob, inbox.callbacks())) << jobs; // without waiting
        // The old run is freed only after the new one has started. Any further old report would
        // now be counted in oldItemsAfterLeaving.
        release.set_value();
        production.wait();
        const ThumbRunEnd end = inbox.deliverTo(list);
        EXPECT_FALSE(end.stopped);
        ASSERT_EQ(list.count(), 4u);
        for (std::size_t i = 0; i < list.count(); ++i) {
            EXPECT_TRUE(list.item(i)->loaded());
            // Every cell's parent folder is the new folder, so no cell comes from the old run.
            EXPECT_EQ(std::filesystem::path(list.item(i)->path).parent_path(),
                      std::filesystem::path(newFolder.str()));
        }
        EXPECT_EQ(inbox.results, 4);

        // Because stopAll also waits for the left run, its finished callback has run by now and
        // oldEnd is set.
        production.stopAll(); // waits for the old run too
        std::lock_guard lock(mutex);
        EXPECT_EQ(oldItemsAfterLeaving, 0) << jobs;
        EXPECT_EQ(oldItems, 3) << jobs;
        ASSERT_TRUE(oldEnd.has_value());
        EXPECT_TRUE(oldEnd->stopped);
    }
}
