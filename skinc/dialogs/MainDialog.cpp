/*
 * Backs the main window. A fixed table maps each single-button control to its button index,
 * caption, name and glyph, and picture lookups fall back to empty when the project's file is
 * missing. BuildWorker runs a build on its own thread over a copy of the project, after which the
 * owner copies the resulting flags back with applyBuildResult.
 */
#include "skinc/dialogs/MainDialog.h"

#include "platform/text/Paths.h"

namespace tessel {
namespace {

constexpr MainButtonControl kControls[] = {
    {0, "|<", kNameFirstImage, "first"}, {1, "<", kNamePreviousImage, "back"},
    {2, "||", kNameStop, "stop"},        {3, ">", kNameNextImage, "next"},
    {4, ">|", kNameLastImage, "last"},   {5, "i", kLabelInfo, "info"},
    {6, "_", kNameMinimise, "mini"},     {7, "[M]", kNameMenu, "menu"},
    {8, "X", kLabelClose, "close"},
};

} // namespace

std::span<const MainButtonControl> mainButtonControls() {
    return kControls;
}

std::string buttonPicture(const CSkinProject& project, std::size_t button) {
    const CSkinButton& b = project.buttons.at(button);
    // Buttons not using design 1 show the built-in glyph, whatever their idle image.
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
    // Waiting first means a worker runs at most one build at a time.
    wait();
    // The prompter is captured by reference and must outlive the build; the snapshot and the
    // callback are moved into the thread.
    thread_ =
        std::jthread([project = std::move(snapshot), &prompter, suppressSuccessMessage,
                      environment = std::move(environment), done = std::move(done)]() mutable {
            CSkinBuilder builder(project, std::move(environment));
            BuildResult result;
            result.outcome = builder.build();
            reportBuild(result.outcome, prompter, !suppressSuccessMessage);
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
