// Renames, moves and copies of single files that never lose one: a rename never replaces an
// existing file, a copy appears under its name only when it is complete, and a move across file
// systems deletes its source only after the whole copy is on disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>

namespace platform {

enum class FileMoveOutcome {
    Done,
    TargetExists, // nothing was changed: the target is there and was not to be replaced
    Stopped,      // a copy stopped on request; nothing was left behind
    SameFile,     // source and target are one file on disk: nothing was done
    Failed,       // nothing was changed (a move keeps its source); error says why
};

struct FileMoveResult {
    FileMoveOutcome outcome = FileMoveOutcome::Done;
    std::string error;        // the system's reason for Failed
    bool crossDevice = false; // a rename failed only because the target is on another file system

    bool ok() const { return outcome == FileMoveOutcome::Done; }
};

// Whether the two paths name the same file on disk (device and inode), however they are spelled.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Renames source to target, never replacing an existing target: renameat2 with RENAME_NOREPLACE,
// and where the file system refuses that flag, a hard link under the new name and the removal of
// the old one (a link never replaces either). Across file systems: Failed with crossDevice set.
FileMoveResult renameNoReplace(const std::filesystem::path& source,
                               const std::filesystem::path& target);

struct CopyControl {
    // Replace an existing target (after the user said so); otherwise an existing target, also
    // one that appears while the copy runs, gives TargetExists and stays as it is.
    bool replaceExisting = false;
    // Seen between blocks: a copy once begun copies its first block (a whole photo) and stops
    // before the next, so a file handed to a copy under way is not dropped before it starts,
    // and a copy whose bytes have all arrived is finished.
    std::stop_token stop;
    // False for a copy whose source stays: a copy that creates a new file is then left to the
    // kernel's write-back instead of being flushed one by one (as cp does); a copy that replaces
    // a file, and the copy of a move across file systems, are flushed all the same.
    bool flushNewCopies = true;
    // Called after each block with the bytes copied so far; for progress within a large file.
    std::function<void(std::uint64_t copied, std::uint64_t size)> progress;
};

// Copies a regular file to target through a temporary file beside it that is flushed to disk
// and renamed into place only when every byte arrived and the size is that of the source. A
// copy that fails or is stopped leaves no temporary file and no partial target behind. A new
// target gets the source's permission bits; a replaced one keeps its own. Copying a file onto
// itself gives SameFile without touching it.
FileMoveResult copyFileSafely(const std::filesystem::path& source,
                              const std::filesystem::path& target, const CopyControl& control = {});

// Moves source to target: a no-replace rename on the same file system; across file systems a
// complete copy (as copyFileSafely) and then the removal of the source. With replaceExisting an
// existing target is replaced (the rename then goes through a safe copy beside it when needed).
// A move onto the same file gives SameFile and does nothing.
FileMoveResult moveFileSafely(const std::filesystem::path& source,
                              const std::filesystem::path& target, const CopyControl& control = {});

} // namespace platform
