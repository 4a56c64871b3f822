#include "editor/scrambler/CScrambler.h"

#include "editor/app/FolderScanner.h"
#include "editor/res/Strings.h"
#include "platform/ini/AtomicFile.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"

#include <filesystem>
#include <new>

namespace quillet {
namespace {

std::string upperExtensionOf(std::string_view path) {
    const std::string extension = platform::extensionPart(path);
    return extension.empty() ? std::string() : platform::toUpperForCompare(extension.substr(1));
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool isScramblableImage(std::string_view path) {
    const std::string extension = upperExtensionOf(path);
    for (std::string_view type : {"BMP", "DIB", "GIF", "JPG", "JPEG"})
        if (startsWith(extension, type)) return true;
    return false;
}

// The path without the extension of its file name (the folder's dots do not count).
std::string withoutExtension(std::string_view path) {
    return std::string(path.substr(0, path.size() - platform::extensionPart(path).size()));
}

// Windows finds a file whatever the case of its name; shows and folders made there rely on
// it, so "photo.xgs" already takes the name "photo.XGS".
std::string existingCaseVariant(const std::string& path) {
    return platform::resolveCaseInsensitively(path);
}

bool existsInAnyCase(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(platform::toFsPath(existingCaseVariant(path)), ec);
}

} // namespace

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
    case ScrambleError::None:
    case ScrambleError::NotScrambled:
        break;
    }
    return {};
}

bool isScrambledFileName(std::string_view path) {
    const std::string extension = upperExtensionOf(path);
    return startsWith(extension, "XGP") || startsWith(extension, "XGS");
}

CScrambler::CScrambler(ScramblerSecrets secrets)
    : secrets_(std::move(secrets)), builtIn_(builtInKey(secrets_.keySource)) {}

CScrambler::CScrambler() : CScrambler(loadScramblerSecrets()) {}

std::string CScrambler::scrambledNameFor(std::string_view path, std::string_view tag) const {
    const std::string stem = withoutExtension(path);
    std::string name = stem + "." + std::string(tag);
    if (!existsInAnyCase(name)) return name;
    for (char suffix = '1'; suffix <= 'Y'; ++suffix) {
        name = stem + suffix + "." + std::string(tag);
        if (!existsInAnyCase(name)) return name;
    }
    // Every name is taken: rather fail this file than overwrite an earlier scrambled copy.
    return {};
}

bool CScrambler::scrambleFile(std::string_view path, std::string_view password,
                              std::string_view key) {
    outputPath_.clear();
    lastError_ = ScrambleError::CannotOpen;
    const std::string cut = cutPassword(password);
    header_ = makeHeader(upperExtensionOf(path), cut, key);

    std::optional<std::string> bytes;
    try {
        bytes = platform::readWholeFile(platform::toFsPath(path));
    } catch (const std::bad_alloc&) {
        lastError_ = ScrambleError::NoMemory;
        return false;
    }
    if (!bytes || bytes->empty()) return false;
    if (bytes->size() >= 2 && (*bytes)[0] == 'X' && (*bytes)[1] == 'G') {
        lastError_ = ScrambleError::NotScrambled; // already scrambled
        return false;
    }

    transformPayload(bytes->data(), bytes->size(), transformKeyFor(builtIn_, cut));
    const std::string target = scrambledNameFor(path, header_.tag);
    lastError_ = ScrambleError::CannotWrite;
    if (target.empty()) return false;
    try {
        bytes->insert(0, encodeHeader(header_));
    } catch (const std::bad_alloc&) {
        lastError_ = ScrambleError::NoMemory;
        return false;
    }
    if (!platform::writeFileAtomically(platform::toFsPath(target), *bytes)) return false;
    outputPath_ = target;
    lastError_ = ScrambleError::None;
    return true;
}

std::optional<std::string> CScrambler::readOriginal(std::string_view path,
                                                    std::string_view password) {
    lastError_ = ScrambleError::NotScrambled;
    if (!isScrambledFileName(path)) return std::nullopt;

    lastError_ = ScrambleError::CannotOpen;
    std::optional<std::string> bytes;
    try {
        bytes = platform::readWholeFile(platform::toFsPath(path));
    } catch (const std::bad_alloc&) {
        lastError_ = ScrambleError::NoMemory;
        return std::nullopt;
    }
    if (!bytes) return std::nullopt;
    return unscrambleBytes(std::move(*bytes), password);
}

