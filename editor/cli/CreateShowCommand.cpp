// quillet-cli create-show SHOW.ini: what "quillet -C" does.
#include "editor/cli/CliSupport.h"
#include "editor/cli/Commands.h"
#include "editor/cli/ProgressLine.h"

#include "editor/app/ShowCreation.h"
#include "editor/app/VersionTexts.h"
#include "quillet/Version.h"

#include <filesystem>
#include <iostream>

namespace quillet::cli {

int createShowCommand(CliArgs& args) {
    const auto files = args.positionals();
    if (files.size() != 1 || !args.unknownOptions().empty()) {
        std::cerr << "Usage: quillet-cli create-show SHOW.ini\n";
        return 2;
    }
    const std::string path = absolutePath(files[0]);
    std::string error;
    ProgressLine progress("Scanning");
    const bool written = createShowFromFolder(path, fileVersionText(version::kFileVersion), &error,
                                              progress.control());
    progress.finish();
    if (!written) {
        std::cerr << "quillet-cli: cannot write the show " << path << ": " << error << '\n';
        return 1;
    }
    return 0;
}

} // namespace quillet::cli
