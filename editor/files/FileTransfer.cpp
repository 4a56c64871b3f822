#include "editor/files/FileTransfer.h"

#include "editor/res/Strings.h"
#include "platform/file/FileMoves.h"
#include "platform/text/Paths.h"
#include "platform/ui/Prompter.h"

#include <filesystem>

namespace quillet {
namespace {

namespace fs = std::filesystem;

bool nameTaken(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(platform::toFsPath(path), ec).type() != fs::file_type::not_found;
}

std::string failure(const std::string& path, std::string_view reason) {
    return path + ": " + std::string(reason);
}

} // namespace

std::string replaceQuestion(const std::string& target) {
    return textWith(kFileExistsOverwriteQuestion, target);
}

TransferOutcome transferFiles(const TransferRequest& request, platform::Prompter& prompter,
                              const platform::WorkControl& work) {
    TransferOutcome outcome;
    bool replaceAll = false;
    const std::size_t total = request.sources.size();
    for (std::size_t i = 0; i < total; ++i) {
        const std::string& source = request.sources[i];
        if (!work.next(i, total, source)) {
            outcome.stopped = true;
            return outcome;
        }
        const std::string name = platform::fileNamePart(source);
        if (name.empty()) continue;
        const std::string target = platform::joinPath(request.folder, name);
        // The file itself (the same folder, however spelled): nothing to copy or move, and no
        // question whether to replace it by itself. Only a name that is there can be it.
        const bool taken = nameTaken(target);
        if (taken && platform::sameFile(platform::toFsPath(source), platform::toFsPath(target))) {
            outcome.sameFile.push_back(source);
            continue;
        }
        platform::CopyControl control;
        control.stop = work.stop;
        // A copy keeps its source: a new copy goes to disk with the kernel's write-back, as
        // cp's do, instead of one flush per photo (a replacing copy and a move still flush).
        control.flushNewCopies = false;
        if (taken) {
            platform::Answer answer = platform::Answer::YesToAll;
            if (!replaceAll) answer = prompter.askYesAllNoCancel(replaceQuestion(target));
            if (answer == platform::Answer::Cancel) {
                outcome.cancelled = true;
                return outcome;
            }
            if (answer == platform::Answer::No) {
                outcome.declined.push_back(source);
                continue;
            }
            if (answer == platform::Answer::YesToAll) replaceAll = true;
            control.replaceExisting = true;
        }
        const fs::path from = platform::toFsPath(source);
        const fs::path to = platform::toFsPath(target);
        const platform::FileMoveResult result = request.move
                                                    ? platform::moveFileSafely(from, to, control)
                                                    : platform::copyFileSafely(from, to, control);
        switch (result.outcome) {
        case platform::FileMoveOutcome::Done:
            outcome.done.push_back({source, target, control.replaceExisting});
            break;
        case platform::FileMoveOutcome::SameFile:
            outcome.sameFile.push_back(source);
            break;
        case platform::FileMoveOutcome::TargetExists:
            // It appeared after the question was settled: left as it is.
            outcome.failures.push_back(failure(source, text(kFileExistsReason)));
            break;
        case platform::FileMoveOutcome::Stopped:
            outcome.stopped = true;
            return outcome;
        case platform::FileMoveOutcome::Failed:
            outcome.failures.push_back(failure(source, result.error));
            break;
        }
    }
    work.report(total, total);
    return outcome;
}

std::string transferFailureMessage(const TransferOutcome& outcome, bool move) {
    if (outcome.failures.empty()) return {};
    std::string list;
    for (const std::string& line : outcome.failures)
        list += "\n" + line;
    return textWith(move ? kFilesNotMoved : kFilesNotCopied, list.substr(1));
}

} // namespace quillet
