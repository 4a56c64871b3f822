// The production run: makes the thumbnails of a list, one at a time in display order, on one
// worker thread. The run gets a snapshot of the list in its job and reports each step by
// callback from the worker thread; it never touches the list. The owner applies the reports to
// the list on its own thread (the GUI posts them to itself), so nothing is shared but the stop
// flag.
#pragma once

#include "editor/views/ThumbContent.h"
#include "editor/views/ThumbMessages.h"
#include "platform/ui/Progress.h"

#include <atomic>
#include <functional>
#include <memory>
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
    double pixelRatio = 1.0; // of the screen the pictures are for (see loadThumbContent)
    std::string password;
    bool listFilled = false;
    struct Entry {
        std::string path;
        ThumbContent content; // without the picture: what a change check needs
    };
    std::vector<Entry> items;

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

// The run itself, on the calling thread; the stop token ends it early.
void runThumbJob(const ThumbJob& job, const ThumbCallbacks& callbacks, std::stop_token stop);

class ThumbProduction {
public:
    ThumbProduction() = default;
    ~ThumbProduction(); // stops and waits for a run
    ThumbProduction(const ThumbProduction&) = delete;
    ThumbProduction& operator=(const ThumbProduction&) = delete;

    // Starts a run on a new thread; false while one is still running.
    bool start(ThumbJob job, ThumbCallbacks callbacks);
    // Sets the stop flag; the run ends after the item it is on.
    void requestStop();
    bool running() const { return running_.load(); }
    // Waits until the run has ended.
    void wait();

private:
    // Its own stop source, made before the thread starts, so that a callback on the worker may
    // ask for the stop while the owner is still storing the thread object.
    std::stop_source stop_;
    std::jthread worker_;
    std::atomic<bool> running_{false};
};

} // namespace quillet
