// What a long operation (a folder scramble, a web export, a folder scan, a thumbnail run) is
// given so that a window can run it on a worker thread behind a progress dialog with Cancel,
// and the command line can draw a progress line:
//
// - The operation checks the stop token before each file and ends after the file it is on; it
//   then says so in its result (a "stopped" flag) and keeps what it finished.
// - It calls the progress callback on the thread that runs it, in order: once before each file
//   (done = files finished so far, current = the file it starts on next) and once at the end of
//   a run that was not stopped (done == total, current empty). A request to stop made inside
//   the callback is seen before the next file is touched.
// - total is the number of files of the run; 0 while it is not known yet (a folder scan counts
//   the files it has found in done and names the folder it enters).
//
// Both members may be left empty: a default WorkControl never stops and reports nothing, which
// is what callers on a single thread pass.
#pragma once

#include <cstddef>
#include <functional>
#include <stop_token>
#include <string_view>

namespace platform {

struct Progress {
    std::size_t done = 0;
    std::size_t total = 0;
    std::string_view current; // valid only during the call; copy it to keep it
};

using ProgressCallback = std::function<void(const Progress&)>;

struct WorkControl {
    std::stop_token stop;
    ProgressCallback progress;

    bool stopRequested() const { return stop.stop_requested(); }
    void report(std::size_t done, std::size_t total, std::string_view current = {}) const {
        if (progress) progress(Progress{done, total, current});
    }
    // Reports the start of the next file and tells whether to go on with it.
    bool next(std::size_t done, std::size_t total, std::string_view current) const {
        report(done, total, current);
        return !stopRequested();
    }
    // For one step of a run made of several: the same stop, with the step's reports moved on
    // by offset and counted against the whole run's total.
    WorkControl part(std::size_t offset, std::size_t wholeTotal) const {
        if (!progress) return {stop, {}};
        return {stop, [whole = progress, offset, wholeTotal](const Progress& step) {
                    whole(Progress{offset + step.done, wholeTotal, step.current});
                }};
    }
};

} // namespace platform
