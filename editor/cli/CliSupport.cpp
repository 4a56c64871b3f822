#include "editor/cli/CliSupport.h"

#include "editor/model/CShowProject.h"
#include "platform/text/Paths.h"

#include <iostream>

namespace quillet::cli {

std::string absolutePath(const std::string& path) { return platform::absoluteNormalPath(path); }

bool openShowFile(const std::string& name, platform::Prompter& prompter, CShowProject& project) {
    if (project.openFile(absolutePath(name), prompter) && project.load()) return true;
    // Why a file could not be read at all (too large, no regular file) comes first.
    if (!project.ini().lastError().empty()) std::cerr << "quillet-cli: " << project.ini().lastError() << '\n';
    std::cerr << "quillet-cli: " << name << " is not a show file of this format\n";
    return false;
}

} // namespace quillet::cli
