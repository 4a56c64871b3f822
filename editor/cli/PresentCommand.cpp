// quillet-cli present SHOW.ini: starts the Orvane player on a show file, as the editor's
// "View show as presentation" does for a saved show.
#include "editor/cli/CliSupport.h"
#include "editor/cli/Commands.h"
#include "editor/res/Strings.h"

#include "editor/app/CQuilletApp.h"
#include "editor/model/CShowProject.h"
#include "editor/publish/Presentation.h"
#include "platform/system/Launcher.h"
#include "platform/ui/Prompter.h"

#include <iostream>
#include <optional>

namespace quillet::cli {

int presentCommand(CliArgs& args) {
    const auto files = args.positionals();
    if (files.size() != 1 || !args.unknownOptions().empty()) {
        std::cerr << text(kCliUsagePresent) << '\n';
        return 2;
    }
    // Only a show file of this format is handed to the player; an earlier one is not imported
    // here (that would write over it).
    platform::CommandLinePrompter prompter(false);
    CShowProject project;
    if (!openShowFile(files[0], prompter, project)) return 1;
    const std::string path = project.showFilePath();

    CQuilletApp app(CQuilletApp::runningProgramPath());
    PresentCurrentRequest request;
    request.showMode = true;
    request.showHasName = true;
    request.showFolder = project.showFolder();
    request.saveShow = [&path]() -> std::optional<std::string> { return path; };
    platform::DesktopLauncher launcher;
    if (!presentCurrent(app, request, launcher)) {
        std::cerr << "quillet-cli: " << text(kCliNoPlayer) << '\n';
        return 1;
    }
    std::cout << textWith(kCliPresenting, path) << '\n';
    return 0;
}

} // namespace quillet::cli
