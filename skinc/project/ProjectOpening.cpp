#include "skinc/project/ProjectOpening.h"

#include "skinc/res/Strings.h"

#include "platform/text/Paths.h"

#include <system_error>

namespace tessel {

bool openProjectFolder(CSkinProject& project, std::string_view folder, FolderChoice when,
                       platform::Prompter& prompter, const std::filesystem::path& templateFolder,
                       std::string* error) {
    if (when == FolderChoice::Later && !project.askToSave(prompter, error)) return false;
    rememberProjectFolder(folder);
    if (when == FolderChoice::AtStart) {
        CSkinProject probe;
        probe.folder = std::string(folder);
        std::error_code ec;
        const auto file =
            platform::resolveCaseInsensitively(platform::fromFsPath(probe.projectFilePath()));
        if (!std::filesystem::exists(platform::toFsPath(file), ec) &&
            prompter.askYesNo(text(kNewProjectQuestion)) == platform::Answer::Yes)
            seedFromTemplate(templateFolder, platform::toFsPath(folder));
    }
    return project.load(folder, error);
}

} // namespace tessel
