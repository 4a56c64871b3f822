// Copying or moving files into a folder, as the browser's Copy and Move commands and the grid's
// drops do: the files are decided in order, with the overwrite question before a file is
// replaced (Yes, Yes to all, No, Cancel), never onto the file itself, each copy complete under
// its name or not there at all. Moves run one after the other; copies run two at a time (see
// transferFiles). Runs on a worker: the stop is checked before each file and between the blocks
// of a large one, and progress is reported per file as it starts, so the count reported for a
// copy may include the one file still under way beside it.
#pragma once

#include "platform/ui/Progress.h"

#include <string>
#include <vector>

namespace platform {
class Prompter;
}

namespace quillet {

struct TransferRequest {
    std::vector<std::string> sources; // full paths
    std::string folder;               // the target folder
    bool move = false;
};

struct TransferItem {
    std::string source;
    std::string target;
    bool replaced = false; // an existing file of that name was replaced
};

struct TransferOutcome {
    std::vector<TransferItem> done;
    std::vector<std::string> sameFile; // sources that already were their target (nothing done)
    std::vector<std::string> declined; // the user answered No to replacing
    // Files that failed: "path: reason", for the message after the run.
    std::vector<std::string> failures;
    bool cancelled = false; // Cancel in the question: the files after it were left alone
    bool stopped = false;   // the stop was requested
};

// The question before `target` is replaced (message 240).
std::string replaceQuestion(const std::string& target);

TransferOutcome transferFiles(const TransferRequest& request, platform::Prompter& prompter,
                              const platform::WorkControl& work = {});

// The failures as one message under its heading (the "not copied" or "not moved" text); empty
// when nothing failed.
std::string transferFailureMessage(const TransferOutcome& outcome, bool move);

} // namespace quillet
