#include "platform/file/FileMoves.h"

#include "platform/file/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace fs = std::filesystem;
namespace {

FileMoveResult failed(const fs::path& path, int error) {
    FileMoveResult result;
    result.outcome = FileMoveOutcome::Failed;
    result.error = path.string() + ": " + std::strerror(error);
    result.crossDevice = error == EXDEV;
    return result;
}

FileMoveResult outcome(FileMoveOutcome what, std::string error = {}) {
    FileMoveResult result;
    result.outcome = what;
    result.error = std::move(error);
    return result;
}

// The file system does not know the flag (or the call): the link-and-unlink way is taken.
bool flagRefused(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// Copies what is left of `in` to `out` in blocks, in the kernel where it can (copy_file_range
// shares the blocks on file systems that can), else through a buffer. Checks the stop between
// blocks: not before the first, and not once every byte is there. Returns the bytes copied, or -1
// with errno set; -2 when stopped.
long long copyBytes(int in, int out, std::uint64_t size, const CopyControl& control) {
    constexpr std::size_t kBlock = 8 * 1024 * 1024;
    std::uint64_t copied = 0;
    bool inKernel = true;
    std::unique_ptr<char[]> buffer;
    constexpr std::size_t kBufferSize = 1024 * 1024;
    for (;;) {
        if (copied > 0 && copied < size && control.stop.stop_requested()) return -2;
        ssize_t got = 0;
        if (inKernel) {
            got = ::copy_file_range(in, nullptr, out, nullptr, kBlock, 0);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && (errno == EXDEV || flagRefused(errno) || errno == EBADF ||
                            errno == EPERM || errno == ETXTBSY)) {
                inKernel = false;
                continue;
            }
            if (got < 0) return -1;
        } else {
            if (!buffer) buffer = std::make_unique<char[]>(kBufferSize);
            got = ::read(in, buffer.get(), kBufferSize);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return -1;
            if (got > 0 && !writeAll(out, {buffer.get(), static_cast<std::size_t>(got)})) return -1;
        }
        if (got == 0) break;
        copied += static_cast<std::uint64_t>(got);
        if (control.progress) control.progress(copied, size);
    }
    return static_cast<long long>(copied);
}

} // namespace

bool sameFile(const fs::path& a, const fs::path& b) {
    struct stat first {};
    struct stat second {};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

FileMoveResult renameNoReplace(const fs::path& source, const fs::path& target) {
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno == EEXIST) return outcome(FileMoveOutcome::TargetExists);
    if (!flagRefused(errno)) return failed(source, errno);
    // A hard link fails on an existing name as the flag would; the old name goes afterwards.
    if (::link(source.c_str(), target.c_str()) != 0) {
        if (errno == EEXIST) return outcome(FileMoveOutcome::TargetExists);
        return failed(source, errno);
    }
    if (::unlink(source.c_str()) != 0) {
        const int error = errno;
        ::unlink(target.c_str()); // the file keeps its old name, as if nothing happened
        return failed(source, error);
    }
    return {};
}

FileMoveResult copyFileSafely(const fs::path& source, const fs::path& target,
                              const CopyControl& control) {
    // Non-blocking open: a FIFO given as the source must not hang the copy (refused below).
    UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!in.valid()) {
        const int error = errno;
        // A file that cannot be read is still never "copied" onto itself.
        if (sameFile(source, target)) return outcome(FileMoveOutcome::SameFile);
        return failed(source, error);
    }
    struct stat info {};
    if (::fstat(in.get(), &info) != 0) return failed(source, errno);
    if (!S_ISREG(info.st_mode)) return failed(source, EINVAL);
    // The target as it is now, compared with the open source: the file itself (also through a
    // link) is never copied onto itself, and a name that is taken (also by a dangling link) and
    // not to be replaced is not copied at all. A name that appears later is caught by the
    // no-replace rename.
    struct stat there {};
    if (::lstat(target.c_str(), &there) == 0) {
        struct stat pointed {};
        const bool link = S_ISLNK(there.st_mode);
        const bool resolved = !link || ::stat(target.c_str(), &pointed) == 0;
        const struct stat& file = link ? pointed : there;
        if (resolved && file.st_dev == info.st_dev && file.st_ino == info.st_ino)
            return outcome(FileMoveOutcome::SameFile);
        if (!control.replaceExisting) return outcome(FileMoveOutcome::TargetExists);
    }
    // A regular file never blocks; the flag would only confuse copy_file_range. (No other
    // status flag was asked for, so clearing them all clears just this one.)
    ::fcntl(in.get(), F_SETFL, 0);
    // The kernel reads ahead further for a file read from start to end.
    ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

    AtomicReplace replace(target);
    if (!replace.opened()) return outcome(FileMoveOutcome::Failed, replace.error());
    replace.setNewFileMode(info.st_mode & 0777);
    if (!control.replaceExisting) replace.refuseReplacing();
    if (!control.flushNewCopies) replace.flushOnlyWhenReplacing();
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const long long copied = copyBytes(in.get(), replace.fd(), size, control);
    if (copied == -2) return outcome(FileMoveOutcome::Stopped);
    if (copied < 0) return failed(target, errno);
    // A source that changed its size meanwhile was not copied whole.
    if (static_cast<std::uint64_t>(copied) != size) return failed(source, EIO);
    if (replace.commit()) return {};
    if (replace.targetExists()) return outcome(FileMoveOutcome::TargetExists);
    return outcome(FileMoveOutcome::Failed, replace.error());
}

FileMoveResult moveFileSafely(const fs::path& source, const fs::path& target,
                              const CopyControl& control) {
    if (sameFile(source, target)) return outcome(FileMoveOutcome::SameFile);
    struct stat info {};
    if (::lstat(source.c_str(), &info) != 0) return failed(source, errno);
    if (!S_ISREG(info.st_mode)) return failed(source, EINVAL);
    if (control.replaceExisting) {
        if (::rename(source.c_str(), target.c_str()) == 0) return {};
        if (errno != EXDEV) return failed(source, errno);
    } else {
        FileMoveResult renamed = renameNoReplace(source, target);
        if (!renamed.crossDevice) return renamed;
    }
    // Another file system: the whole copy first, on disk, then the source goes.
    CopyControl flushed = control;
    flushed.flushNewCopies = true;
    FileMoveResult copied = copyFileSafely(source, target, flushed);
    if (!copied.ok()) return copied;
    if (::unlink(source.c_str()) != 0) return failed(source, errno);
    return {};
}

} // namespace platform
