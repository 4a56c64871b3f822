// The scrambler: scrambles the images of a folder into ".XGS"/".XGP" files and turns them back,
// and reads a scrambled file's original bytes for display. One object serves one command.
#pragma once

#include "editor/model/ScrambledFile.h"
#include "platform/ui/Progress.h"
#include "platform/ui/Result.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quillet {

struct FolderRunResult {
    int count = 0;                             // files done
    ScrambleError error = ScrambleError::None; // descrambling: why the run stopped
    std::string failedPath;                    // descrambling: the file it stopped at
    bool stopped = false;                      // ended early on request

    // The run as a window or the command line reports it: cancelled when it was stopped, a
    // failure with the text to show when descrambling stopped at a file, else success.
    platform::Result outcome() const;
};

class CScrambler {
public:
    explicit CScrambler(ScramblerSecrets secrets);
    // With the secrets of Quillet's settings store.
    CScrambler();

    // Scrambles every image of the folder (extensions BMP, DIB, GIF, JPG, JPEG) beside the
    // original; failures are skipped silently and not counted. Progress counts the candidate
    // files; a stop ends the run before the next file.
    FolderRunResult scrambleFolder(std::string_view folder, std::string_view password,
                                   std::string_view key, const platform::WorkControl& work = {});
    // Scrambled copies are written in batches with one flush to disk each (see the .cpp): a
    // counted file is on disk under its final name, and a run that ends half-way leaves every
    // original and no incomplete output.
    //
    // Descrambles every ".XGS"/".XGP" file of the folder; stops at the first file that cannot
    // be read or opened. A restored file that cannot be written is found when its batch is
    // flushed, so the files after it in that batch are restored too; the run reports the first
    // such file.
    FolderRunResult descrambleFolder(std::string_view folder, std::string_view password,
                                     std::string_view key, const platform::WorkControl& work = {});

    // One file each; lastError() and outputPath() tell the outcome.
    bool scrambleFile(std::string_view path, std::string_view password, std::string_view key);
    bool descrambleFile(std::string_view path, std::string_view password, std::string_view key);

    // The original bytes of a scrambled file without checking the non-public key and without
    // writing anything: what the image windows and the player show.
    std::optional<std::string> readOriginal(std::string_view path, std::string_view password);
    // The same on the bytes of a scrambled file.
    std::optional<std::string> unscrambleBytes(std::string bytes, std::string_view password);
    // Whether the non-public key opens the file read last.
    bool acceptsKey(std::string_view key) const;
    // The original file's extension from the header of the last file read.
    const std::string& originalExtension() const { return header_.extension; }

    ScrambleError lastError() const { return lastError_; }
    const std::string& outputPath() const { return outputPath_; }

private:
    // The name of a new scrambled copy: the first free one, also among pending (upper-cased
    // names a folder run has written but not yet renamed into place).
    std::string scrambledNameFor(std::string_view path, std::string_view tag,
                                 const std::set<std::string>& pending) const;
    // The bytes of the scrambled copy of path and its name; nullopt with lastError() set.
    std::optional<std::string> scrambledCopy(std::string_view path, std::string_view password,
                                             std::string_view key,
                                             const std::set<std::string>& pending,
                                             std::string& target);
    // The original bytes of a scrambled file and the name they go back under; nullopt with
    // lastError() set.
    std::optional<std::string> restoredCopy(std::string_view path, std::string_view password,
                                            std::string_view key, std::string& target);

    ScramblerSecrets secrets_;
    TransformKey builtIn_;
    ScrambledHeader header_;
    ScrambleError lastError_ = ScrambleError::None;
    std::string outputPath_;
};

} // namespace quillet
