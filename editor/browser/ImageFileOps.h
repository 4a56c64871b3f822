// The browser's image file commands on the files themselves, without a window: rename, prefix
// and delete. A rename never replaces another file; a delete goes into the image recycle folder
// when one is set (under a free name there, never over an earlier deleted file) and into the
// desktop's trash otherwise.
#pragma once

#include "platform/ui/Progress.h"

#include <string>
#include <vector>

namespace quillet {

struct RenameOutcome {
    bool renamed = false;
    std::string newPath;
    // Why the file keeps its name, for the user; empty when it was renamed or nothing was to do.
    std::string message;
};

// Renames the file to its folder + new bare name + its old extension. An unchanged name does
// nothing; a name that cannot be a file name, or that another file has, is refused with the
// reason.
RenameOutcome renameImageFile(const std::string& path, const std::string& newBareName);

struct PrefixOutcome {
    struct Renamed {
        std::string from;
        std::string to;
    };
    std::vector<Renamed> renamed;
    std::vector<std::string> failures; // "path: reason"
};

// The prefix command on each file (the names of ImageFileRules' prefixedName), each rename
// without replacing.
PrefixOutcome prefixImageFiles(const std::vector<std::string>& paths, const std::string& current,
                               bool replaceCurrent, const std::string& newPrefix);
// The failures as one message; empty when every file was renamed.
std::string prefixFailureMessage(const PrefixOutcome& outcome);

struct DeleteOutcome {
    std::vector<std::string> deleted; // the paths that are gone from their folder
    std::vector<std::string> failures;
    bool stopped = false;
};

// Deletes the files: into the recycle folder when it is set (it must exist), else into the
// desktop's trash. A file that could not be put there stays where it is.
DeleteOutcome deleteImageFiles(const std::vector<std::string>& paths,
                               const std::string& recycleFolder,
                               const platform::WorkControl& work = {});
std::string deleteFailureMessage(const DeleteOutcome& outcome);

} // namespace quillet
