// Saving and building a skin project: PlayerConfig.ini in the project folder, and OrvaneRes.dll,
// the template library with the configuration and the project's images written into it as
// resources. The build reads the template once, adds every resource in memory and writes the
// library once, atomically: a build that fails or is stopped leaves the previous library as it
// was.
#pragma once

#include "skinc/build/TesselFolders.h"
#include "skinc/project/CSkinProject.h"

#include "platform/ui/Prompter.h"
#include "platform/ui/Result.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace platform::pe {
class ResourceUpdate;
}

namespace tessel {

// The most bytes of image files one build takes: what a resource library can hold at all.
inline constexpr std::uint64_t kLargestBuildImageBytes = 1ull << 30;

struct BuildEnvironment {
    // The folder that holds the template library.
    std::filesystem::path compilerFolder = tesselShareFolder();
    std::function<std::string()> operatingSystemText;          // platform's text when empty
    std::function<std::tm()> localTime;                        // the clock when empty
    std::uint64_t largestImageBytes = kLargestBuildImageBytes; // all image files together
};

// Where a build stands: steps done of the total, and the file of the step that starts now (an
// image, PlayerConfig.ini, or the library when it is written). The last report has done == total.
struct BuildProgress {
    int done = 0;
    int total = 0;
    std::string currentFile;
};

// How a caller follows and stops a build: the progress callback runs on the building thread
// before each step and once at the end; a stop asked through the token ends the build before its
// next step, without writing the library.
struct BuildControl {
    std::stop_token stop;
    std::function<void(const BuildProgress&)> progress;
};

// True for the names of the Windows family that lacks the resource functions (95, 98, ME).
// Other systems, Linux among them, always pass.
bool operatingSystemRefused(std::string_view operatingSystemName);

class CSkinBuilder {
public:
    explicit CSkinBuilder(CSkinProject& project, BuildEnvironment environment = {});

    // "Save...": the project file, then PlayerConfig.ini; a failure carries the reason.
    platform::Result save();
    // "Compile...": success when every resource was written and the library replaced; a failure
    // carries every message of the build in the order they arose; cancelled when a stop was asked
    // through the control. Sets the project's compiled flag. Shows nothing itself (reportBuild).
    platform::Result build(const BuildControl& control = {});

    std::filesystem::path libraryPath() const;

private:
    // One resource to write: from a file of the project, or (the configuration) from bytes.
    struct Step {
        std::string_view type;
        std::string_view name;
        std::string file;                 // resolved path of the source
        std::optional<std::string> bytes; // given bytes instead of the file's
    };

    bool validate();
    bool writeStep(platform::pe::ResourceUpdate& update, const Step& step);
    bool fileExists(const std::string& reference) const;
    void error(std::string text);
    platform::Result failure();

    CSkinProject& project_;
    BuildEnvironment environment_;
    std::uint64_t imageBytes_ = 0;    // image bytes taken so far in this build
    std::vector<std::string> errors_; // the messages of this build, in order
};

// Tells the user how a build ended: a failure's text as an error, the success message unless
// "Save + Compile + Test" runs (successMessage false); a stopped build needs no word.
void reportBuild(const platform::Result& outcome, platform::Prompter& prompter,
                 bool successMessage);

} // namespace tessel
