#include "editor/app/ProjectFileCheck.h"

#include "editor/files/FileRoutines.h"
#include "platform/text/Paths.h"
#include "platform/ui/Prompter.h"

#include <filesystem>

namespace quillet {
namespace {

std::string withPath(std::string_view pattern, std::string_view path) {
    std::string out(pattern);
    const auto at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, path);
    return out;
}

bool exists(std::string_view path) {
    std::error_code ec;
    return std::filesystem::exists(platform::toFsPath(path), ec);
}

} // namespace

bool isInsideProjectFolder(std::string_view path, std::string_view projectFolder) {
    while (!projectFolder.empty() && platform::isPathSeparator(projectFolder.back()))
        projectFolder.remove_suffix(1);
    if (projectFolder.empty()) return true; // no folder yet, or the root
    return platform::liesBelowFolder(path, projectFolder);
}

void checkProjectFile(std::string_view projectFolder, std::string& path,
                      platform::Prompter& prompter) {
    if (path.empty()) return;
    if (!exists(path)) {
        prompter.showMessage(withPath("Error:\n\nThe file %s do not exist !", path),
                             platform::MessageKind::Error);
        path.clear();
        return;
    }
    if (isInsideProjectFolder(path, projectFolder)) return;

    const std::string question =
        withPath("The following file:\n%s\nis not in the project folder\n"
                 "Would you like to copy the file into the project folder ?",
                 path);
    if (prompter.askYesNo(question) != platform::Answer::Yes) {
        path.clear();
        return;
    }
    const std::string destination = platform::joinPath(projectFolder, platform::fileNamePart(path));
    // Declining to overwrite keeps the file already there, which the show then uses.
    if (blockCopy(path, destination, &prompter) || exists(destination)) {
        path = destination;
        return;
    }
    prompter.showMessage(
        withPath("Error:\n\nThe file %s cannot be copied into the project folder !", path),
        platform::MessageKind::Error);
    path.clear();
}

} // namespace quillet
