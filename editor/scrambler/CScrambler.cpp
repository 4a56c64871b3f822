#include "editor/scrambler/CScrambler.h"

#include "editor/files/FolderScanner.h"
#include "editor/res/Strings.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"

#include <algorithm>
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

// The name to restore an original under. Windows finds a file whatever the case of its name, so
// an existing "photo.jpg" takes the place of "photo.JPG" -- but only when it is the one such
// file: with "Pic1.jpg" and "pic1.JPG" side by side, neither may be taken for the other, and
// the exact name is written.
std::string restoredName(const std::string& exact) {
    const std::string folder = platform::folderPart(exact);
    const std::string wanted = platform::toUpperForCompare(platform::fileNamePart(exact));
    std::string only;
    int variants = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator
             it(platform::toFsPath(folder.empty() ? "." : folder), ec),
         end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (platform::toUpperForCompare(name) != wanted) continue;
        if (++variants > 1) return exact;
        only = platform::joinPath(folder, name);
    }
    return variants == 1 ? only : exact;
}

bool existsInAnyCase(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(platform::toFsPath(existingCaseVariant(path)), ec);
}

} // namespace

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
    // A copy that could never be descrambled is not made.
    if (!isPlainExtension(header_.extension)) return false;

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
    std::string bytes;
    lastError_ = readScrambledFileBytes(path, bytes);
    if (lastError_ != ScrambleError::None) return std::nullopt;
    return unscrambleBytes(std::move(bytes), password);
}

std::optional<std::string> CScrambler::unscrambleBytes(std::string bytes,
                                                       std::string_view password) {
    lastError_ = unscramblePayload(bytes, password, builtIn_, header_);
    if (lastError_ != ScrambleError::None) return std::nullopt;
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
    const std::string target = restoredName(withoutExtension(path) + "." + header_.extension);
    if (!platform::writeFileAtomically(platform::toFsPath(target), *payload)) {
        lastError_ = ScrambleError::CannotWrite;
        return false;
    }
    outputPath_ = target;
    lastError_ = ScrambleError::None;
    return true;
}

namespace {

// The files of the folder that the run takes, in name order.
std::vector<std::string> folderFiles(std::string_view folder, bool (*takes)(std::string_view)) {
    std::vector<std::string> files;
    for (const FolderEntry& entry : listFolder(folder))
        if (entry.kind == FolderEntryKind::File && takes(entry.name)) files.push_back(entry.path);
    return files;
}

} // namespace

platform::Result FolderRunResult::outcome() const {
    if (stopped) return platform::Result::cancelled();
    if (error == ScrambleError::None) return platform::Result::success();
    if (error == ScrambleError::NotScrambled)
        return platform::Result::failure(textWith(kDescrambleNotScrambled, failedPath));
    return platform::Result::failure(scrambleErrorMessage(error, failedPath));
}

FolderRunResult CScrambler::scrambleFolder(std::string_view folder, std::string_view password,
                                           std::string_view key,
                                           const platform::WorkControl& work) {
    FolderRunResult result;
    const std::vector<std::string> files = folderFiles(folder, isScramblableImage);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!work.next(i, files.size(), files[i])) {
            result.stopped = true;
            return result;
        }
        if (scrambleFile(files[i], password, key)) ++result.count;
    }
    work.report(files.size(), files.size());
    return result;
}

FolderRunResult CScrambler::descrambleFolder(std::string_view folder, std::string_view password,
                                             std::string_view key,
                                             const platform::WorkControl& work) {
    FolderRunResult result;
    const std::vector<std::string> files = folderFiles(folder, isScrambledFileName);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!work.next(i, files.size(), files[i])) {
            result.stopped = true;
            return result;
        }
        if (!descrambleFile(files[i], password, key)) {
            result.error = lastError_;
            result.failedPath = files[i];
            return result;
        }
        ++result.count;
    }
    work.report(files.size(), files.size());
    return result;
}

} // namespace quillet
