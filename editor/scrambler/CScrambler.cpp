#include "editor/scrambler/CScrambler.h"

#include "editor/files/FolderScanner.h"
#include "editor/res/Strings.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <set>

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

std::string CScrambler::scrambledNameFor(std::string_view path, std::string_view tag,
                                         const std::set<std::string>& pending) const {
    const std::string stem = withoutExtension(path);
    const auto taken = [&pending](const std::string& name) {
        return existsInAnyCase(name) || pending.count(platform::toUpperForCompare(name)) > 0;
    };
    std::string name = stem + "." + std::string(tag);
    if (!taken(name)) return name;
    for (char suffix = '1'; suffix <= 'Y'; ++suffix) {
        name = stem + suffix + "." + std::string(tag);
        if (!taken(name)) return name;
    }
    // Every name is taken: rather fail this file than overwrite an earlier scrambled copy.
    return {};
}

std::optional<std::string>
CScrambler::scrambledCopy(std::string_view path, std::string_view password, std::string_view key,
                          const std::set<std::string>& pending, std::string& target) {
    target.clear();
    lastError_ = ScrambleError::CannotOpen;
    const std::string cut = cutPassword(password);
    header_ = makeHeader(upperExtensionOf(path), cut, key);
    // A copy that could never be descrambled is not made.
    if (!isPlainExtension(header_.extension)) return std::nullopt;

    std::optional<std::string> bytes;
    try {
        bytes = platform::readWholeFile(platform::toFsPath(path));
    } catch (const std::bad_alloc&) {
        lastError_ = ScrambleError::NoMemory;
        return std::nullopt;
    }
    if (!bytes || bytes->empty()) return std::nullopt;
    if (bytes->size() >= 2 && (*bytes)[0] == 'X' && (*bytes)[1] == 'G') {
        lastError_ = ScrambleError::NotScrambled; // already scrambled
        return std::nullopt;
    }

    transformPayload(bytes->data(), bytes->size(), transformKeyFor(builtIn_, cut));
    target = scrambledNameFor(path, header_.tag, pending);
    lastError_ = ScrambleError::CannotWrite;
    if (target.empty()) return std::nullopt;
    try {
        bytes->insert(0, encodeHeader(header_));
    } catch (const std::bad_alloc&) {
        lastError_ = ScrambleError::NoMemory;
        return std::nullopt;
    }
    return bytes;
}

bool CScrambler::scrambleFile(std::string_view path, std::string_view password,
                              std::string_view key) {
    outputPath_.clear();
    std::string target;
    const std::optional<std::string> bytes = scrambledCopy(path, password, key, {}, target);
    if (!bytes) return false;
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

std::optional<std::string> CScrambler::restoredCopy(std::string_view path,
                                                    std::string_view password, std::string_view key,
                                                    std::string& target) {
    target.clear();
    std::optional<std::string> payload = readOriginal(path, password);
    if (!payload) return std::nullopt;
    if (!acceptsKey(key)) {
        lastError_ = ScrambleError::NotAuthorized;
        return std::nullopt;
    }
    if (payload->empty()) {
        // Nothing to restore: no image was ever scrambled into this file.
        lastError_ = ScrambleError::CannotOpen;
        return std::nullopt;
    }
    target = restoredName(withoutExtension(path) + "." + header_.extension);
    return payload;
}

bool CScrambler::descrambleFile(std::string_view path, std::string_view password,
                                std::string_view key) {
    outputPath_.clear();
    std::string target;
    const std::optional<std::string> payload = restoredCopy(path, password, key, target);
    if (!payload) return false;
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

// A folder run writes its outputs through one AtomicBatch: every output goes to a temporary
// file first, and a batch is flushed to disk in one pass, renamed into place and its folder
// synced before its files are counted (see AtomicBatch for the order). The originals are never
// touched, so a run that crashes or is stopped half-way leaves every original as it was and no
// output under its final name whose bytes are not on disk; a stop or a failure first commits
// the outputs already made, which the run reports. A batch holds at most kFilesPerBatch files
// (each keeps a file descriptor open until the flush).
namespace {
constexpr std::size_t kFilesPerBatch = 128;
} // namespace

FolderRunResult CScrambler::scrambleFolder(std::string_view folder, std::string_view password,
                                           std::string_view key,
                                           const platform::WorkControl& work) {
    FolderRunResult result;
    const std::vector<std::string> files = folderFiles(folder, isScramblableImage);
    platform::AtomicBatch batch;
    std::set<std::string> pending; // upper-cased target names written but not yet renamed
    const auto flush = [&] {
        for (const bool done : batch.commit())
            if (done) ++result.count;
        pending.clear();
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!work.next(i, files.size(), files[i])) {
            flush();
            result.stopped = true;
            return result;
        }
        std::string target;
        const std::optional<std::string> bytes =
            scrambledCopy(files[i], password, key, pending, target);
        // Failures are skipped, as with one file.
        if (bytes && batch.add(platform::toFsPath(target), *bytes))
            pending.insert(platform::toUpperForCompare(target));
        if (batch.pending() >= kFilesPerBatch) flush();
    }
    flush();
    work.report(files.size(), files.size());
    return result;
}

FolderRunResult CScrambler::descrambleFolder(std::string_view folder, std::string_view password,
                                             std::string_view key,
                                             const platform::WorkControl& work) {
    FolderRunResult result;
    const std::vector<std::string> files = folderFiles(folder, isScrambledFileName);
    platform::AtomicBatch batch;
    std::vector<std::string> sources; // the scrambled file of each pending output
    // Counts what reached the disk; false with the file that did not.
    const auto flush = [&] {
        const std::vector<bool> done = batch.commit();
        for (std::size_t j = 0; j < done.size(); ++j) {
            if (done[j]) {
                ++result.count;
            } else if (result.error == ScrambleError::None) {
                result.error = ScrambleError::CannotWrite;
                result.failedPath = sources[j];
            }
        }
        sources.clear();
        return result.error == ScrambleError::None;
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!work.next(i, files.size(), files[i])) {
            result.stopped = flush();
            return result;
        }
        std::string target;
        const std::optional<std::string> payload = restoredCopy(files[i], password, key, target);
        if (!payload || !batch.add(platform::toFsPath(target), *payload)) {
            const ScrambleError error = payload ? ScrambleError::CannotWrite : lastError_;
            if (flush()) {
                result.error = error;
                result.failedPath = files[i];
            }
            return result;
        }
        sources.push_back(files[i]);
        if (batch.pending() >= kFilesPerBatch && !flush()) return result;
    }
    if (!flush()) return result;
    work.report(files.size(), files.size());
    return result;
}

} // namespace quillet
