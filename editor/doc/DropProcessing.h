// Files dropped on the grid: each is taken in (refused, added to the show directly, or put on
// the pending list), then the pending files are copied or moved into the grid's folder with the
// overwrite question, added to the show in show mode, and the grid is told to refresh. Windows
// that show a folder files were moved out of hear of it through the folder-update notice.
#pragma once

#include "editor/files/FileTransfer.h"
#include "editor/folders/FolderMessageChannel.h"
#include "editor/views/DropData.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {
class Prompter;
}

namespace quillet {

class CQuilletDoc;

// Tells every editor window showing the folder (this process's included) to refresh: a
// folder-update message with the full path on the channel.
void announceFolderUpdate(FolderMessageChannel& channel, const std::string& folder);

struct DropHooks {
    // Called once for each folder files were moved out of; empty: announceFolderUpdate on
    // folderMessages, when that is given.
    std::function<void(const std::string& folder)> folderUpdated;
    // Runs the copies or moves (transferFiles), e.g. on a worker behind a progress dialog;
    // empty: on this thread with the drop's prompter.
    std::function<TransferOutcome(const TransferRequest& request)> runTransfer;
    FolderMessageChannel* folderMessages = nullptr;
};

struct DropOutcome {
    std::vector<std::string> addedToShow; // files of the show's folder added directly
    std::vector<std::string> copied;      // targets in the grid's folder, in order
    std::vector<std::string> movedFrom;   // folders files were moved out of
    std::size_t sameFile = 0;             // pending files that already were their target
    std::vector<std::string> failures;    // files that failed, "path: reason" (shown as a message)
    bool refresh = false;                 // the grid should run a refresh
};

// The whole drop into the grid's folder (in show mode the show's folder). A file that already
// is its target (the same file on disk, however spelled) is skipped and the others go on. A
// target that exists is replaced only after question 240 (Yes, Yes to all, No, Cancel). A
// failed copy skips that file and is reported at the end; a move deletes the source only after
// its copy arrived (FileTransfer.h).
DropOutcome receiveDrop(CQuilletDoc& doc, bool showMode, const std::string& folder,
                        const DropRequest& request, platform::Prompter& prompter,
                        const DropHooks& hooks = {});

// The pending part alone: copy or move each file into the folder (exposed for tests).
DropOutcome processPendingFiles(CQuilletDoc& doc, bool showMode, const std::string& folder,
                                const std::vector<std::string>& pending, bool move,
                                platform::Prompter& prompter, const DropHooks& hooks = {});

} // namespace quillet
