// The scrambler: scrambles the images of a folder into ".XGS"/".XGP" files and turns them back,
// and reads a scrambled file's original bytes for display. One object serves one command.
#pragma once

#include "editor/scrambler/ScrambleFormat.h"
#include "editor/scrambler/ScramblerSecrets.h"
#include "platform/ui/Progress.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillet {

// The numbers are the codes of the original messages; the player knows them too.
enum class ScrambleError {
    None = 0,
    CannotWrite = 1,
    NotAuthorized = 2,
    NotScrambled = 3,
    CannotOpen = 4,
    NoMemory = 5,
    WrongPassword = 6,
};

// The message for a failed descramble, naming the file; empty for None and NotScrambled.
std::string scrambleErrorMessage(ScrambleError error, std::string_view path);

struct FolderRunResult {
    int count = 0;                             // files done
    ScrambleError error = ScrambleError::None; // descrambling: why the run stopped
    std::string failedPath;                    // descrambling: the file it stopped at
    bool stopped = false;                      // ended early on request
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
    // Descrambles every ".XGS"/".XGP" file of the folder; stops at the first failure.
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
    std::string scrambledNameFor(std::string_view path, std::string_view tag) const;

    ScramblerSecrets secrets_;
    TransformKey builtIn_;
    ScrambledHeader header_;
    ScrambleError lastError_ = ScrambleError::None;
    std::string outputPath_;
};

// For the picture holder and the grid: the original bytes of a scrambled image, or the error.
struct ScrambledImage {
    std::string bytes;
    std::string extension; // of the original file, upper case, without the dot
    ScrambleError error = ScrambleError::None;
    bool ok() const { return error == ScrambleError::None; }
};
ScrambledImage readScrambledImage(std::string_view path, std::string_view password);
ScrambledImage readScrambledImage(std::string_view path, std::string_view password,
                                  const ScramblerSecrets& secrets);

// True for a name whose upper-case extension starts with "XGP" or "XGS".
bool isScrambledFileName(std::string_view path);

} // namespace quillet
