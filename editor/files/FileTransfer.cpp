#include "editor/files/FileTransfer.h"

#include "editor/res/Strings.h"
#include "platform/file/FileMoves.h"
#include "platform/system/OrderedWork.h"
#include "platform/system/ParallelJobs.h"
#include "platform/text/Paths.h"
#include "platform/ui/Prompter.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <unordered_set>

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

// What became of one source.
struct FileOutcome {
    enum class Kind { Untouched, SameFile, Declined, Ran };
    Kind kind = Kind::Untouched;
    std::string target;
    bool replaced = false;
    platform::FileMoveResult moved;
};

// Files into the outcome's lists, in the order of the sources.
void collect(const FileOutcome& file, const std::string& source, TransferOutcome& outcome) {
    switch (file.kind) {
    case FileOutcome::Kind::Untouched:
        return;
    case FileOutcome::Kind::SameFile:
        outcome.sameFile.push_back(source);
        return;
    case FileOutcome::Kind::Declined:
        outcome.declined.push_back(source);
        return;
    case FileOutcome::Kind::Ran:
        break;
    }
    switch (file.moved.outcome) {
    case platform::FileMoveOutcome::Done:
        outcome.done.push_back({source, file.target, file.replaced});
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
        break;
    case platform::FileMoveOutcome::Failed:
        outcome.failures.push_back(failure(source, file.moved.error));
        break;
    }
}

} // namespace

std::string replaceQuestion(const std::string& target) {
    return textWith(kFileExistsOverwriteQuestion, target);
}

TransferOutcome transferFiles(const TransferRequest& request, platform::Prompter& prompter,
                              const platform::WorkControl& work) {
    const std::size_t total = request.sources.size();
    // What became of each source, filled in by whichever thread ran it; read after the drain.
    std::vector<FileOutcome> results(total);
    // Copies run two at a time: a copy is the kernel moving bytes between cached pages, which
    // keeps one core busy, and a second stream keeps the second busy (cp -r has one). More
    // streams would only make a rotating disk seek between them. Moves are renames, instant
    // one by one; a single file needs no threads.
    const unsigned streams = std::min(2u, platform::machineThreads());
    std::optional<platform::ParallelJobs> copies;
    if (!request.move && total > 1 && streams > 1) copies.emplace(streams);
    // Targets handed to the streams: a later source of the same name (from another folder)
    // waits until they are in place, so that its question sees the name taken.
    std::unordered_set<std::string> targetsUnderWay;

    bool replaceAll = false;
    bool cancelled = false;
    bool stopped = false;
    for (std::size_t i = 0; i < total && !cancelled; ++i) {
        const std::string& source = request.sources[i];
        if (!work.next(i, total, source)) {
            stopped = true;
            break;
        }
        const std::string name = platform::fileNamePart(source);
        if (name.empty()) continue;
        const std::string target = platform::joinPath(request.folder, name);
        if (copies && !targetsUnderWay.insert(target).second) copies->drain();
        FileOutcome& result = results[i];
        result.target = target;
        // The file itself (the same folder, however spelled): nothing to copy or move, and no
        // question whether to replace it by itself. Only a name that is there can be it.
        const bool taken = nameTaken(target);
        if (taken && platform::sameFile(platform::toFsPath(source), platform::toFsPath(target))) {
            result.kind = FileOutcome::Kind::SameFile;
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
                cancelled = true;
                break;
            }
            if (answer == platform::Answer::No) {
                result.kind = FileOutcome::Kind::Declined;
                continue;
            }
            if (answer == platform::Answer::YesToAll) replaceAll = true;
            control.replaceExisting = true;
        }
        result.kind = FileOutcome::Kind::Ran;
        result.replaced = control.replaceExisting;
        auto run = [&result, from = platform::toFsPath(source), to = platform::toFsPath(target),
                    control, move = request.move] {
            result.moved = move ? platform::moveFileSafely(from, to, control)
                                : platform::copyFileSafely(from, to, control);
        };
        if (copies) {
            copies->add(run);
        } else {
            run();
            if (result.moved.outcome == platform::FileMoveOutcome::Stopped) break;
        }
    }
    if (copies) copies->drain();

    TransferOutcome outcome;
    outcome.cancelled = cancelled;
    outcome.stopped = stopped;
    for (std::size_t i = 0; i < total; ++i)
        collect(results[i], request.sources[i], outcome);
    if (!outcome.stopped && !outcome.cancelled) work.report(total, total);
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
