/*
 * Opens a project folder for the start-up dialog, Browse and the command line. openProjectFolder
 * saves on request, remembers the folder, offers at start to seed a folder that has no project
 * file, and then loads it. StartupChoice and projectFolderFromArgument pick the folder that is
 * passed in.
 */
#include "skinc/project/ProjectOpening.h"

#include "skinc/res/Strings.h"

#include "platform/text/Paths.h"
#include "platform/text/Text.h"

#include <system_error>

namespace tessel {

platform::Result openProjectFolder(CSkinProject& project, std::string_view folder,
                                   FolderChoice when, platform::Prompter& prompter,
                                   const std::filesystem::path& templateFolder) {
    if (when == FolderChoice::Later) {
        // A failed save returns here, before the folder is remembered or the current project is
        // replaced.
        if (platform::Result saved = project.askToSave(prompter); !saved) return saved;
    }
    rememberProjectFolder(folder);
    if (when == FolderChoice::AtStart) {
        // A fresh project serves only to compute the file path, leaving the caller's project
        // untouched until load.
        CSkinProject probe;
        probe.folder = std::string(folder);
        std::error_code ec;
        const auto file =
            platform::resolveCaseInsensitively(platform::fromFsPath(probe.projectFilePath()));
        // A failed exists check counts as no file, and the seeding result is not checked.
        if (!std::filesystem::exists(platform::toFsPath(file), ec) &&
            prompter.askYesNo(text(kNewProjectQuestion)) == platform::Answer::Yes)
            seedFromTemplate(templateFolder, platform::toFsPath(folder));
    }
    return project.load(folder);
}

std::string StartupChoice::candidate() const {
    if (!chosen.empty()) return chosen;
    return platform::isExistingFolder(remembered) ? remembered : std::string();
}

std::string projectFolderFromArgument(std::string_view argument) {
    if (argument.empty()) return {};
    std::string path = platform::absoluteNormalPath(argument);
    while (path.size() > 1 && path.back() == '/') // "skin/" names the folder "skin"
        path.pop_back();
    if (platform::isExistingFolder(path)) return path;
    if (platform::isExistingFile(path) &&
        platform::equalsNoCase(platform::fileNamePart(path), kProjectFileName))
        return platform::folderPart(path);
    return {};
}

} // namespace tessel
