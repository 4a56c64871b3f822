/*
 * Moves a file into a freedesktop-style trash on the file's own device, so that the move is a
 * rename and never a copy. findTrash picks the home trash when it lies on that device. Otherwise
 * it climbs to the top of the mount and uses a sticky shared .Trash/$uid, or else .Trash-$uid.
 * moveToTrash then reserves a free name by creating the info file exclusively, writes and syncs
 * it, and only afterwards renames the file into files/ without replacing anything. Whenever the
 * rename does not happen, the info file is unlinked again.
 */
#include "platform/file/Trash.h"

#include "platform/file/AtomicFile.h"
#include "platform/file/FileMoves.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace fs = std::filesystem;
namespace {

// The error text is the path, a colon and strerror's text for the given errno value.
std::string reason(const fs::path& path, int error) {
    return path.string() + ": " + std::strerror(error);
}

// Creates one folder with mode 0700. An existing path counts only when lstat shows a real
// directory, so a file or a link of that name fails.
bool makeFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) == 0) return true;
    struct stat info {};
    return errno == EEXIST && ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// On ENOENT it first makes the parent, then retries. For /a/b/c with only /a present: c fails with
// ENOENT, the recursion makes /a/b, then c is made. An empty path (above a relative path's top)
// ends the recursion as success.
bool makeFolders(const fs::path& folder) {
    if (folder.empty() || makeFolder(folder)) return true;
    if (errno != ENOENT) return false;
    return makeFolders(folder.parent_path()) && makeFolder(folder);
}

// A trash folder of a mount that this user may use: a real folder, no link, owned by the user.
bool usableOwnFolder(const fs::path& folder) {
    // Uses lstat rather than stat, so a link to a folder is refused instead of being followed.
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid();
}

// Where the file's trash is and how its info file names the file.
struct TrashPlace {
    // The trash root that holds files/ and info/.
    fs::path folder;
    // An absolute path for the home trash; a path relative to the mount's top otherwise.
    std::string storedPath;
};

// Either fills `place` and returns true, or sets `error` and returns false. The home trash is
// created first even when the file ends up in a mount's trash.
bool findTrash(const fs::path& file, dev_t device, TrashPlace& place, std::string& error) {
    const fs::path home = homeTrashFolder();
    if (!makeFolders(home)) {
        error = reason(home, errno);
        return false;
    }
    struct stat homeInfo {};
    // Same device as the file: the home trash is used and the info file stores the absolute path.
    if (::stat(home.c_str(), &homeInfo) == 0 && homeInfo.st_dev == device) {
        place = {home, file.string()};
        return true;
    }
    // The mount's top folder: the highest folder above the file on its device.
    fs::path top = file.parent_path();
    // Climbs while the parent is on the same device. It stops at the root, where parent_path is
    // unchanged, or at a parent that is on another device or cannot be stat'ed. Example: for
    // /media/u/disk/a/b.txt on a disk mounted at /media/u/disk, top climbs from /media/u/disk/a to
    // /media/u/disk and stops there, because /media/u is on another device.
    for (fs::path up = top.parent_path(); up != top; up = top.parent_path()) {
        struct stat info {};
        if (::stat(up.c_str(), &info) != 0 || info.st_dev != device) break;
        top = up;
    }
    const std::string uid = std::to_string(::getuid());
    const fs::path shared = top / ".Trash";
    struct stat sharedInfo {};
    // The shared .Trash is used only when it is a real folder with the sticky bit and the per-user
    // subfolder can be made and is owned by this user. Anything else falls back to .Trash-$uid.
    if (::lstat(shared.c_str(), &sharedInfo) == 0 && S_ISDIR(sharedInfo.st_mode) &&
        (sharedInfo.st_mode & S_ISVTX) != 0 && makeFolder(shared / uid) &&
        usableOwnFolder(shared / uid)) {
        place.folder = shared / uid;
    } else {
        place.folder = top / (".Trash-" + uid);
        if (!makeFolder(place.folder) || !usableOwnFolder(place.folder)) {
            // Reports EPERM when errno is zero.
            error = reason(place.folder, errno ? errno : EPERM);
            return false;
        }
    }
    // Example: /media/u/disk/a/b.txt with top /media/u/disk is stored as a/b.txt.
    place.storedPath = file.lexically_relative(top).string();
    return true;
}

} // namespace

