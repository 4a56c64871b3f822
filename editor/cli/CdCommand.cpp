// quillet-cli cd SHOW.ini: prepares the show's folder for a CD (autorun file and player files).
#include "editor/cli/CliSupport.h"
#include "editor/cli/Commands.h"
#include "editor/res/Strings.h"

#include "editor/app/CQuilletApp.h"
#include "editor/model/CShowProject.h"
#include "editor/publish/CdShow.h"
#include "platform/ui/Prompter.h"

#include <filesystem>
#include <iostream>

namespace quillet::cli {

int cdCommand(CliArgs& args) {
    // "--yes" is handed to the prompter that answers questions while opening. "--no" is removed
    // only so that it is not reported as an unknown option.
    const bool yes = args.takeFlag("--yes");
    args.takeFlag("--no");
    const auto files = args.positionals();
    if (files.size() != 1 || !args.unknownOptions().empty()) {
        std::cerr << text(kCliUsageCd) << '\n';
        return 2;
    }
    platform::CommandLinePrompter prompter(yes);
    CShowProject project;
    if (!openShowFile(files[0], prompter, project)) return 1;
    CQuilletApp app(CQuilletApp::runningProgramPath());
    const CdShowResult result = prepareCdShow(app, project);
    const std::string folder = project.showFolder();
    // Each file that was written or copied is printed on its own line.
    if (result.autorunWritten) std::cout << folder << "/Autorun.inf\n";
    if (result.playerCopied) std::cout << folder << '/' << kCdPlayerName << '\n';
    if (result.helpCopied) std::cout << folder << '/' << kPlayerHelpName << '\n';
    if (result.libraryCopied) std::cout << folder << '/' << kPlayerLibraryName << '\n';
    // The exit code depends only on the autorun file, so a player, help or library file that was
    // not copied still ends with 0.
    if (!result.autorunWritten) {
        std::cerr << "quillet-cli: " << textWith(kCliCannotWrite, folder + "/Autorun.inf") << '\n';
        return 1;
    }
    return 0;
}

} // namespace quillet::cli
