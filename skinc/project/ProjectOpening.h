// Choosing a project folder: at start (with the offer to seed a new folder from the template)
// and later through "Browse..." (after asking to save the current project).
#pragma once

#include "skinc/project/CSkinProject.h"

#include "platform/ui/Prompter.h"
#include "platform/ui/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tessel {

enum class FolderChoice { AtStart, Later };

// Remembers the folder, offers the template at start when the folder holds no project file,
// and loads the project. A failure (with the reason) when saving the previous project or
// reading the new one failed.
platform::Result openProjectFolder(CSkinProject& project, std::string_view folder,
                                   FolderChoice when, platform::Prompter& prompter,
                                   const std::filesystem::path& templateFolder);

// The start-up dialog's folder: the one chosen in the dialog, else the remembered one while it
// exists. "Ok" is offered once there is one.
struct StartupChoice {
    std::string remembered;
    std::string chosen;
    std::string candidate() const;
    bool okEnabled() const { return !candidate().empty(); }
};

// The project folder that tessel's command-line argument names: a folder itself, or the folder
// of a project file (a file manager hands over OrvaneResProject.ini), as an absolute path. Empty
// when the argument names neither.
std::string projectFolderFromArgument(std::string_view argument);

} // namespace tessel
