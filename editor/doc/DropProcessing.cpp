#include "editor/doc/DropProcessing.h"

#include "editor/doc/CQuilletDoc.h"
#include "editor/doc/ShowEditing.h"
#include "editor/files/FileRoutines.h"
#include "editor/res/Strings.h"
#include "platform/text/Paths.h"
#include "platform/ui/Prompter.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace quillet {
namespace {

// The same file: the same device and inode, whatever the spelling (links, "..", another case on
// a case-insensitive mount). Text alone cannot tell, and a move onto itself would delete it.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool showHolds(CQuilletDoc& doc, const std::string& path) {
    const CShowList& list = doc.show().showList();
    for (std::size_t i = 0; i < list.count(); ++i)
        if (list.at(i)->image == path) return true;
    return false;
}

} // namespace

void announceFolderUpdate(FolderMessageChannel& channel, const std::string& folder) {
    FolderMessage message;
    message.kind = FolderMessageKind::FolderUpdate;
    message.folder = folder;
    channel.broadcast(message);
}

DropOutcome processPendingFiles(CQuilletDoc& doc, bool showMode, const std::string& folder,
                                const std::vector<std::string>& pending, bool move,
                                platform::Prompter& prompter, const DropHooks& hooks) {
    DropOutcome outcome;
    CThumbList& list = showMode ? doc.showThumbs() : doc.folderThumbs();
    for (const std::string& source : pending) {
        if (source.find_first_of("/\\") == std::string::npos) continue;
        const std::string name = platform::fileNamePart(source);
        if (name.empty()) continue;
        const std::string target = platform::joinPath(folder, name);
        if (sameFile(source, target)) {
            ++outcome.sameFile;
            continue;
        }
        if (platform::isExistingFile(target)) {
            if (prompter.askYesNo(textWith(kFileExistsOverwriteQuestion, target)) !=
                platform::Answer::Yes)
                continue;
            // The folder list loses the old item (the refresh brings the new one); a show keeps
            // its entry with its info text and sound.
            if (!showMode) (void)list.removeByPath(target);
        }
        if (!blockCopy(source, target, nullptr)) continue;
        outcome.copied.push_back(target);
        if (move) {
            std::error_code ec;
            if (std::filesystem::remove(platform::toFsPath(source), ec)) {
                const std::string from = platform::folderPart(source);
                if (std::find(outcome.movedFrom.begin(), outcome.movedFrom.end(), from) ==
                    outcome.movedFrom.end())
                    outcome.movedFrom.push_back(from);
            }
        }
    }
    if (!outcome.copied.empty()) {
        if (showMode)
            for (const std::string& target : outcome.copied)
                if (!showHolds(doc, target)) (void)addFileToShow(doc, target, false, prompter);
        outcome.refresh = true;
    }
    for (const std::string& from : outcome.movedFrom) {
        if (hooks.folderUpdated)
            hooks.folderUpdated(from);
        else if (hooks.folderMessages)
            announceFolderUpdate(*hooks.folderMessages, from);
    }
    return outcome;
}

DropOutcome receiveDrop(CQuilletDoc& doc, bool showMode, const std::string& folder,
                        const DropRequest& request, platform::Prompter& prompter,
                        const DropHooks& hooks) {
    std::vector<std::string> pending;
    std::vector<std::string> addedToShow;
    for (const std::string& path : request.paths) {
        switch (takeIn(path, showMode, doc.show().showFolder())) {
        case TakeIn::Refused:
            break;
        case TakeIn::AddToShow:
            if (addFileToShow(doc, path, false, prompter)) addedToShow.push_back(path);
            break;
        case TakeIn::Pending:
            pending.push_back(path);
            break;
        }
    }
    DropOutcome outcome =
        processPendingFiles(doc, showMode, folder, pending, request.move, prompter, hooks);
    outcome.addedToShow = std::move(addedToShow);
    if (!outcome.addedToShow.empty()) outcome.refresh = true;
    return outcome;
}

} // namespace quillet
