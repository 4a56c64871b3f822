#include "editor/views/ThumbProduction.h"

#include "editor/files/AppSettingsNames.h"
#include "editor/files/FolderScanner.h"
#include "editor/model/ShowConstants.h"
#include "editor/views/CThumbList.h"
#include "editor/views/ThumbLayout.h"
#include "platform/system/OrderedWork.h"
#include "platform/system/ThreadPriority.h"

#include <algorithm>
#include <atomic>

namespace quillet {

ThumbJob ThumbJob::forList(const CThumbList& list, std::string folder, bool rebuild, bool showMode,
                           bool fillFromFolder) {
    ThumbJob job;
    job.folder = std::move(folder);
    job.rebuild = rebuild;
    job.showMode = showMode;
    job.fillFromFolder = fillFromFolder;
    job.cellSize = list.cellSize();
    job.password = list.password();
    job.listFilled = list.filled();
    job.items.reserve(list.count());
    for (std::size_t i = 0; i < list.count(); ++i) {
        const CThumbItem& item = *list.item(i);
        ThumbJob::Entry entry{item.path, item.content};
        entry.content.picture.reset();
        entry.content.label.clear();
        job.items.push_back(std::move(entry));
    }
    return job;
}

void applyThumbSettings(ThumbJob& job, const platform::SettingsSnapshot& settings) {
    job.jobs = std::max(0, settings.readInt(kSettingsSection, kThumbJobsValue, 0));
    job.load.cache.reset();
    if (settings.readInt(kSettingsSection, kThumbCacheValue, 1) != 0)
        job.load.cache = std::make_shared<const platform::ThumbnailCache>(
            platform::ThumbnailCache::defaultRoot(), "quillet");
}

void runThumbJob(const ThumbJob& job, const ThumbCallbacks& callbacks, std::stop_token stop) {
    std::vector<ThumbJob::Entry> items = job.items;
    bool filled = job.listFilled;
    ThumbListChange change;

    // 1. Rebuild: the show's items made anew (they follow the show's entries), or the folder
    // list emptied.
    if (job.rebuild) {
        if (job.showMode) {
            change.resetItems = true;
            for (ThumbJob::Entry& entry : items) {
                entry.content = ThumbContent{};
                entry.content.kind = thumbKindFromName(entry.path);
            }
        } else {
            items.clear();
            change.clear = true;
            filled = false;
        }
    }
    // 2. The folder: scanned in browser mode; in show mode only to fill a new show.
    if (!job.showMode || job.fillFromFolder) {
        if (job.showMode) {
            change.clear = true;
            items.clear();
            filled = false;
        }
        std::vector<std::string> paths;
        paths.reserve(items.size());
        for (const auto& entry : items)
            paths.push_back(entry.path);
        ScanOutcome outcome = planScan(paths, filled, scanImageFiles(job.folder, false));
        // Keep what is known of the items that stay, in the list's new order.
        if (outcome.clearFirst) items.clear();
        std::vector<ThumbJob::Entry> next;
        const std::vector<std::string> after = applyScanToPaths(std::move(paths), outcome);
        std::size_t kept = 0;
        for (const std::string& path : after) {
            while (kept < items.size() && items[kept].path != path)
                ++kept;
            if (kept < items.size()) {
                next.push_back(items[kept++]);
            } else {
                ThumbJob::Entry entry{path, {}};
                entry.content.kind = thumbKindFromName(path);
                next.push_back(std::move(entry));
                kept = items.size();
            }
        }
        items = std::move(next);
        // A show takes no more entries than its limit; the rest is refused when the owner
        // applies the change, so it is not worth making.
        if (job.showMode && items.size() > static_cast<std::size_t>(kMaxShowEntries))
            items.resize(static_cast<std::size_t>(kMaxShowEntries));
        change.scan = std::move(outcome);
    }
    // 3. The owner lays the list out anew.
    if (callbacks.listChanged) callbacks.listChanged(std::move(change));

    // 4. The items: made on every core, reported in display order.
    ThumbRunEnd end;
    end.itemCount = items.size();
    if (stop.stop_requested()) {
        end.stopped = true;
    } else {
        // Each slot is written by the thread that made the item and read when it is reported.
        struct Made {
            bool report = true;
            ThumbContent content;
        };
        std::vector<Made> made(items.size());
        // Cold work goes below the window's thread; cached thumbnails are read at its priority.
        ThumbLoadOptions load = job.load;
        std::atomic<bool> decoded{false};
        bool reporterLowered = false;
        if (job.decodeBelowNiceness) {
            const int reference = *job.decodeBelowNiceness;
            load.beforeDecode = [&decoded, reference, before = job.load.beforeDecode] {
                platform::lowerThisThreadBelow(reference);
                decoded = true;
                if (before) before();
            };
        }
        // The cells in sight first; a cleared list is shown from its top.
        const std::vector<std::size_t> order = visibleFirstOrder(
            items.size(), ThumbLayout::compute(items.size(), job.cellSize.width, job.viewWidth),
            change.clear ? 0 : job.scrollTop);
        const auto make = [&](std::size_t k) {
            const std::size_t i = order[k];
            const ThumbJob::Entry& entry = items[i];
            if (entry.content.loaded)
                made[i].report = thumbNeedsUpdate(entry.path, entry.content, job.cellSize,
                                                  job.password, made[i].content, load);
            else
                made[i].content = loadThumbContent(entry.path, job.cellSize, job.password, load);
        };
        const auto deliver = [&](std::size_t k) {
            const std::size_t i = order[k];
            if (!reporterLowered && decoded) {
                platform::lowerThisThreadBelow(*job.decodeBelowNiceness);
                reporterLowered = true;
            }
            if (made[i].report && callbacks.itemDone)
                callbacks.itemDone(ThumbResult{i, items[i].path, std::move(made[i].content)});
            made[i] = Made{}; // the picture now belongs to the owner
            if (k % 10 == 9 && callbacks.progress)
                callbacks.progress(platform::Progress{k + 1, items.size(), items[i].path});
        };
        const unsigned threads = platform::workerThreads(job.jobs);
        // A slow picture holds back the reports after it; this many may wait meanwhile.
        const std::size_t window = 8 * static_cast<std::size_t>(threads);
        const platform::OrderedWorkEnd ran =
            platform::runOrdered(items.size(), threads, window, stop, make, deliver);
        end.stopped = ran.stopped;
        end.clearSizeChanged = true;
    }
    // 5 and 6: the end, always reported.
    if (callbacks.finished) callbacks.finished(end);
}

ThumbProduction::~ThumbProduction() {
    stopAll();
}

bool ThumbProduction::start(ThumbJob job, ThumbCallbacks callbacks) {
    collectAbandoned();
    if (running()) return false;
    if (current_ && current_->worker.joinable()) {
        // Not from inside a callback of the run: its thread cannot wait for itself.
        if (current_->worker.get_id() == std::this_thread::get_id()) return false;
        current_->worker.join(); // the previous run has ended; collect its thread
    }
    // Decoding runs below the starting (window's) thread; listing the folder and reading cached
    // thumbnails do not, since the window waits for both.
    if (!job.decodeBelowNiceness) job.decodeBelowNiceness = platform::thisThreadNiceness();
    current_ = std::make_unique<Run>();
    Run* run = current_.get();
    run->worker = std::jthread([run, stop = run->stop.get_token(), job = std::move(job),
                                callbacks = std::move(callbacks)] {
        ThumbCallbacks wrapped = callbacks;
        wrapped.finished = [run, &callbacks](ThumbRunEnd end) {
            run->running = false;
            if (callbacks.finished) callbacks.finished(end);
        };
        runThumbJob(job, wrapped, stop);
    });
    return true;
}

void ThumbProduction::requestStop() {
    if (current_) current_->stop.request_stop();
}

void ThumbProduction::abandon() {
    if (!current_) return;
    current_->stop.request_stop();
    abandoned_.push_back(std::move(current_));
    collectAbandoned();
}

void ThumbProduction::wait() {
    if (current_ && current_->worker.joinable()) current_->worker.join();
}

void ThumbProduction::stopAll() {
    requestStop();
    for (const auto& run : abandoned_)
        run->stop.request_stop();
    wait();
    for (const auto& run : abandoned_)
        if (run->worker.joinable()) run->worker.join();
    abandoned_.clear();
}

void ThumbProduction::collectAbandoned() {
    // A run that said its end is done but for returning from its thread: joining it is quick.
    // One left behind from inside its own callback is collected later.
    std::erase_if(abandoned_, [](const std::unique_ptr<Run>& run) {
        if (run->running.load() || run->worker.get_id() == std::this_thread::get_id()) return false;
        if (run->worker.joinable()) run->worker.join();
        return true;
    });
}

} // namespace quillet
