#include "editor/cli/CliSupport.h"

#include "editor/model/CShowProject.h"

#include <filesystem>
#include <iostream>

namespace quillet::cli {

std::string absolutePath(const std::string& path) {
    std::error_code ec;
    const auto full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

bool openShowFile(const std::string& name, platform::Prompter& prompter, CShowProject& project) {
    if (project.openFile(absolutePath(name), prompter) && project.load()) return true;
    std::cerr << "quillet-cli: " << name << " is not a show file of this format\n";
    return false;
}

} // namespace quillet::cli
