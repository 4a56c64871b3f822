#include "platform/file/AtomicFile.h"

#include "platform/file/FileMoves.h"
#include "platform/text/PlatformTexts.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace fs = std::filesystem;
namespace {

// The reason in the build language with the system's error text after it.
std::string describe(PlatformText what, const fs::path& path) {
    const char* systemText = std::strerror(errno);
    return platformTextWith(what, path.string()) + ": " + systemText;
}

void setError(std::string* error, PlatformText what, const fs::path& path) {
    if (error) *error = describe(what, path);
}

// Replacing a link replaces the file it points to, as writing through it would, also when that
// file does not exist yet. A chain of links is followed to its end (a loop is left as it is, and
// the rename then replaces the link).
fs::path throughLinks(const fs::path& target) {
    std::error_code ec;
    // No link (the usual case, and a new file): the target itself, with no walk along its folders.
    if (!fs::is_symlink(target, ec)) return target;
    fs::path path = target;
    for (int hops = 0; hops < 40 && fs::is_symlink(path, ec); ++hops) {
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) return target;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    if (fs::is_symlink(path, ec)) return target;
    const fs::path resolved = fs::weakly_canonical(path, ec);
    return ec ? path : resolved;
}

// A fresh file beside the destination. open() with O_EXCL and mode 0666: the umask applies as
// to any new file, and no other thread sees a changed umask in between.
UniqueFd createTemporaryBeside(const fs::path& destination, fs::path& temporary) {
    static std::atomic<unsigned> counter{0};
    const fs::path folder =
        destination.has_parent_path() ? destination.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary =
            folder / ("." + destination.filename().string() + "." + std::to_string(::getpid()) +
                      "." + std::to_string(counter++) + ".part");
        UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.valid() || errno != EEXIST) return fd;
    }
    return UniqueFd();
}

// Reads from fd until its end or limit bytes, whichever comes first; expected sizes the buffer.
std::optional<std::string> readUpTo(const UniqueFd& fd, const fs::path& path, std::uintmax_t limit,
                                    std::size_t expected, std::string* error) {
    std::string bytes;
    bytes.reserve(expected);
    char buffer[65536];
    while (bytes.size() < limit) {
        const auto wanted =
            static_cast<std::size_t>(std::min<std::uintmax_t>(sizeof buffer, limit - bytes.size()));
        const ssize_t got = ::read(fd.get(), buffer, wanted);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            setError(error, PlatformText::CannotRead, path);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

} // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

int UniqueFd::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void UniqueFd::reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool UniqueFd::close() {
    const int fd = release();
    return fd < 0 || ::close(fd) == 0;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::optional<std::string> readWholeFile(const fs::path& path, std::string* error) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        setError(error, PlatformText::CannotOpen, path);
        return std::nullopt;
    }
    struct stat info {};
    const std::size_t expected = ::fstat(fd.get(), &info) == 0 && info.st_size > 0
                                     ? static_cast<std::size_t>(info.st_size)
                                     : 0;
    return readUpTo(fd, path, std::numeric_limits<std::uintmax_t>::max(), expected, error);
}

namespace {

// Reads a regular file up to limit bytes; with refuseLarger a longer file is an error, else it
// is cut there. The open never blocks: a pipe without a writer would wait for one.
std::optional<std::string> readRegular(const fs::path& path, std::uintmax_t limit,
                                       bool refuseLarger, std::string* error) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid()) {
        setError(error, PlatformText::CannotOpen, path);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        if (error) *error = path.string() + " is not a regular file";
        return std::nullopt;
    }
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (refuseLarger && size > limit) {
        if (error) *error = path.string() + " is too large (" + std::to_string(size) + " bytes)";
        return std::nullopt;
    }
    return readUpTo(fd, path, limit, static_cast<std::size_t>(std::min(size, limit)), error);
}

} // namespace

std::optional<std::string> readRegularFile(const fs::path& path, std::uintmax_t maxBytes,
                                           std::string* error) {
    return readRegular(path, maxBytes, true, error);
}

std::optional<std::string> readRegularFilePrefix(const fs::path& path, std::size_t maxBytes,
                                                 std::string* error) {
    return readRegular(path, maxBytes, false, error);
}

AtomicReplace::AtomicReplace(const fs::path& target) : destination_(throughLinks(target)) {
    fd_ = createTemporaryBeside(destination_, temporary_);
    if (!fd_.valid()) {
        error_ = describe(PlatformText::CannotCreateTemporary, destination_);
        temporary_.clear();
    }
}

AtomicReplace::~AtomicReplace() {
    if (!committed_ && !temporary_.empty()) {
        fd_.reset();
        ::unlink(temporary_.c_str());
    }
}

void AtomicReplace::fail(PlatformText what) {
    if (error_.empty()) error_ = describe(what, destination_);
}

bool AtomicReplace::write(std::string_view bytes) {
    if (!fd_.valid()) return false;
    if (writeAll(fd_.get(), bytes)) return true;
    fail(PlatformText::CannotWrite);
    return false;
}

