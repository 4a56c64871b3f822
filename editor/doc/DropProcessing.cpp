/*
 * Carries a drop on the grid through to the document. receiveDrop sorts each dropped path with
 * takeIn, adds show-folder files to the show at once, and hands the rest to processPendingFiles.
 * That function copies or moves the pending files into the target folder, through the runTransfer
 * hook when one is set. It then updates the thumbnail list and the show, and tells windows about
 * the folders files left. Both functions return a DropOutcome, which the grid uses to decide on a
 * refresh.
 */
#include "editor/doc/DropProcessing.h"

#include "editor/doc/CQuilletDoc.h"
#include "editor/doc/ShowEditing.h"
#include "editor/res/Strings.h"
#include "platform/text/Paths.h"
#include "platform/ui/Prompter.h"

#include <algorithm>

namespace quillet {
namespace {

// Compares stored image paths as exact strings, so a path spelled differently from the show's
// entry counts as absent.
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
    TransferRequest request;
    request.folder = folder;
    request.move = move;
    // Keeps only paths that contain a slash or backslash and have a non-empty file-name part. Bare
    // names and paths ending in a separator are dropped silently and appear in no outcome list.
    for (const std::string& source : pending)
        if (source.find_first_of("/\\") != std::string::npos &&
            !platform::fileNamePart(source).empty())
            request.sources.push_back(source);
    const TransferOutcome transfer =
        hooks.runTransfer ? hooks.runTransfer(request) : transferFiles(request, prompter);
    outcome.sameFile = transfer.sameFile.size();
    outcome.failures = transfer.failures;
    // Show mode edits the show's thumbnail list; browser mode edits the folder's.
    CThumbList& list = showMode ? doc.showThumbs() : doc.folderThumbs();
    for (const TransferItem& item : transfer.done) {
        // The folder list loses the replaced file's old item (the refresh brings the new one);
        // a show keeps its entry with its info text and sound.
        if (item.replaced && !showMode) (void)list.removeByPath(item.target);
        outcome.copied.push_back(item.target);
        // Each source folder is recorded once, in the order first met, so a folder that loses
        // several files gets one notice.
        if (move) {
            const std::string from = platform::folderPart(item.source);
            if (std::find(outcome.movedFrom.begin(), outcome.movedFrom.end(), from) ==
                outcome.movedFrom.end())
                outcome.movedFrom.push_back(from);
        }
    }
    if (!outcome.copied.empty()) {
        // Targets already in the show are skipped so that a replaced file keeps a single entry; in
        // either mode, any copy asks for a refresh.
        if (showMode)
            for (const std::string& target : outcome.copied)
                if (!showHolds(doc, target)) (void)addFileToShow(doc, target, false, prompter);
        outcome.refresh = true;
    }
    // The folderUpdated hook takes precedence over the channel; when neither is set, no notice is
    // sent.
    for (const std::string& from : outcome.movedFrom) {
        if (hooks.folderUpdated)
            hooks.folderUpdated(from);
        else if (hooks.folderMessages)
            announceFolderUpdate(*hooks.folderMessages, from);
    }
    // All failures are reported together in one message after the transfer, not one message per
    // file.
    if (!transfer.failures.empty())
        prompter.showMessage(transferFailureMessage(transfer, move), platform::MessageKind::Error);
    return outcome;
}

DropOutcome receiveDrop(CQuilletDoc& doc, bool showMode, const std::string& folder,
                        const DropRequest& request, platform::Prompter& prompter,
                        const DropHooks& hooks) {
    std::vector<std::string> pending;
    std::vector<std::string> addedToShow;
    for (const std::string& path : request.paths) {
        // Refused paths are dropped. AddToShow paths are added at once and recorded only when
        // addFileToShow reports success.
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
    // processPendingFiles never fills addedToShow, so this assignment loses nothing; a drop that
    // only added files to the show still asks for a refresh.
    outcome.addedToShow = std::move(addedToShow);
    if (!outcome.addedToShow.empty()) outcome.refresh = true;
    return outcome;
}

} // namespace quillet
