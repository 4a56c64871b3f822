/*
 * Carries out rename, prefix and delete on the files through the platform's no-replace rename,
 * safe move and trash calls, taking every new name from ImageFileRules. Prefix and delete collect
 * a result for each file instead of stopping at the first failure, and the failure message
 * functions turn those lists into one text for the user. A delete asks the WorkControl before each
 * file, so a stop leaves the remaining files where they are.
 */
#include "editor/browser/ImageFileOps.h"

#include "editor/browser/ImageFileRules.h"
#include "editor/res/Strings.h"
#include "platform/file/FileMoves.h"
#include "platform/file/Trash.h"
#include "platform/text/Paths.h"

#include <filesystem>

namespace quillet {
namespace {

namespace fs = std::filesystem;

// symlink_status makes a dangling link count as taken; any error other than not-found also counts
// as taken, so the search moves on to another name.
bool nameTaken(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(platform::toFsPath(path), ec).type() != fs::file_type::not_found;
}

// Joins the lines with newlines, with none before the first line or after the last.
std::string listed(const std::vector<std::string>& lines) {
    std::string list;
    for (const std::string& line : lines)
        list += (list.empty() ? "" : "\n") + line;
    return list;
}

// Into the recycle folder under a free name; a name taken meanwhile makes it look again.
std::string moveIntoRecycleFolder(const std::string& path, const std::string& folder) {
    // A free name can be taken between the check and the move, so TargetExists starts a fresh
    // search; after 100 tries the file stays and reports an existing file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name =
            freeNameFor(platform::fileNamePart(path), [&](const std::string& n) {
                return nameTaken(platform::joinPath(folder, n));
            });
        const platform::FileMoveResult moved = platform::moveFileSafely(
            platform::toFsPath(path), platform::toFsPath(platform::joinPath(folder, name)));
        if (moved.outcome == platform::FileMoveOutcome::TargetExists) continue;
        // A move onto the file itself gets its own reason instead of counting as success.
        if (moved.outcome == platform::FileMoveOutcome::SameFile)
            return std::string(text(kSameFileReason));
        return moved.ok() ? std::string() : moved.error;
    }
    return std::string(text(kFileExistsReason));
}

} // namespace

RenameOutcome renameImageFile(const std::string& path, const std::string& newBareName) {
    RenameOutcome outcome;
    const std::optional<std::string> target = renamedPath(path, newBareName);
    if (!target) return outcome;
    // Checked on the whole new name because a separator in the bare name would put the file into
    // another folder.
    if (!isPlainFileName(newBareName + platform::extensionPart(path))) {
        outcome.message = textWith(kRenameNameNotValid, newBareName);
        return outcome;
    }
    const platform::FileMoveResult result =
        platform::renameNoReplace(platform::toFsPath(path), platform::toFsPath(*target));
    if (result.outcome == platform::FileMoveOutcome::TargetExists) {
        outcome.message = textWith(kRenameTargetExists, *target);
    } else if (!result.ok()) {
        outcome.message = textWith(kRenameFailed, {path, result.error});
    } else {
        outcome.renamed = true;
        outcome.newPath = *target;
    }
    return outcome;
}

PrefixOutcome prefixImageFiles(const std::vector<std::string>& paths, const std::string& current,
                               bool replaceCurrent, const std::string& newPrefix) {
    PrefixOutcome outcome;
    for (const std::string& path : paths) {
        const std::string name = platform::fileNamePart(path);
        const std::string newName = prefixedName(name, current, replaceCurrent, newPrefix);
        // Files whose name the prefix leaves as it is are neither renamed nor listed as failures.
        if (newName == name) continue;
        if (!isPlainFileName(newName)) {
            outcome.failures.push_back(path + ": " + textWith(kRenameNameNotValid, newName));
            continue;
        }
        // The target stays in the file's own folder; an existing file of that name makes this file
        // fail instead of being replaced.
        const std::string target = platform::joinPath(platform::folderPart(path), newName);
        const platform::FileMoveResult result =
            platform::renameNoReplace(platform::toFsPath(path), platform::toFsPath(target));
        if (result.ok())
            outcome.renamed.push_back({path, target});
        else if (result.outcome == platform::FileMoveOutcome::TargetExists)
            outcome.failures.push_back(path + ": " + std::string(text(kFileExistsReason)) + " (" +
                                       target + ")");
        else
            outcome.failures.push_back(path + ": " + result.error);
    }
    return outcome;
}

std::string prefixFailureMessage(const PrefixOutcome& outcome) {
    if (outcome.failures.empty()) return {};
    return textWith(kFilesKeepTheirNames, listed(outcome.failures));
}

DeleteOutcome deleteImageFiles(const std::vector<std::string>& paths,
                               const std::string& recycleFolder,
                               const platform::WorkControl& work) {
    DeleteOutcome outcome;
    // An empty recycle folder setting means the desktop's trash.
    const bool toTrash = recycleFolder.empty();
    if (!toTrash && !platform::isExistingFolder(recycleFolder)) {
        // Nothing is moved; every file stays and says why.
        for (const std::string& path : paths)
            outcome.failures.push_back(path + ": " +
                                       textWith(kRecycleFolderMissingReason, recycleFolder));
        return outcome;
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        // next gets the index, the count and the path before each file; false stops here, keeping
        // the files already deleted in the outcome and leaving the rest untouched.
        if (!work.next(i, paths.size(), path)) {
            outcome.stopped = true;
            return outcome;
        }
        std::string error;
        if (toTrash) {
            const platform::TrashResult trashed = platform::moveToTrash(platform::toFsPath(path));
            if (!trashed.ok) error = textWith(kTrashFailedReason, trashed.error);
        } else {
            error = moveIntoRecycleFolder(path, recycleFolder);
        }
        if (error.empty())
            outcome.deleted.push_back(path);
        else
            outcome.failures.push_back(path + ": " + error);
    }
    // Reached only when the loop ran to its end, so a stopped delete never reports all files done.
    work.report(paths.size(), paths.size());
    return outcome;
}

std::string deleteFailureMessage(const DeleteOutcome& outcome) {
    if (outcome.failures.empty()) return {};
    return textWith(kFilesNotDeleted, listed(outcome.failures));
}

} // namespace quillet
