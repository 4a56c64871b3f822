/*
 * Copies files and creates folders. Before an existing file is replaced, the user is asked when a
 * prompter is given. The copy functions return a platform::Result (success, cancelled, or a
 * failure naming both files), and createFolderIn returns the new path or nothing.
 */
#include "editor/files/FileRoutines.h"

#include "editor/res/Strings.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Paths.h"
#include "platform/ui/Prompter.h"

#include <filesystem>

namespace quillet {
namespace {

namespace fs = std::filesystem;

// A path that cannot be examined counts as absent, so no question is asked for it.
bool fileExists(std::string_view path) {
    std::error_code ec;
    return fs::exists(platform::toFsPath(path), ec);
}

} // namespace

std::string overwriteQuestion(std::string_view target, char language) {
    return platform::fillPlaceholders(textIn(kBlockCopyOverwriteQuestion, language), {target});
}

platform::Result blockCopy(std::string_view source, std::string_view target,
                           platform::Prompter* askBeforeOverwriting) {
    // The question comes only with a prompter and an existing target. Any answer other than Yes
    // cancels before a byte is written.
    if (askBeforeOverwriting && fileExists(target) &&
        askBeforeOverwriting->askYesNo(overwriteQuestion(target, buildLanguage())) !=
            platform::Answer::Yes)
        return platform::Result::cancelled();

    if (!platform::copyFileAtomically(platform::toFsPath(source), platform::toFsPath(target)))
        return platform::Result::failure(textWith(kFileCannotBeCopied, {source, target}));
    return platform::Result::success();
}

platform::Result copyIntoFolder(std::string_view name, std::string_view sourceFolder,
                                std::string_view targetFolder) {
    const std::string source = platform::joinPath(sourceFolder, name);
    const std::string target = platform::joinPath(targetFolder, name);
    std::error_code ec;
    // A missing source, or one that is not a regular file, fails here. The null prompter means an
    // existing target is replaced without asking.
    if (!fs::is_regular_file(platform::toFsPath(source), ec))
        return platform::Result::failure(textWith(kFileCannotBeCopied, {source, target}));
    return blockCopy(source, target, nullptr);
}

std::optional<std::string> createFolderIn(std::string_view parent, std::string_view name,
                                          platform::Prompter* reportFailure) {
    // The loop keeps at least one character, so a root "/" survives as the parent.
    while (parent.size() > 1 && platform::isPathSeparator(parent.back()))
        parent.remove_suffix(1);
    const std::string path = platform::joinPath(parent, name);
    const bool plainName = !name.empty() && name != "." && name != ".." &&
                           name.find_first_of("/\\") == std::string_view::npos;
    std::error_code ec;
    // create_directory returns false for a folder that already exists, so that case is reported as
    // a failure too.
    if (plainName && fs::create_directory(platform::toFsPath(path), ec) && !ec) return path;
    if (reportFailure)
        reportFailure->showMessage(textWith(kFolderCannotBeCreated, path),
                                   platform::MessageKind::Error);
    return std::nullopt;
}

} // namespace quillet
