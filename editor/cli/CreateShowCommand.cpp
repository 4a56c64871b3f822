// quillet-cli create-show SHOW.ini: what "quillet -C" does.
#include "editor/cli/CliSupport.h"
#include "editor/cli/Commands.h"
#include "editor/cli/ProgressLine.h"
#include "editor/res/Strings.h"

#include "editor/app/ShowCreation.h"
#include "editor/app/VersionTexts.h"
#include "quillet/Version.h"

#include <filesystem>
#include <iostream>

namespace quillet::cli {

int createShowCommand(CliArgs& args) {
    const auto files = args.positionals();
    if (files.size() != 1 || !args.unknownOptions().empty()) {
        std::cerr << text(kCliUsageCreateShow) << '\n';
        return 2;
    }
    // The path is made absolute before the show is created.
    const std::string path = absolutePath(files[0]);
    // The line draws only when standard error is a terminal. finish clears it before any error
    // text is printed, so a message starts on a clean line.
    ProgressLine progress(std::string(text(kProgressScanning)));
    const platform::Result created =
        createShowFromFolder(path, fileVersionText(version::kFileVersion), progress.control());
    progress.finish();
    if (!created) {
        // A failed creation exits with 1; wrong usage exited with 2 above.
        std::cerr << "quillet-cli: " << path << ": " << created.message() << '\n';
        return 1;
    }
    return 0;
}

} // namespace quillet::cli
