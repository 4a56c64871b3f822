// quillet-cli import OLD.ini: an earlier show imported and saved in the current format over the
// old file, as a save after an import in the editor would; the backup stays beside it.
#include "editor/cli/CliSupport.h"
#include "editor/cli/Commands.h"
#include "editor/cli/ProgressLine.h"
#include "editor/res/Strings.h"

#include "editor/app/VersionTexts.h"
#include "editor/model/CShowProject.h"
#include "editor/model/EarlierShowFile.h"
#include "platform/ui/Prompter.h"
#include "quillet/Version.h"

#include <filesystem>
#include <iostream>

namespace quillet::cli {

int importCommand(CliArgs& args) {
    const auto files = args.positionals();
    if (files.size() != 1 || !args.unknownOptions().empty()) {
        std::cerr << text(kCliUsageImport) << '\n';
        return 2;
    }
    const std::string path = absolutePath(files[0]);
    if (!isEarlierShowFile(path)) {
        std::cerr << "quillet-cli: " << textWith(kCliNotAnEarlierShow, files[0]) << '\n';
        return 1;
    }
    platform::CommandLinePrompter prompter(false);
    CShowProject project;
    project.resetToNewShowValues();
    const std::string version = fileVersionText(version::kFileVersion);
    project.bindAsNew(version);
    project.bindToFile(path);
    ProgressLine progress(std::string(text(kProgressScanning)));
    PromptAfterProgressLine prompts(progress, prompter);
    // An import that could not take every entry (or read the file, or keep a backup) is not
    // written over the original: the old show keeps what the new one would lose.
    const platform::Result imported =
        importEarlierShowFile(path, project, &prompts, progress.control());
    progress.finish();
    if (!imported) {
        std::cerr << "quillet-cli: "
                  << textWith(kCliNotImportedBecause, {files[0], imported.message()}) << '\n';
        return 1;
    }
    if (const platform::Result saved = project.save(version); !saved) {
        std::cerr << "quillet-cli: " << saved.message() << '\n';
        return 1;
    }
    std::cout << textWith(kCliEntriesImported, std::to_string(project.showList().count())) << '\n';
    return 0;
}

} // namespace quillet::cli
