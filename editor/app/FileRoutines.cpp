/*
 * Copies files and creates folders for the editor. blockCopy writes the source into a fresh
 * temporary file beside the target, gives it the existing target's permission bits, flushes it and
 * renames it over the target, so the target name moves straight from the old content to the whole
 * new one. The helpers above it handle descriptors that close themselves, short writes and
 * interrupted calls. copyIntoFolder and createFolderIn apply the same path helpers to one file
 * name or one new folder.
 */
#include "editor/app/FileRoutines.h"

#include "editor/res/Strings.h"
#include "platform/text/Paths.h"
#include "platform/ui/Prompter.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {
namespace {

namespace fs = std::filesystem;

// Owns a file descriptor.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { reset(); }
    // Moving hands the descriptor over and leaves the source at -1, so only one destructor closes
    // it.
    Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Fd& operator=(Fd&&) = delete;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports whether the close succeeded (a late write error shows here).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        // A descriptor already at -1 counts as a successful close.
        return fd < 0 || ::close(fd) == 0;
    }

private:
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_;
};

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // write may take fewer bytes than asked. The loop advances by what was written and retries
        // after an interrupting signal.
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool copyBytes(int from, int to) {
    constexpr std::size_t kBlock = 64 * 1024;
    const auto buffer = std::make_unique<char[]>(kBlock);
    for (;;) {
        // The copy reads in 64 KiB blocks, and a read of 0 bytes ends it as the end of the source.
        const ssize_t got = ::read(from, buffer.get(), kBlock);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return true;
        if (!writeAll(to, buffer.get(), static_cast<std::size_t>(got))) return false;
    }
}

// A fresh file beside the target; created with 0666 so that the umask applies as to any new file.
std::pair<Fd, std::string> createTemporaryBeside(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    // The temporary file sits in the target's folder, so the later rename stays within one file
    // system.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // The name holds the process id and a counter, as "/a/.show.qsh.1234.0.part" for
    // "/a/show.qsh". O_EXCL refuses a file already there, so a taken name moves on to the next
    // counter for up to 100 tries, while any other error gives up at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = "." + target.filename().string() + "." +
                                 std::to_string(::getpid()) + "." + std::to_string(counter++) +
                                 ".part";
        const std::string path = (folder / name).string();
        Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.valid()) return {std::move(fd), path};
        if (errno != EEXIST) break;
    }
    return {Fd(-1), std::string()};
}

bool fileExists(std::string_view path) {
    std::error_code ec;
    return fs::exists(platform::toFsPath(path), ec);
}

} // namespace

std::string overwriteQuestion(std::string_view target, char language) {
    return platform::fillPlaceholders(textIn(kBlockCopyOverwriteQuestion, language), {target});
}

bool blockCopy(std::string_view source, std::string_view target,
               platform::Prompter* askBeforeOverwriting) {
    if (askBeforeOverwriting && fileExists(target) &&
        askBeforeOverwriting->askYesNo(overwriteQuestion(target, buildLanguage())) !=
            platform::Answer::Yes)
        return false;

    Fd in(::open(std::string(source).c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.valid()) return false;

    // Replacing a link replaces the file it points to, as writing through it would.
    fs::path targetPath = platform::toFsPath(target);
    std::error_code ec;
    if (fs::is_symlink(targetPath, ec)) {
        const fs::path resolved = fs::weakly_canonical(targetPath, ec);
        // When resolving fails, the link path stays and the rename replaces the link itself.
        if (!ec) targetPath = resolved;
    }

    auto [out, temporary] = createTemporaryBeside(targetPath);
    if (!out.valid()) return false;
    struct stat existing {};
    bool ok = copyBytes(in.get(), out.get());
    // Only an existing target passes on its permission bits, setuid and sticky included. A new
    // target keeps the 0666 less umask it was created with.
    if (ok && ::stat(targetPath.c_str(), &existing) == 0)
        ok = ::fchmod(out.get(), existing.st_mode & 07777) == 0;
    // The data is flushed before the rename, so the target name only moves to content already on
    // disk.
    ok = ok && ::fsync(out.get()) == 0;
    // The close runs even after an earlier failure, and its own failure also fails the copy.
    ok = out.close() && ok;
    ok = ok && ::rename(temporary.c_str(), targetPath.c_str()) == 0;
    // On any failure the temporary file is removed and the target is left as it was.
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

bool copyIntoFolder(std::string_view name, std::string_view sourceFolder,
                    std::string_view targetFolder) {
    const std::string source = platform::joinPath(sourceFolder, name);
    std::error_code ec;
    if (!fs::is_regular_file(platform::toFsPath(source), ec)) return false;
    // Only regular files are copied, and with no prompter an existing file of the same name is
    // replaced without a question.
    return blockCopy(source, platform::joinPath(targetFolder, name), nullptr);
}

std::optional<std::string> createFolderIn(std::string_view parent, std::string_view name,
                                          platform::Prompter* reportFailure) {
    // Trailing separators are trimmed but a lone "/" is kept, so "/pics//" joins as "/pics" and
    // the root stays the root.
    while (parent.size() > 1 && platform::isPathSeparator(parent.back()))
        parent.remove_suffix(1);
    const std::string path = platform::joinPath(parent, name);
    const bool plainName = !name.empty() && name != "." && name != ".." &&
                           name.find_first_of("/\\") == std::string_view::npos;
    std::error_code ec;
    // create_directory gives false for a folder that already exists, so an existing name is
    // reported as a failure too. An empty name, ".", ".." or a name holding a separator is never
    // created.
    if (plainName && fs::create_directory(platform::toFsPath(path), ec) && !ec) return path;
    if (reportFailure)
        reportFailure->showMessage(textWith(kFolderCannotBeCreated, path),
                                   platform::MessageKind::Error);
    return std::nullopt;
}

} // namespace quillet
