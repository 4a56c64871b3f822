// Steps the quillet-cli commands share.
#pragma once

#include <string>

namespace platform {
class Prompter;
}

namespace quillet {
class CShowProject;
}

namespace quillet::cli {

// The path made absolute and normal, the form in which the editor holds paths.
std::string absolutePath(const std::string& path);

// Opens and loads a show file of the current format as the editor does (the prompter answers
// the import question of the previous version). On failure it says so on standard error.
bool openShowFile(const std::string& name, platform::Prompter& prompter, CShowProject& project);

} // namespace quillet::cli
