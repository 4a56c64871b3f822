/*
 * Keeps the files a show refers to inside its folder. checkProjectFile tests existence first, then
 * calls isInsideProjectFolder. Only for a file outside does it ask the user and copy the file with
 * blockCopy, under the same file name, into the project folder.
 */
#include "editor/app/ProjectFileCheck.h"

#include "editor/files/FileRoutines.h"
#include "editor/res/Strings.h"
#include "platform/text/Paths.h"
#include "platform/ui/Prompter.h"

#include <filesystem>

namespace quillet {
namespace {

bool exists(std::string_view path) {
    std::error_code ec;
    return std::filesystem::exists(platform::toFsPath(path), ec);
}

} // namespace

bool isInsideProjectFolder(std::string_view path, std::string_view projectFolder) {
    // Trailing separators are dropped, so "/show/" and "/show" compare alike. The root "/" becomes
    // empty and so holds every path.
    while (!projectFolder.empty() && platform::isPathSeparator(projectFolder.back()))
        projectFolder.remove_suffix(1);
    if (projectFolder.empty()) return true; // no folder yet, or the root
    return platform::liesBelowFolder(path, projectFolder);
}

void checkProjectFile(std::string_view projectFolder, std::string& path,
                      platform::Prompter& prompter) {
    if (path.empty()) return;
    if (!exists(path)) {
        prompter.showMessage(textWith(kFileDoesNotExist, path), platform::MessageKind::Error);
        path.clear();
        return;
    }
    if (isInsideProjectFolder(path, projectFolder)) return;

    const std::string question = textWith(kImageNotInProjectFolder, path);
    if (prompter.askYesNo(question) != platform::Answer::Yes) {
        path.clear();
        return;
    }
    // The copy keeps only the file name: /other/a.jpg with folder /show becomes /show/a.jpg.
    const std::string destination = platform::joinPath(projectFolder, platform::fileNamePart(path));
    // Declining to overwrite keeps the file already there, which the show then uses.
    if (blockCopy(path, destination, &prompter) || exists(destination)) {
        path = destination;
        return;
    }
    prompter.showMessage(textWith(kFileCannotBeCopiedIntoProject, path),
                         platform::MessageKind::Error);
    path.clear();
}

} // namespace quillet