bool AtomicReplace::commit() {
    if (!fd_.valid() || !error_.empty()) return false;
    // The file we replace keeps its permissions; a new one keeps what open() gave it.
    // A commit that never replaces needs no look at the target: when one is there by the
    // rename, the rename fails.
    struct stat old {};
    const bool replacing = !refuseReplacing_ && ::stat(destination_.c_str(), &old) == 0;
    if ((replacing && ::fchmod(fd_.get(), old.st_mode & 07777) != 0) ||
        (!replacing && newFileMode_ &&
         ::fchmod(fd_.get(), static_cast<mode_t>(*newFileMode_)) != 0)) {
        fail(PlatformText::CannotWrite);
        return false;
    }
    const bool flush = replacing || flushNewFile_;
    if ((flush && ::fsync(fd_.get()) != 0) || !fd_.close()) {
        fail(PlatformText::CannotWrite);
        return false;
    }
    if (refuseReplacing_) {
        const FileMoveResult renamed = renameNoReplace(temporary_, destination_);
        if (!renamed.ok()) {
            targetExists_ = renamed.outcome == FileMoveOutcome::TargetExists;
            errno = targetExists_ ? EEXIST : errno;
            if (error_.empty())
                error_ = platformTextWith(PlatformText::CannotReplace, destination_.string()) +
                         ": " + (targetExists_ ? std::strerror(EEXIST) : renamed.error);
            return false;
        }
    } else if (::rename(temporary_.c_str(), destination_.c_str()) != 0) {
        fail(PlatformText::CannotReplace);
        return false;
    }
    committed_ = true;
    return true;
}

AtomicBatch::~AtomicBatch() {
    for (Entry& entry : entries_) {
        entry.fd.reset();
        ::unlink(entry.temporary.c_str());
    }
}

bool AtomicBatch::add(const fs::path& target, std::string_view bytes, std::string* error) {
    Entry entry;
    entry.destination = throughLinks(target);
    entry.fd = createTemporaryBeside(entry.destination, entry.temporary);
    if (!entry.fd.valid()) {
        setError(error, PlatformText::CannotCreateTemporary, entry.destination);
        return false;
    }
    // The file it replaces keeps its permissions, as with a single replacement.
    struct stat old {};
    const bool written =
        writeAll(entry.fd.get(), bytes) && (::stat(entry.destination.c_str(), &old) != 0 ||
                                            ::fchmod(entry.fd.get(), old.st_mode & 07777) == 0);
    if (!written) {
        setError(error, PlatformText::CannotWrite, entry.destination);
        entry.fd.reset();
        ::unlink(entry.temporary.c_str());
        return false;
    }
    // Start the write-out now; commit() waits for it. A file system that cannot do this just
    // writes everything at the fsync.
    ::sync_file_range(entry.fd.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    entries_.push_back(std::move(entry));
    return true;
}

std::vector<bool> AtomicBatch::commit() {
    std::vector<Entry> entries = std::move(entries_);
    entries_.clear();
    std::vector<bool> done(entries.size(), false);
    // Every file's bytes on disk before any of them takes its target's name.
    for (std::size_t i = 0; i < entries.size(); ++i)
        done[i] = ::fsync(entries[i].fd.get()) == 0 && entries[i].fd.close();
    std::set<fs::path> folders;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& entry = entries[i];
        entry.fd.reset();
        if (done[i] && ::rename(entry.temporary.c_str(), entry.destination.c_str()) == 0) {
            folders.insert(entry.destination.has_parent_path() ? entry.destination.parent_path()
                                                               : fs::path("."));
            continue;
        }
        done[i] = false;
        ::unlink(entry.temporary.c_str());
    }
    // The renames are durable once each folder is synced; a folder that fails to sync fails
    // its files, which may still be there but were not shown to be on disk.
    for (const fs::path& folder : folders) {
        UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fd.valid() && ::fsync(fd.get()) == 0) continue;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const fs::path& destination = entries[i].destination;
            if ((destination.has_parent_path() ? destination.parent_path() : fs::path(".")) ==
                folder)
                done[i] = false;
        }
    }
    return done;
}

bool writeFileAtomically(const fs::path& path, std::string_view bytes, std::string* error) {
    AtomicReplace replace(path);
    const bool ok = replace.opened() && replace.write(bytes) && replace.commit();
    if (!ok && error) *error = replace.error();
    return ok;
}

bool copyFileAtomically(const fs::path& source, const fs::path& target, std::string* error) {
    // Non-blocking open: a FIFO given as the source must not hang the copy (it is refused below).
    UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!in.valid()) {
        setError(error, PlatformText::CannotOpen, source);
        return false;
    }
    struct stat sourceInfo {};
    if (::fstat(in.get(), &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode)) {
        if (error) *error = platformTextWith(PlatformText::NotARegularFile, source.string());
        return false;
    }
    AtomicReplace replace(target);
    replace.setNewFileMode(sourceInfo.st_mode & 0777);
    if (!replace.opened()) {
        if (error) *error = replace.error();
        return false;
    }
    constexpr std::size_t kBlock = 64 * 1024;
    const auto buffer = std::make_unique<char[]>(kBlock);
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer.get(), kBlock);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            setError(error, PlatformText::CannotRead, source);
            return false;
        }
        if (got == 0) break;
        if (!replace.write({buffer.get(), static_cast<std::size_t>(got)})) {
            if (error) *error = replace.error();
            return false;
        }
    }
    if (replace.commit()) return true;
    if (error) *error = replace.error();
    return false;
}

} // namespace platform
