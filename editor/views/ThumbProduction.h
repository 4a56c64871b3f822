// The production run: makes the thumbnails of a list on a pool of threads (one per core unless
// the job says fewer) and reports them one at a time, the cells in sight first (from the top
// of the view down to the end, then the ones above it). The run gets a snapshot of the list in its
// job and reports each step by callback from the run's own thread, never from two threads at once;
// it never touches the list. The owner applies the reports to the list on its own thread (the GUI
// posts them to itself), so nothing is shared but the stop flag.
#pragma once

#include "editor/views/ThumbContent.h"
#include "editor/views/ThumbMessages.h"
#include "platform/ini/SettingsStore.h"
#include "platform/ui/Progress.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace quillet {

class CThumbList;

struct ThumbJob {
    std::string folder;
    bool rebuild = false; // clear (browser) or refill from the show (show mode) first
    bool showMode = false;
    bool fillFromFolder = false; // show mode: a new show receives every image of its folder
    Size cellSize{100, 100};
    std::string password;
    bool listFilled = false;
    struct Entry {
        std::string path;
        ThumbContent content; // without the picture: what a change check needs
    };
    std::vector<Entry> items;
    // Threads that decode: 0 for every core of the machine, else at most this many.
    int jobs = 0;
    // The shared thumbnail cache (off when null).
    ThumbLoadOptions load;
    // Where the grid shows the list: its width for the columns and how far it is scrolled down.
    // The items in sight are made first (visibleFirstOrder); a cleared list starts at the top.
    int viewWidth = 0;
    int scrollTop = 0;
    // The niceness of the thread the run works for (the window's). When set, a thread of the
    // run that has to decode a picture first lowers itself below it (ThreadPriority.h), and so
    // does the reporting thread once anything was decoded; a run served from the thumbnail
    // cache alone keeps the window's priority, as its work is small and the user waits for it.
    std::optional<int> decodeBelowNiceness;

    // The job for a run over this list (taken on the owner's thread).
    static ThumbJob forList(const CThumbList& list, std::string folder, bool rebuild, bool showMode,
                            bool fillFromFolder);
};

struct ThumbCallbacks {
    std::function<void(ThumbListChange)> listChanged; // after steps 1 and 2
    std::function<void(ThumbResult)> itemDone;        // each item made or changed
    platform::ProgressCallback progress;              // after every tenth item
    std::function<void(ThumbRunEnd)> finished;        // always, last
};

// The job's jobs and cache as the settings say (SETTINGS THUMB_JOBS, THUMB_CACHE).
void applyThumbSettings(ThumbJob& job, const platform::SettingsSnapshot& settings);

// The run itself, reporting on the calling thread; the stop token ends it early: no item is
// started and nothing is reported after it, only the end.
void runThumbJob(const ThumbJob& job, const ThumbCallbacks& callbacks, std::stop_token stop);

class ThumbProduction {
public:
    ThumbProduction() = default;
    ~ThumbProduction(); // stops and waits for every run, also those left behind
    ThumbProduction(const ThumbProduction&) = delete;
    ThumbProduction& operator=(const ThumbProduction&) = delete;

    // Starts a run on a new thread; false while one is still running.
    bool start(ThumbJob job, ThumbCallbacks callbacks);
    // Sets the stop flag; the run starts no further item and reports none, and ends once the
    // items being decoded are done.
    void requestStop();
    // Sets the stop flag and leaves the run behind without waiting for it: the next run may
    // start at once, while the items the old one is decoding are finished on its threads. It
    // reports nothing more but its end (the owner tells its reports from the new run's).
    void abandon();
    bool running() const { return current_ && current_->running.load(); }
    // Waits until the run has ended.
    void wait();
    // Stops every run, the current one and those left behind, and waits for them all.
    void stopAll();

private:
    struct Run {
        // Its own stop source, made before the thread starts, so that a callback on the worker
        // may ask for the stop while the owner is still storing the thread object.
        std::stop_source stop;
        std::atomic<bool> running{true};
        std::jthread worker;
    };
    // Joins the runs left behind that have ended.
    void collectAbandoned();

    std::unique_ptr<Run> current_;
    std::vector<std::unique_ptr<Run>> abandoned_;
};

} // namespace quillet
