// The main dialog's rules without its window: which control opens which button, the picture
// each picture button shows, and the build run on a worker over a snapshot of the project.
#pragma once

#include "skinc/build/CSkinBuilder.h"
#include "skinc/project/CSkinProject.h"
#include "skinc/res/Strings.h"

#include "platform/ui/Prompter.h"
#include "platform/ui/Result.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <thread>

namespace tessel {

struct MainButtonControl {
    std::size_t button;       // index in the button table
    std::string_view caption; // the text shown when there is no picture
    StringId name;            // accessible name and tool tip
    std::string_view glyph;   // the built-in picture
};

// The nine single buttons in the order the main dialog shows them.
std::span<const MainButtonControl> mainButtonControls();

// The picture a button control shows: the project's idle image when the button uses its own
// images and the file exists, else empty (the built-in picture).
std::string buttonPicture(const CSkinProject& project, std::size_t button);
// The volume bar control's picture: the project's bar background when it exists.
std::string volumeBarPicture(const CSkinProject& project);

struct BuildResult {
    platform::Result outcome = platform::Result::cancelled(); // as reported to the user
    bool compiled = false;                                    // the project's flags after the build
    bool modified = false;
};

// A build (or "Save + Compile + Test"'s build without the success message) on its own thread.
// The worker builds a copy of the project, tells the outcome through the prompter on its own
// thread (reportBuild) and then hands the result to done on that thread; the owner applies it to
// its project.
class BuildWorker {
public:
    using Done = std::function<void(BuildResult)>;
    BuildWorker() = default;
    BuildWorker(const BuildWorker&) = delete;
    BuildWorker& operator=(const BuildWorker&) = delete;
    ~BuildWorker(); // waits for a running build

    void start(CSkinProject snapshot, platform::Prompter& prompter, bool suppressSuccessMessage,
               BuildEnvironment environment, Done done);
    // Waits for the last build to end.
    void wait();

private:
    std::jthread thread_;
};

// Applies a finished build to the project the window owns.
void applyBuildResult(CSkinProject& project, const BuildResult& result);

} // namespace tessel
