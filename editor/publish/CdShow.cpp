/*
 * Readies a show folder for a CD that starts by itself. Autorun.inf is always written first;
 * without a player path the work ends there. Otherwise the player, its help file and, for
 * scrambled images, its library are copied beside the show file. Each file gets its own flag in
 * the result, while outcome keeps only the first failure, so the message names the earliest
 * problem.
 */
#include "editor/publish/CdShow.h"

#include "editor/files/ProgramPlaces.h"
#include "editor/model/CShowProject.h"
#include "editor/publish/PublishFiles.h"
#include "editor/res/Strings.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Paths.h"

#include <filesystem>

namespace quillet {

CdShowResult prepareCdShow(const std::string& showFilePath,
                           const std::optional<std::string>& playerPath, bool scrambledImages) {
    CdShowResult result;
    const std::string showFolder = platform::folderPart(showFilePath);
    // Autorun.inf goes into the show file's folder whether or not there is a player to copy.
    result.autorunWritten = platform::writeFileAtomically(
        platform::toFsPath(platform::joinPath(showFolder, "Autorun.inf")), kAutorunText);
    if (!result.autorunWritten)
        result.outcome = platform::Result::failure(textWith(kAutorunNotWritten, showFolder));
    if (!playerPath || playerPath->empty()) return result;

    const std::string playerFolder = platform::folderPart(*playerPath);
    // Records a failure only while outcome is still fine, and returns true only for a real copy; a
    // source that is missing, or any other result, leaves the flag false.
    const auto copied = [&](const std::string& source, std::string_view name) {
        const PublishCopy copy = copyReplacing(source, platform::joinPath(showFolder, name));
        if (copy == PublishCopy::Failed && result.outcome.ok())
            result.outcome = platform::Result::failure(
                textWith(kCdFileNotCopied, {platform::fileNamePart(source), showFolder}));
        return copy == PublishCopy::Copied;
    };
    result.playerCopied = copied(*playerPath, kCdPlayerName);
    if (result.playerCopied) {
        // The copy must stay a program that can be started.
        std::error_code ec;
        // The execute bits of the source are added to the copy: a player that is rwxr-xr-x makes
        // the copy executable for owner, group and others; errors here are ignored.
        const auto mode =
            std::filesystem::status(platform::toFsPath(*playerPath), ec).permissions();
        if (!ec)
            std::filesystem::permissions(
                platform::toFsPath(platform::joinPath(showFolder, kCdPlayerName)),
                mode & (std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
                        std::filesystem::perms::others_exec),
                std::filesystem::perm_options::add, ec);
    }
    // The help file and the library are taken from the player's folder.
    result.helpCopied = copied(platform::joinPath(playerFolder, kPlayerHelpName), kPlayerHelpName);
    if (scrambledImages)
        result.libraryCopied =
            copied(platform::joinPath(playerFolder, kPlayerLibraryName), kPlayerLibraryName);
    return result;
}

CdShowResult prepareCdShow(ProgramPlaces& app, const CShowProject& project) {
    return prepareCdShow(project.showFilePath(), app.playerPath(), project.hasScrambledImages());
}

} // namespace quillet
