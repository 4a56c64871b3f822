// Reading a scrambled image (".XGS"/".XGP") back to its original bytes. The picture holder and
// the grid show such files and the scrambler turns them back, so the read lives below both.
#pragma once

#include "editor/model/ScrambleFormat.h"
#include "editor/model/ScramblerSecrets.h"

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

// True for a name whose upper-case extension starts with "XGP" or "XGS".
bool isScrambledFileName(std::string_view path);

// The whole file into bytes: CannotOpen when it cannot be read, NoMemory when it does not fit.
ScrambleError readScrambledFileBytes(std::string_view path, std::string& bytes);

// Turns the bytes of a scrambled file into the original bytes in place: the header is decoded
// into header (also when the password is wrong), checked, cut off, and the payload transformed
// back with key B (builtIn) and the password. CannotOpen for a file shorter than its header or
// made with an unknown method, WrongPassword when the password does not match.
ScrambleError unscramblePayload(std::string& bytes, std::string_view password,
                                const TransformKey& builtIn, ScrambledHeader& header);

// For the picture holder and the grid: the original bytes of a scrambled image, or the error.
// Nothing is written and the non-public key is not checked.
struct ScrambledImage {
    std::string bytes;
    std::string extension; // of the original file, upper case, without the dot
    ScrambleError error = ScrambleError::None;
    bool ok() const { return error == ScrambleError::None; }
};
ScrambledImage readScrambledImage(std::string_view path, std::string_view password);
ScrambledImage readScrambledImage(std::string_view path, std::string_view password,
                                  const ScramblerSecrets& secrets);

} // namespace quillet