std::optional<std::string> CScrambler::unscrambleBytes(std::string bytes,
                                                       std::string_view password) {
    const std::string cut = cutPassword(password);
    // A file shorter than its header, or made with a method this program does not know, cannot
    // be read as a scrambled image.
    lastError_ = ScrambleError::CannotOpen;
    header_ = ScrambledHeader{};
    if (bytes.size() < kScrambledHeaderSize) return std::nullopt;
    header_ = decodeHeader(bytes);
    if (header_.method != kScrambleMethod) return std::nullopt;

    lastError_ = ScrambleError::WrongPassword;
    std::string effectivePassword;
    if (header_.needsPassword()) {
        if (cut.empty() || secretChecksum(cut) != header_.passwordCheck) return std::nullopt;
        effectivePassword = cut;
    }
    bytes.erase(0, kScrambledHeaderSize);
    transformPayload(bytes.data(), bytes.size(), transformKeyFor(builtIn_, effectivePassword));
    lastError_ = ScrambleError::None;
    return bytes;
}

bool CScrambler::acceptsKey(std::string_view key) const {
    const std::string computed = keyCheckText(key);
    if (header_.hasKeyCheckTag())
        return computed == header_.storedKeyCheck() || computed == secrets_.masterCheck;
    if (!key.empty() && computed == secrets_.masterCheck) return true;
    const std::string stored = header_.olderFormatKey(secrets_.olderFormatAddend);
    return stored.empty() || stored == secretBytes(key);
}

bool CScrambler::descrambleFile(std::string_view path, std::string_view password,
                                std::string_view key) {
    outputPath_.clear();
    std::optional<std::string> payload = readOriginal(path, password);
    if (!payload) return false;
    if (!acceptsKey(key)) {
        lastError_ = ScrambleError::NotAuthorized;
        return false;
    }
    if (payload->empty()) {
        // Nothing to restore: no image was ever scrambled into this file.
        lastError_ = ScrambleError::CannotOpen;
        return false;
    }
    const std::string target =
        existingCaseVariant(withoutExtension(path) + "." + header_.extension);
    if (!platform::writeFileAtomically(platform::toFsPath(target), *payload)) {
        lastError_ = ScrambleError::CannotWrite;
        return false;
    }
    outputPath_ = target;
    lastError_ = ScrambleError::None;
    return true;
}

FolderRunResult CScrambler::scrambleFolder(std::string_view folder, std::string_view password,
                                           std::string_view key) {
    FolderRunResult result;
    for (const FolderEntry& entry : listFolder(folder)) {
        if (entry.kind != FolderEntryKind::File || !isScramblableImage(entry.name)) continue;
        if (scrambleFile(entry.path, password, key)) ++result.count;
    }
    return result;
}

FolderRunResult CScrambler::descrambleFolder(std::string_view folder, std::string_view password,
                                             std::string_view key) {
    FolderRunResult result;
    for (const FolderEntry& entry : listFolder(folder)) {
        if (entry.kind != FolderEntryKind::File || !isScrambledFileName(entry.name)) continue;
        if (!descrambleFile(entry.path, password, key)) {
            result.error = lastError_;
            result.failedPath = entry.path;
            break;
        }
        ++result.count;
    }
    return result;
}

ScrambledImage readScrambledImage(std::string_view path, std::string_view password,
                                  const ScramblerSecrets& secrets) {
    CScrambler scrambler(secrets);
    ScrambledImage image;
    if (auto bytes = scrambler.readOriginal(path, password)) {
        image.bytes = std::move(*bytes);
        image.extension = scrambler.originalExtension();
    }
    image.error = scrambler.lastError();
    return image;
}

ScrambledImage readScrambledImage(std::string_view path, std::string_view password) {
    return readScrambledImage(path, password, loadScramblerSecrets());
}

} // namespace quillet
