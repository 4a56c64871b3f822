/*
 * Turns a scrambled image file back into its original bytes for callers that only display it.
 * readScrambledImage checks the name, reads the whole file through readScrambledFileBytes, then
 * hands it to unscramblePayload. That step decodes and checks the header and the password, then
 * transforms the rest in place with key B from the scrambler secrets. The first ScrambleError
 * other than None ends the read, and scrambleErrorMessage turns it into text.
 */
#include "editor/model/ScrambledFile.h"

#include "editor/res/Strings.h"
#include "platform/file/AtomicFile.h"
#include "platform/imaging/ImageDecoder.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"

#include <new>
#include <optional>

namespace quillet {

std::string scrambleErrorMessage(ScrambleError error, std::string_view path) {
    switch (error) {
    case ScrambleError::CannotWrite:
        return textWith(kDescrambleCannotWrite, path);
    case ScrambleError::NotAuthorized:
        return std::string(text(kDescrambleNotAuthorized));
    case ScrambleError::CannotOpen:
        return textWith(kDescrambleCannotOpen, path);
    case ScrambleError::NoMemory:
        return std::string(text(kDescrambleNoMemory));
    case ScrambleError::WrongPassword:
        return std::string(text(kDescrambleWrongPassword));
    // None and NotScrambled fall through to an empty message.
    case ScrambleError::None:
    case ScrambleError::NotScrambled:
        break;
    }
    return {};
}

bool isScrambledFileName(std::string_view path) {
    const std::string extension = platform::extensionPart(path);
    if (extension.empty()) return false;
    // Drops the first character of the extension part, the dot, before comparing. So "photo.xgp"
    // and "PHOTO.XGPX" both match.
    const std::string upper = platform::toUpperForCompare(extension.substr(1));
    return upper.starts_with("XGP") || upper.starts_with("XGS");
}

ScrambleError readScrambledFileBytes(std::string_view path, std::string& bytes) {
    std::optional<std::string> read;
    try {
        // Only a regular file, and no larger than the largest picture the decoders take.
        read = platform::readRegularFile(platform::toFsPath(path), platform::kMaxImageFileBytes);
    } catch (const std::bad_alloc&) {
        // Only allocation failure is turned into an error here; any other exception reaches the
        // caller.
        return ScrambleError::NoMemory;
    }
    if (!read) return ScrambleError::CannotOpen;
    bytes = std::move(*read);
    return ScrambleError::None;
}

ScrambleError unscramblePayload(std::string& bytes, std::string_view password,
                                const TransformKey& builtIn, ScrambledHeader& header) {
    const std::string cut = cutPassword(password);
    // Reset first, so a caller sees a default header for a file shorter than 64 bytes, not a stale
    // one.
    header = ScrambledHeader{};
    if (bytes.size() < kScrambledHeaderSize) return ScrambleError::CannotOpen;
    header = decodeHeader(bytes);
    if (header.method != kScrambleMethod || !isPlainExtension(header.extension))
        return ScrambleError::CannotOpen;

    std::string effectivePassword;
    // Without the password flag, any password given is ignored and the key stays B. With the flag,
    // an empty password fails before a checksum is taken.
    if (header.needsPassword()) {
        if (cut.empty() || secretChecksum(cut) != header.passwordCheck)
            return ScrambleError::WrongPassword;
        effectivePassword = cut;
    }
    // The header is removed before the transform, so the 44-byte blocks start at the first payload
    // byte.
    bytes.erase(0, kScrambledHeaderSize);
    transformPayload(bytes.data(), bytes.size(), transformKeyFor(builtIn, effectivePassword));
    return ScrambleError::None;
}

ScrambledImage readScrambledImage(std::string_view path, std::string_view password,
                                  const ScramblerSecrets& secrets) {
    ScrambledImage image;
    if (!isScrambledFileName(path)) {
        image.error = ScrambleError::NotScrambled;
        return image;
    }
    std::string bytes;
    image.error = readScrambledFileBytes(path, bytes);
    if (!image.ok()) return image;
    ScrambledHeader header;
    // Only key B and the password take part here. The key check text in keyField is not consulted.
    image.error = unscramblePayload(bytes, password, builtInKey(secrets.keySource), header);
    if (!image.ok()) return image;
    image.bytes = std::move(bytes);
    image.extension = header.extension;
    return image;
}

ScrambledImage readScrambledImage(std::string_view path, std::string_view password) {
    // Reads the secrets from the settings store again on every call.
    return readScrambledImage(path, password, loadScramblerSecrets());
}

} // namespace quillet
