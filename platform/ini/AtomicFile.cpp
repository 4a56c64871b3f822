/*
 * Reads a whole file into a string, and replaces a file's content by writing a temporary sibling,
 * flushing it to disk and renaming it over the target. Both writers follow a symbolic-link target
 * to the file it names and create the temporary as ".name.XXXXXX" in that file's folder, so the
 * rename stays within one file system. They carry the permission bits over, and on failure they
 * remove the temporary and leave the target as it was. setError turns the current errno into the
 * caller's message, so each failing step must leave errno set before it is called.
 */
#include "platform/ini/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// errno is read at call time; a null error pointer means the caller wants no text.
void setError(std::string* error, const std::string& what, const std::filesystem::path& path) {
    if (error) *error = what + " " + path.string() + ": " + std::strerror(errno);
}

// Loops over partial writes and retries an interrupted one; false on the first other failure, with
// errno left by write.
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

} // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, "Cannot open", path);
        return std::nullopt;
    }
    std::string bytes;
    struct stat info {};
    // The size is only a hint for reserve; the loop reads to end of file, so a file that grows or
    // shrinks meanwhile gives whatever it then holds.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // An interrupted read is retried; any other failure closes the descriptor before
        // reporting.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            setError(error, "Cannot read", path);
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

bool writeFileAtomically(const std::filesystem::path& requested, std::string_view bytes,
                         std::string* error) {
    std::error_code ec;
    std::filesystem::path path = requested;
    // A link is followed to its canonical target so the link stays and the file it names is
    // replaced; if resolving fails, path stays the link and the rename replaces the link itself.
    if (std::filesystem::is_symlink(path, ec)) {
        const auto target = std::filesystem::canonical(path, ec);
        if (!ec) path = target;
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    // mkostemp fills in the XXXXXX in place and creates the file exclusively, so pattern then
    // holds the temporary's real name for rename and unlink.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        setError(error, "Cannot create a temporary file for", path);
        return false;
    }

    // Keep the permissions of the file we replace; a new file gets the usual 0666 less umask.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so it is set to 0 and put back at once; with a
        // mask of 022 a new file gets 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    // fchmod is needed because mkostemp creates the file as 0600; fsync makes the content durable
    // before the rename publishes it.
    const bool ok = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // If only close failed, its errno stands; otherwise the errno of the earlier failing step is
    // restored, since close may have overwritten it.
    const int savedErrno = errno;
    if (::close(fd) != 0 || !ok) {
        errno = ok ? errno : savedErrno;
        setError(error, "Cannot write", path);
        ::unlink(pattern.c_str());
        return false;
    }
    if (::rename(pattern.c_str(), path.c_str()) != 0) {
        setError(error, "Cannot replace", path);
        ::unlink(pattern.c_str());
        return false;
    }
    return true;
}

bool copyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& requested,
                        std::string* error) {
    // Non-blocking open: a FIFO given as the source must not hang the copy (it is refused below).
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) {
        setError(error, "Cannot open", source);
        return false;
    }
    struct stat sourceInfo {};
    const bool statted = ::fstat(in, &sourceInfo) == 0;
    if (!statted || !S_ISREG(sourceInfo.st_mode)) {
        // A directory, FIFO or device stats without error, so EINVAL gives setError a cause.
        if (statted) errno = EINVAL; // only plain files are copied
        setError(error, "Cannot copy", source);
        ::close(in);
        return false;
    }

    std::error_code ec;
    std::filesystem::path path = requested;
    if (std::filesystem::is_symlink(path, ec)) {
        const auto target = std::filesystem::canonical(path, ec);
        if (!ec) path = target;
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int out = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (out < 0) {
        setError(error, "Cannot create a temporary file for", path);
        ::close(in);
        return false;
    }
    struct stat old {};
    // An existing target keeps all its bits, set-id and sticky included; a new one takes only the
    // source's rwx bits.
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : (sourceInfo.st_mode & 0777);

    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // 0 is end of file and ends a complete copy; a negative count is a read error.
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        if (!writeAll(out, std::string_view(buffer, static_cast<std::size_t>(got)))) {
            ok = false;
            break;
        }
    }
    ok = ok && ::fchmod(out, mode) == 0 && ::fsync(out) == 0;
    const int savedErrno = errno;
    ::close(in);
    if (::close(out) != 0 || !ok) {
        errno = ok ? errno : savedErrno;
        setError(error, "Cannot copy to", path);
        ::unlink(pattern.c_str());
        return false;
    }
    if (::rename(pattern.c_str(), path.c_str()) != 0) {
        setError(error, "Cannot replace", path);
        ::unlink(pattern.c_str());
        return false;
    }
    return true;
}

} // namespace platform