// XDG_DATA_HOME counts only when it is absolute. Otherwise $HOME is used, or "/" when HOME is
// unset or empty.
fs::path homeTrashFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/') return fs::path(data) / "Trash";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/") / ".local" / "share" / "Trash";
}

// Example: "my file%.txt" becomes "my%20file%25.txt". Each byte is escaped on its own, so the two
// UTF-8 bytes of é become %C3%A9.
std::string trashEscapePath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool keep = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                          (byte >= '0' && byte <= '9') || c == '-' || c == '_' || c == '.' ||
                          c == '~' || c == '/';
        if (keep) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 15];
        }
    }
    return escaped;
}

// localtime_r avoids the shared static result of localtime. The 19 characters fit in the 32-byte
// buffer.
std::string trashDeletionDate(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &local);
    return buffer;
}

std::string trashInfoText(std::string_view storedPath, std::string_view deletionDate) {
    return "[Trash Info]\nPath=" + trashEscapePath(storedPath) +
           "\nDeletionDate=" + std::string(deletionDate) + "\n";
}

// Examples: "photo.jpg" with n=1 gives "photo.2.jpg"; "a.tar.gz" with n=2 gives "a.tar.3.gz". A
// leading dot is no extension, so ".bashrc" with n=1 gives ".bashrc.2".
std::string trashNameCandidate(std::string_view name, int n) {
    if (n <= 0) return std::string(name);
    const auto dot = name.rfind('.');
    const bool hasExtension = dot != std::string_view::npos && dot > 0;
    const std::string_view stem = hasExtension ? name.substr(0, dot) : name;
    const std::string_view extension = hasExtension ? name.substr(dot) : std::string_view{};
    return std::string(stem) + "." + std::to_string(n + 1) + std::string(extension);
}

TrashResult moveToTrash(const fs::path& given) {
    TrashResult result;
    std::error_code ec;
    const fs::path absolute = fs::absolute(given, ec);
    const fs::path parent = fs::weakly_canonical(absolute.parent_path(), ec);
    // Only the parent is canonicalised, so a symlink being trashed is moved itself, not its
    // target. If canonicalisation fails, the plain absolute parent is used.
    const fs::path file = (ec ? absolute.parent_path() : parent) / absolute.filename();
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
        result.error = reason(file, errno);
        return result;
    }
    TrashPlace place;
    if (!findTrash(file, info.st_dev, place, result.error)) return result;
    const fs::path files = place.folder / "files";
    const fs::path infos = place.folder / "info";
    // makeFolder accepts existing directories, so later trashes reuse files/ and info/.
    if (!makeFolder(files) || !makeFolder(infos)) {
        result.error = reason(place.folder, errno);
        return result;
    }
    const std::string text = trashInfoText(place.storedPath, trashDeletionDate(std::time(nullptr)));
    const std::string name = file.filename().string();
    // Tries at most 10000 names; n=0 is the file's own name.
    for (int n = 0; n < 10000; ++n) {
        const std::string candidate = trashNameCandidate(name, n);
        const fs::path infoFile = infos / (candidate + ".trashinfo");
        // The info file is made first and exclusively: it reserves the name.
        UniqueFd fd(::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        // The name is held by another info file: the next candidate is tried.
        if (!fd.valid() && errno == EEXIST) continue;
        // reason() captures errno before unlink can change it. A half-written info file does not
        // stay behind.
        if (!fd.valid() || !writeAll(fd.get(), text) || ::fsync(fd.get()) != 0 || !fd.close()) {
            result.error = reason(infoFile, errno);
            ::unlink(infoFile.c_str());
            return result;
        }
        const fs::path trashed = files / candidate;
        const FileMoveResult moved = renameNoReplace(file, trashed);
        // A file of that name already sits in files/: the reservation is dropped and the next name
        // is tried.
        if (moved.outcome == FileMoveOutcome::TargetExists) {
            ::unlink(infoFile.c_str());
            continue;
        }
        if (!moved.ok()) {
            ::unlink(infoFile.c_str());
            result.error = moved.error;
            return result;
        }
        result.ok = true;
        result.trashedFile = trashed;
        result.infoFile = infoFile;
        return result;
    }
    // All 10000 candidate names were taken.
    result.error = reason(file, EEXIST);
    return result;
}

} // namespace platform
