#include "skinc/dialogs/MainDialog.h"

#include "platform/text/Paths.h"

namespace tessel {
namespace {

constexpr MainButtonControl kControls[] = {
    {0, "|<", "First image", "first"}, {1, "<", "Previous image", "back"},
    {2, "||", "Stop", "stop"},         {3, ">", "Next image", "next"},
    {4, ">|", "Last image", "last"},   {5, "i", "Info", "info"},
    {6, "_", "Minimise", "mini"},      {7, "[M]", "Menu", "menu"},
    {8, "X", "Close", "close"},
};

} // namespace

std::span<const MainButtonControl> mainButtonControls() {
    return kControls;
}

std::string buttonPicture(const CSkinProject& project, std::size_t button) {
    const CSkinButton& b = project.buttons.at(button);
    if (b.design != 1) return {};
    const std::string path = project.resolve(b.idleImage);
    return platform::isExistingFile(path) ? path : std::string();
}

std::string volumeBarPicture(const CSkinProject& project) {
    const std::string path = project.resolve(project.sliderBackgroundFile);
    return platform::isExistingFile(path) ? path : std::string();
}

BuildWorker::~BuildWorker() {
    wait();
}

void BuildWorker::start(CSkinProject snapshot, platform::Prompter& prompter,
                        bool suppressSuccessMessage, BuildEnvironment environment, Done done) {
    wait();
    thread_ =
        std::jthread([project = std::move(snapshot), &prompter, suppressSuccessMessage,
                      environment = std::move(environment), done = std::move(done)]() mutable {
            CSkinBuilder builder(project, prompter, std::move(environment));
            BuildResult result;
            result.succeeded = builder.build(suppressSuccessMessage);
            result.compiled = project.compiled;
            result.modified = project.modified;
            done(result);
        });
}

void BuildWorker::wait() {
    if (thread_.joinable()) thread_.join();
}

void applyBuildResult(CSkinProject& project, const BuildResult& result) {
    project.compiled = result.compiled;
    // The build saved the snapshot; changes made since then are not possible (the window is
    // busy while it builds), so the project is as saved.
    project.modified = result.modified;
}

} // namespace tessel
